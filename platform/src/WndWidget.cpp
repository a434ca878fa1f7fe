#include "WndWidget.h"

#include "DcInternal.h"
#include "Screen_Placement.h"
#include "Translate.h"

#include <QCloseEvent>
#include <QPainter>
#include <QWindow>

WndWidget::WndWidget(HWND hWnd, QWidget* parent, bool topLevel)
    : QWidget(parent, topLevel ? Qt::Window : Qt::Widget), m_hWnd(hWnd) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void WndWidget::SetInner(QWidget* inner) {
    inner->setGeometry(rect());
    inner->installEventFilter(this);
    inner->setMouseTracking(true);
    setFocusProxy(inner);
    inner->show();
}

bool WndWidget::event(QEvent* e) {
    // A window with a Qt editor inside gets its keys through the editor's filter; a key
    // the editor ignores comes up here and must neither be translated again nor travel
    // on to the parent windows.
    const bool key = e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease;
    if (key && m_hWnd && m_hWnd->inner) return true;
    if (m_hWnd && e->type() == QEvent::Hide) platform::detail::ReleaseSurface(m_hWnd);
    if (m_hWnd && platform::detail::TranslateEvent(m_hWnd, e)) return true;
    return QWidget::event(e);
}

bool WndWidget::eventFilter(QObject* watched, QEvent* e) {
    if (!m_hWnd || watched != m_hWnd->inner.data()) return QWidget::eventFilter(watched, e);
    // The Qt editor is done losing the focus (it drops its selection then) before the
    // window hears of it, as an edit control is before it tells its parent, so what the
    // parent does about it (put the focus back with the text selected) stands.
    if (e->type() == QEvent::FocusOut) {
        watched->event(e);
        if (m_hWnd) platform::detail::TranslateEvent(m_hWnd, e);
        return true;
    }
    return platform::detail::TranslateEvent(m_hWnd, e);
}

void WndWidget::paintEvent(QPaintEvent*) {
    if (!m_hWnd) return;
    platform::detail::PaintIfInvalid(m_hWnd);
    if (!m_hWnd) return;
    QPainter p(this);
    if (!m_hWnd->surface.isNull()) {
        p.drawImage(0, 0, m_hWnd->surface);
        return;
    }
    // Nothing drawn on the window yet (or all of it is Qt's editor): its background.
    const COLORREF bg = platform::detail::BackgroundColor(m_hWnd);
    p.fillRect(rect(), QColor(GetRValue(bg), GetGValue(bg), GetBValue(bg)));
}

void WndWidget::resizeEvent(QResizeEvent*) {
    if (!m_hWnd) return;
    QImage& surface = m_hWnd->surface;
    if (!surface.isNull() && platform::detail::LogicalSize(surface) != size()) {
        platform::detail::EndSurfacePainter(m_hWnd);
        QImage grown = platform::detail::BlankSurface(m_hWnd, size());
        QPainter(&grown).drawImage(0, 0, surface);
        surface = grown;
        m_hWnd->invalid = true;
        m_hWnd->eraseNeeded = true;
    }
    if (m_hWnd->inner) m_hWnd->inner->setGeometry(rect());
    if (m_hWnd->wnd) {
        m_hWnd->wnd->SendMessage(WM_SIZE, 0, MAKELPARAM(width(), height()));
    }
}

void WndWidget::moveEvent(QMoveEvent*) {
    // The window manager's frame is known only once it has framed the window, which
    // moves it: then the frame must fit on the screen too.
    if (isWindow() && windowHandle() && windowHandle()->frameMargins() != m_framePlaced) {
        m_framePlaced = windowHandle()->frameMargins();
        platform::detail::KeepOnScreen(this);
    }
    if (m_hWnd && m_hWnd->wnd) m_hWnd->wnd->SendMessage(WM_MOVE, 0, MAKELPARAM(x(), y()));
}

void WndWidget::closeEvent(QCloseEvent* e) {
    // The window decides itself whether the close button closes it.
    e->ignore();
    if (m_hWnd && m_hWnd->wnd) m_hWnd->wnd->PostMessage(WM_CLOSE);
}

HWND HandleOfWidget(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (auto* ww = dynamic_cast<WndWidget*>(w)) return ww->Handle();
    }
    return nullptr;
}
