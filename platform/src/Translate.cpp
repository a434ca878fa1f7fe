#include "Translate.h"

#include "WndWidget.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace platform::detail {
namespace {

UINT g_keyFlags = 0;  // MK_SHIFT / MK_CONTROL of the last input event
UINT g_buttons = 0;   // MK_LBUTTON / MK_RBUTTON / MK_MBUTTON held

UINT ModifierFlags(Qt::KeyboardModifiers m) {
    UINT f = 0;
    if (m & Qt::ShiftModifier) f |= MK_SHIFT;
    if (m & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

UINT ButtonFlags(Qt::MouseButtons b) {
    UINT f = 0;
    if (b & Qt::LeftButton) f |= MK_LBUTTON;
    if (b & Qt::RightButton) f |= MK_RBUTTON;
    if (b & Qt::MiddleButton) f |= MK_MBUTTON;
    return f;
}

struct KeyPair {
    int qt;
    UINT vk;
};
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},     {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Minus, 0xBD},
    {Qt::Key_Period, 0xBE},       {Qt::Key_Comma, 0xBC},       {Qt::Key_Plus, 0xBB},
    {Qt::Key_Equal, 0xBB},
};

bool HasInner(HWND h) { return h->kind == WindowKind::Edit || h->kind == WindowKind::ComboBox; }

// Runs one message; answers whether its default processing asked for the Qt editor.
// consumed tells whether the pre-translation walk kept it from the window.
bool Deliver(HWND h, UINT message, WPARAM wParam, LPARAM lParam, bool* consumed = nullptr) {
    TakePassToNative();
    MSG msg{h, message, wParam, lParam, 0, {}};
    const bool delivered = DispatchQueued(msg);
    if (consumed) *consumed = !delivered;
    return TakePassToNative();
}

// Mouse input goes to the window holding the capture, in its coordinates.
HWND MouseTarget(HWND h, QPointF& pos, const QPointF& global) {
    HWND capture = CaptureHandle();
    if (!capture || capture == h || !IsValid(capture)) return h;
    pos = capture->widget->mapFromGlobal(global);
    return capture;
}

bool Mouse(HWND h, QMouseEvent* e) {
    UINT message = 0;
    const Qt::MouseButton b = e->button();
    switch (e->type()) {
    case QEvent::MouseMove: message = WM_MOUSEMOVE; break;
    case QEvent::MouseButtonPress:
        message = b == Qt::RightButton ? WM_RBUTTONDOWN : b == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
        break;
    case QEvent::MouseButtonRelease:
        message = b == Qt::RightButton ? WM_RBUTTONUP : b == Qt::MiddleButton ? WM_MBUTTONUP : WM_LBUTTONUP;
        break;
    case QEvent::MouseButtonDblClick:
        message = b == Qt::RightButton ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
        break;
    default: return false;
    }
    g_keyFlags = ModifierFlags(e->modifiers());
    g_buttons = ButtonFlags(e->buttons());
    QPointF pos = e->position();
    HWND target = MouseTarget(h, pos, e->globalPosition());
    if (!CaptureHandle()) RequestCursor(target, message);
    if (!IsValid(target)) return true;
    const LPARAM lp = MAKELPARAM(static_cast<int>(std::floor(pos.x())), static_cast<int>(std::floor(pos.y())));
    const bool pass = Deliver(target, message, g_keyFlags | g_buttons, lp);
    return !(pass && target == h && HasInner(h));
}

bool Wheel(HWND h, QWheelEvent* e) {
    g_keyFlags = ModifierFlags(e->modifiers());
    const QPoint g = e->globalPosition().toPoint();
    const WPARAM wp = MAKEWPARAM(static_cast<int>(g_keyFlags | ButtonFlags(e->buttons())), e->angleDelta().y());
    const bool pass = Deliver(h, WM_MOUSEWHEEL, wp, MAKELPARAM(g.x(), g.y()));
    return !(pass && HasInner(h));
}

bool Key(HWND h, QKeyEvent* e) {
    const bool down = e->type() == QEvent::KeyPress;
    g_keyFlags = ModifierFlags(e->modifiers());
    const UINT vk = VirtualKeyFromQt(e->key());
    const LPARAM lp = 1 | (e->isAutoRepeat() ? (1 << 30) : 0) | (down ? 0 : (3 << 30));
    bool consumed = false;
    bool pass = vk == 0 || Deliver(h, down ? WM_KEYDOWN : WM_KEYUP, vk, lp, &consumed);
    // A key the walk consumed types no characters, as it is never translated.
    if (down && !consumed) {
        for (QChar c : e->text()) {
            if (!IsValid(h)) break;
            pass = Deliver(h, WM_CHAR, c.unicode(), 1) && pass;
        }
    }
    return !(pass && IsValid(h) && HasInner(h));
}

// Qt moves the focus first and then tells the old widget and the new one. The old
// window already names the new one as the focus during its WM_KILLFOCUS, so the new
// window learns from g_focusLeaving that the focus came from elsewhere.
HWND g_focusLeaving = nullptr;

bool Focus(HWND h, QFocusEvent* e) {
    if (e->reason() == Qt::PopupFocusReason) return false;
    if (e->type() == QEvent::FocusIn) {
        HWND previous = IsValid(g_focusLeaving) ? g_focusLeaving : GetFocusHandle();
        g_focusLeaving = nullptr;
        SetFocusHandle(h);
        if (previous != h) h->wnd->SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(previous));
    } else {
        HWND next = HandleOfWidget(QApplication::focusWidget());
        if (GetFocusHandle() == h) SetFocusHandle(next);
        if (next != h) {
            g_focusLeaving = next ? h : nullptr;
            h->wnd->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(next));
        }
    }
    return false;
}

}  // namespace

UINT VirtualKeyFromQt(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return static_cast<UINT>(qtKey);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 0x70 + static_cast<UINT>(qtKey - Qt::Key_F1);
    for (const KeyPair& k : kKeys) {
        if (k.qt == qtKey) return k.vk;
    }
    return 0;
}

int QtKeyFromVirtualKey(UINT vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return static_cast<int>(vk);
    if (vk >= 0x70 && vk <= 0x7B) return Qt::Key_F1 + static_cast<int>(vk - 0x70);
    for (const KeyPair& k : kKeys) {
        if (k.vk == vk) return k.qt;
    }
    return 0;
}

UINT MouseKeyFlags() { return g_keyFlags | g_buttons; }

bool TranslateEvent(HWND h, QEvent* e) {
    if (!h->wnd || h->destroying) return false;
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return Mouse(h, static_cast<QMouseEvent*>(e));
    case QEvent::Wheel: return Wheel(h, static_cast<QWheelEvent*>(e));
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return Key(h, static_cast<QKeyEvent*>(e));
    case QEvent::FocusIn:
    case QEvent::FocusOut: return Focus(h, static_cast<QFocusEvent*>(e));
    case QEvent::Leave:
        if (h->trackLeave) {
            h->trackLeave = false;
            h->wnd->SendMessage(WM_MOUSELEAVE);
        }
        return false;
    case QEvent::ContextMenu: return true;  // WM_CONTEXTMENU comes from the default processing
    default: return false;
    }
}

}  // namespace platform::detail
