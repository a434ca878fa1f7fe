// Input events for tests and tools, sent through Qt to the window's widget the way
// the windowing system delivers a person's mouse and keyboard.
#include "platform/Input.h"

#include "DcInternal.h"
#include "Native.h"
#include "Translate.h"
#include "WndWidget.h"
#include "platform/App.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QWheelEvent>

namespace platform::input {
namespace {

Qt::MouseButton QtButton(Button b) {
    switch (b) {
    case Button::Right: return Qt::RightButton;
    case Button::Middle: return Qt::MiddleButton;
    default: return Qt::LeftButton;
    }
}

Qt::KeyboardModifiers QtModifiers(UINT modifiers) {
    Qt::KeyboardModifiers m;
    if (modifiers & MK_SHIFT) m |= Qt::ShiftModifier;
    if (modifiers & MK_CONTROL) m |= Qt::ControlModifier;
    return m;
}

Qt::MouseButtons g_held;

// The widget that receives input for the window: the Qt editor inside, or itself.
QWidget* Receiver(CWnd* wnd) {
    HWND h = wnd->m_hWnd;
    return h->inner ? h->inner.data() : static_cast<QWidget*>(h->widget);
}

void SendMouseTo(QWidget* w, QEvent::Type type, QPointF local, Qt::MouseButton button) {
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent e(type, local, local, global, button, g_held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    ProcessPendingEvents();
}

void SendMouse(CWnd* wnd, QEvent::Type type, CPoint client, Qt::MouseButton button) {
    SendMouseTo(Receiver(wnd), type, QPointF(client.x, client.y), button);
}

QString KeyText(UINT vk, UINT modifiers) {
    if (vk >= 'A' && vk <= 'Z') return QString(QChar(modifiers & MK_SHIFT ? vk : vk + 32));
    if (vk >= '0' && vk <= '9') return QString(QChar(vk));
    switch (vk) {
    case VK_RETURN: return QStringLiteral("\r");
    case VK_ESCAPE: return QStringLiteral("\x1b");
    case VK_BACK: return QStringLiteral("\b");
    case VK_TAB: return QStringLiteral("\t");
    case VK_SPACE: return QStringLiteral(" ");
    case 0xBD: return QStringLiteral("-");
    case 0xBE: return QStringLiteral(".");
    default: return {};
    }
}

void SendKey(CWnd* wnd, QEvent::Type type, int qtKey, const QString& text, UINT modifiers) {
    QWidget* target = QApplication::focusWidget();
    if (!target || HandleOfWidget(target) != wnd->m_hWnd) target = Receiver(wnd);
    QKeyEvent e(type, qtKey, QtModifiers(modifiers), text);
    QApplication::sendEvent(target, &e);
    ProcessPendingEvents();
}

}  // namespace

void Activate(CWnd* wnd) {
    CWnd* top = wnd->GetTopLevelParent();
    QWidget* w = top->m_hWnd->widget;
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    ProcessPendingEvents();
}

void MouseMove(CWnd* wnd, CPoint client, UINT buttons) {
    g_held = Qt::NoButton;
    if (buttons & MK_LBUTTON) g_held |= Qt::LeftButton;
    if (buttons & MK_RBUTTON) g_held |= Qt::RightButton;
    SendMouse(wnd, QEvent::MouseMove, client, Qt::NoButton);
}

void MouseDown(CWnd* wnd, CPoint client, Button button) {
    g_held |= QtButton(button);
    SendMouse(wnd, QEvent::MouseButtonPress, client, QtButton(button));
}

void MouseUp(CWnd* wnd, CPoint client, Button button) {
    g_held &= ~QtButton(button);
    SendMouse(wnd, QEvent::MouseButtonRelease, client, QtButton(button));
}

void Click(CWnd* wnd, CPoint client, Button button) {
    MouseDown(wnd, client, button);
    MouseUp(wnd, client, button);
}

void ClickAt(CWnd* wnd, CPoint client, Button button) {
    QWidget* top = wnd->m_hWnd->widget;
    const QPoint point(client.x, client.y);
    QPointer<QWidget> hit = top->childAt(point);
    if (!hit) hit = top;
    const QPointF local = hit->mapFrom(top, point);
    g_held |= QtButton(button);
    SendMouseTo(hit, QEvent::MouseButtonPress, local, QtButton(button));
    g_held &= ~QtButton(button);
    if (hit) SendMouseTo(hit, QEvent::MouseButtonRelease, local, QtButton(button));
}

void DoubleClick(CWnd* wnd, CPoint client) {
    Click(wnd, client);
    g_held |= Qt::LeftButton;
    SendMouse(wnd, QEvent::MouseButtonDblClick, client, Qt::LeftButton);
    MouseUp(wnd, client);
}

void MouseLeave(CWnd* wnd) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(wnd->m_hWnd->widget, &e);
    ProcessPendingEvents();
}

void Wheel(CWnd* wnd, CPoint client, int delta, UINT modifiers) {
    QWidget* w = Receiver(wnd);
    const QPointF local(client.x, client.y);
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), g_held, QtModifiers(modifiers),
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    ProcessPendingEvents();
}

void KeyDown(CWnd* wnd, UINT vk, UINT modifiers) {
    SendKey(wnd, QEvent::KeyPress, detail::QtKeyFromVirtualKey(vk), KeyText(vk, modifiers), modifiers);
}

void KeyUp(CWnd* wnd, UINT vk, UINT modifiers) {
    SendKey(wnd, QEvent::KeyRelease, detail::QtKeyFromVirtualKey(vk), KeyText(vk, modifiers), modifiers);
}

void Key(CWnd* wnd, UINT vk, UINT modifiers) {
    KeyDown(wnd, vk, modifiers);
    if (detail::IsValid(wnd->m_hWnd)) KeyUp(wnd, vk, modifiers);
}

void Type(CWnd* wnd, const std::string& text) {
    for (QChar c : QString::fromStdString(text)) {
        const int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
        SendKey(wnd, QEvent::KeyPress, key, QString(c), 0);
        SendKey(wnd, QEvent::KeyRelease, key, QString(c), 0);
    }
}

void Focus(CWnd* wnd) {
    Activate(wnd);
    wnd->m_hWnd->widget->setFocus(Qt::MouseFocusReason);
    ProcessPendingEvents();
}

void SetClipboardText(const std::string& text) {
    QApplication::clipboard()->setText(QString::fromStdString(text));
}

COLORREF Pixel(CWnd* wnd, int x, int y) {
    ProcessPendingEvents();
    detail::PaintIfInvalid(wnd->m_hWnd);
    const QImage& surface = detail::Surface(wnd->m_hWnd);
    const QRgb c = surface.pixel(detail::ImagePixels(surface, QRect(x, y, 1, 1)).topLeft());
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

COLORREF ShownPixel(CWnd* wnd, int x, int y) {
    ProcessPendingEvents();
    const QRgb c = wnd->m_hWnd->widget->grab(QRect(x, y, 1, 1)).toImage().pixel(0, 0);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

bool SaveShown(CWnd* wnd, const std::string& path) {
    ProcessPendingEvents();
    return wnd->m_hWnd->widget->grab().save(QString::fromStdString(path), "PNG");
}

bool SaveSurface(CWnd* wnd, const std::string& path) {
    ProcessPendingEvents();
    HWND h = wnd->m_hWnd;
    // An edit or a list shows its Qt editor, which covers the backing image.
    if (h->inner) return h->inner->grab().save(QString::fromStdString(path), "PNG");
    detail::PaintIfInvalid(h);
    return detail::Surface(h).save(QString::fromStdString(path), "PNG");
}

}  // namespace platform::input
