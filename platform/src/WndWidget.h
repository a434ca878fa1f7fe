// The Qt widget behind every window of the layer: it turns Qt's events into the
// window's messages and shows the window's backing image.
#pragma once

#include "Native.h"

#include <QMargins>
#include <QWidget>

class WndWidget : public QWidget {
public:
    WndWidget(HWND hWnd, QWidget* parent, bool topLevel);
    HWND Handle() const { return m_hWnd; }
    void Detach() { m_hWnd = nullptr; }

    // Hosts the Qt editor of an edit or a list: it fills the window and its input
    // comes through this widget's translation first.
    void SetInner(QWidget* inner);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    HWND m_hWnd;
    QMargins m_framePlaced; // the frame a top-level window was last kept on the screen with
};

// The layer window a Qt widget belongs to (the widget itself or its nearest ancestor).
HWND HandleOfWidget(QWidget* w);
