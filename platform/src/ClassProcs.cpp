// The default processing of each kind of window: what the system's window classes
// do when a handler passes a message on.
#include "GdiState.h"
#include "Native.h"
#include "Timers.h"
#include "WndWidget.h"
#include "platform/Cursor.h"
#include "platform/Gdi.h"
#include "platform/Menu.h"
#include "platform/WindowDC.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <vector>

namespace platform::detail {
namespace {

bool IsChild(HWND h) { return (h->style & WS_CHILD) && h->parent; }
DWORD ButtonType(HWND h) { return h->style & BS_TYPEMASK; }
bool IsOwnerDraw(HWND h) { return ButtonType(h) == BS_OWNERDRAW; }

CPoint PointOf(LPARAM lp) { return {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

bool Inside(HWND h, LPARAM lp) {
    const CPoint p = PointOf(lp);
    return p.x >= 0 && p.y >= 0 && p.x < h->widget->width() && p.y < h->widget->height();
}

// The default processing repaints whole, background first, as a changed text or
// state must not be drawn over the old one.
void Repaint(HWND h) {
    h->invalid = true;
    h->eraseNeeded = true;
    h->widget->update();
}

void SetText(HWND h, const std::string& text) {
    h->text = text;
    if (auto* edit = qobject_cast<QLineEdit*>(h->inner.data())) {
        edit->setText(QString::fromStdString(text));
    } else if (auto* combo = qobject_cast<QComboBox*>(h->inner.data()); combo && combo->isEditable()) {
        combo->setEditText(QString::fromStdString(text));
    }
    if (h->widget->isWindow()) h->widget->setWindowTitle(QString::fromStdString(text));
    Repaint(h);
}

std::string GetText(HWND h) {
    if (auto* edit = qobject_cast<QLineEdit*>(h->inner.data())) return edit->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(h->inner.data())) return combo->currentText().toStdString();
    return h->text;
}

void SetFontOf(HWND h, CFont* font, bool redraw) {
    h->font = font;
    if (font) {
        LOGFONT lf{};
        font->GetLogFont(&lf);
        h->widget->setFont(ToQFont(lf));
    }
    if (redraw) Repaint(h);
}

constexpr int kGroupBoxTextLeft = 8;

// A group box: an etched frame whose top runs through the middle of the caption;
// the inside stays the dialog's background.
void PaintGroupBox(HWND h, CPaintDC& dc) {
    CRect rc;
    h->wnd->GetClientRect(&rc);
    CFont* old = h->font ? dc.SelectObject(h->font) : nullptr;
    const CSize text = dc.GetTextExtent(h->text.empty() ? std::string("0") : h->text);
    CRect frame(rc.left, rc.top + text.cy / 2, rc.right, rc.bottom);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    dc.Draw3dRect(frame, shadow, light);
    frame.DeflateRect(1, 1);
    dc.Draw3dRect(frame, light, shadow);
    if (!h->text.empty()) {
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(GetSysColor(COLOR_BTNFACE));
        dc.SetTextColor(GetSysColor((h->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        dc.TextOut(rc.left + kGroupBoxTextLeft, rc.top, h->text);
    }
    if (old) dc.SelectObject(old);
}

// A standard (not owner-drawn) button's state and caption, as the style draws them.
QStyleOptionButton ButtonOption(HWND h) {
    QStyleOptionButton opt;
    opt.initFrom(h->widget);
    opt.text = QString::fromStdString(h->text);
    if (h->pressed) opt.state |= QStyle::State_Sunken;
    else opt.state |= QStyle::State_Raised;
    if (h->check) opt.state |= QStyle::State_On;
    else opt.state |= QStyle::State_Off;
    if (GetFocusHandle() == h) opt.state |= QStyle::State_HasFocus;
    return opt;
}

bool IsCheckBox(HWND h) { return ButtonType(h) == BS_CHECKBOX || ButtonType(h) == BS_AUTOCHECKBOX; }
bool IsRadioButton(HWND h) { return ButtonType(h) == BS_RADIOBUTTON || ButtonType(h) == BS_AUTORADIOBUTTON; }

void PaintStandardButton(HWND h, CPaintDC& dc) {
    if (ButtonType(h) == BS_GROUPBOX) {
        PaintGroupBox(h, dc);
        return;
    }
    // A painter on an image starts with the application's font; the caption is drawn
    // in the control's own.
    TargetPainter painter(*dc.m_hDC);
    if (!painter.IsActive()) return;
    QPainter& p = painter.Painter();
    p.setFont(h->widget->font());
    const QStyle::ControlElement element = IsCheckBox(h)      ? QStyle::CE_CheckBox
                                           : IsRadioButton(h) ? QStyle::CE_RadioButton
                                                              : QStyle::CE_PushButton;
    const QStyleOptionButton opt = ButtonOption(h);
    QApplication::style()->drawControl(element, &opt, &p, h->widget);
}

void PaintButton(HWND h) {
    CPaintDC dc(h->wnd);
    if (!IsOwnerDraw(h)) {
        PaintStandardButton(h, dc);
        return;
    }
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = h->id;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (h->pressed ? ODS_SELECTED : 0) | ((h->style & WS_DISABLED) ? ODS_DISABLED : 0) |
                    (GetFocusHandle() == h ? ODS_FOCUS : 0);
    dis.hwndItem = h;
    dis.pDC = &dc;
    h->wnd->GetClientRect(&dis.rcItem);
    if (CWnd* parent = CWnd::FromHandle(h->parent)) {
        parent->SendMessage(WM_DRAWITEM, h->id, reinterpret_cast<LPARAM>(&dis));
    }
}

bool IsIconStatic(HWND h) { return (h->style & 0x1F) == SS_ICON; }

UINT StaticTextFormat(HWND h) {
    const DWORD align = h->style & 0x3;
    UINT flags = align == SS_CENTER ? DT_CENTER : align == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    flags |= (h->style & SS_CENTERIMAGE) ? (DT_SINGLELINE | DT_VCENTER) : DT_WORDBREAK;
    if (h->style & SS_NOPREFIX) flags |= DT_NOPREFIX;
    return flags;
}

void PaintStatic(HWND h) {
    CPaintDC dc(h->wnd);
    CRect rc;
    h->wnd->GetClientRect(&rc);
    if (IsIconStatic(h)) {
        if (h->bigIcon) dc.DrawIcon(0, 0, h->bigIcon);
        return;
    }
    CFont* old = h->font ? dc.SelectObject(h->font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor((h->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    dc.DrawText(h->text, rc, StaticTextFormat(h));
    if (old) dc.SelectObject(old);
}

// The sibling windows of h in creation order, h among them.
std::vector<HWND> Siblings(HWND h) {
    std::vector<HWND> out;
    for (QObject* child : h->parent->widget->children()) {
        if (auto* w = dynamic_cast<WndWidget*>(child); w && w->Handle()) out.push_back(w->Handle());
    }
    return out;
}

// Checks an auto radio button and unchecks the other auto radio buttons of its group:
// the siblings from the nearest one with WS_GROUP at or before it up to the next one
// with WS_GROUP.
void CheckInGroup(HWND h) {
    h->wnd->SendMessage(BM_SETCHECK, BST_CHECKED);
    if (!IsChild(h)) return;
    const std::vector<HWND> siblings = Siblings(h);
    const auto at = std::find(siblings.begin(), siblings.end(), h);
    auto first = at;
    while (first != siblings.begin() && !((*first)->style & WS_GROUP)) --first;
    auto last = at + 1;
    while (last != siblings.end() && !((*last)->style & WS_GROUP)) ++last;
    for (auto it = first; it != last; ++it) {
        HWND other = *it;
        if (other != h && other->kind == WindowKind::Button && ButtonType(other) == BS_AUTORADIOBUTTON && other->check) {
            other->wnd->SendMessage(BM_SETCHECK, BST_UNCHECKED);
        }
    }
}

// A click by mouse or space bar: auto buttons change their state, then the parent hears.
void Clicked(HWND h) {
    if (ButtonType(h) == BS_AUTOCHECKBOX) h->wnd->SendMessage(BM_SETCHECK, h->check ? BST_UNCHECKED : BST_CHECKED);
    if (ButtonType(h) == BS_AUTORADIOBUTTON) CheckInGroup(h);
    if (IsValid(h)) NotifyParent(h, BN_CLICKED);
}

// Press, drag and release of a standard button.
LRESULT ButtonMouse(HWND h, UINT message, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDBLCLK:
        if (IsOwnerDraw(h) || (h->style & BS_NOTIFY) || ButtonType(h) == BS_RADIOBUTTON) {
            NotifyParent(h, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        h->wnd->SetCapture();
        h->wnd->SetFocus();
        h->pressed = true;
        Repaint(h);
        return 0;
    case WM_LBUTTONUP: {
        const bool wasPressed = h->pressed;
        h->pressed = false;
        if (CaptureHandle() == h) SetCaptureHandle(nullptr);
        Repaint(h);
        if (wasPressed && Inside(h, lParam)) Clicked(h);
        return 0;
    }
    default: return 0;
    }
}

LRESULT ButtonProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // A group box only frames other controls: it is never pressed or clicked.
    const bool press = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK ||
                       message == WM_KEYDOWN || message == WM_KEYUP;
    if (ButtonType(h) == BS_GROUPBOX && press) return 0;
    switch (message) {
    case WM_PAINT: PaintButton(h); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: return ButtonMouse(h, message, lParam);
    case WM_CAPTURECHANGED:
        h->pressed = false;
        Repaint(h);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            h->pressed = true;
            Repaint(h);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && h->pressed) {
            h->pressed = false;
            Repaint(h);
            Clicked(h);
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Repaint(h); return 0;
    case BM_GETCHECK: return h->check;
    case BM_SETCHECK:
        h->check = static_cast<int>(wParam);
        Repaint(h);
        return 0;
    default: return -1;
    }
}

LRESULT StaticProc(HWND h, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_PAINT: PaintStatic(h); return 0;
    case WM_LBUTTONDOWN:
        if (h->style & SS_NOTIFY) NotifyParent(h, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (h->style & SS_NOTIFY) NotifyParent(h, STN_DBLCLK);
        return 0;
    default: return -1;
    }
}

// Edits and lists: the Qt editor inside does the work.
LRESULT EditorProc(HWND h, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_RBUTTONDOWN:
        MarkPassToNative();
        return 0;
    case WM_SETFOCUS:
        if (h->kind == WindowKind::Edit) NotifyParent(h, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (h->kind == WindowKind::Edit) NotifyParent(h, EN_KILLFOCUS);
        return 0;
    case WM_MOUSEWHEEL:
        // A list steps through its items by the wheel only while it has the focus; a
        // wheel that merely passes over it goes on to the parent.
        if (h->kind == WindowKind::ComboBox && GetFocusHandle() == h) {
            MarkPassToNative();
            return 0;
        }
        return -1;
    default: return -1;
    }
}

void ShowSystemMenu(HWND h, LPARAM lParam) {
    CMenu* menu = h->wnd->GetSystemMenu(FALSE);
    if (!menu) return;
    CPoint at = PointOf(lParam);
    if (lParam == -1) {
        at = CPoint(h->widget->width() / 2, h->widget->height() / 2);
        h->wnd->ClientToScreen(&at);
    }
    const UINT command = static_cast<UINT>(menu->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, h->wnd));
    if (command && IsValid(h)) h->wnd->SendMessage(WM_SYSCOMMAND, command, MAKELPARAM(at.x, at.y));
}

LRESULT KindProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (h->kind) {
    case WindowKind::Button: return ButtonProc(h, message, wParam, lParam);
    case WindowKind::Static: return StaticProc(h, message, wParam, lParam);
    case WindowKind::Edit:
    case WindowKind::ComboBox: return EditorProc(h, message, wParam, lParam);
    case WindowKind::IpAddress: return IpAddressProc(h, message, wParam, lParam);
    default: return -1;
    }
}

}  // namespace

void NotifyParent(HWND h, UINT code) {
    if (CWnd* parent = CWnd::FromHandle(h->parent)) {
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<int>(h->id), static_cast<int>(code)),
                            reinterpret_cast<LPARAM>(h));
    }
}

bool CaptionRoom(HWND h, CRect& room, UINT& format) {
    h->wnd->GetClientRect(&room);
    if (h->kind == WindowKind::Static && !IsIconStatic(h)) {
        format = StaticTextFormat(h);
        return true;
    }
    if (h->kind != WindowKind::Button || IsOwnerDraw(h)) return false;
    if (ButtonType(h) == BS_GROUPBOX) {
        room.left += kGroupBoxTextLeft;
        format = DT_SINGLELINE;
        return true;
    }
    format = DT_SINGLELINE | DT_VCENTER;
    const QStyle::SubElement contents = IsCheckBox(h)      ? QStyle::SE_CheckBoxContents
                                        : IsRadioButton(h) ? QStyle::SE_RadioButtonContents
                                                           : QStyle::SE_PushButtonContents;
    const QStyleOptionButton opt = ButtonOption(h);
    const QRect r = QApplication::style()->subElementRect(contents, &opt, h->widget);
    room = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return true;
}

LRESULT DefaultProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (const LRESULT r = KindProc(h, message, wParam, lParam); r != -1) return r;
    switch (message) {
    case WM_SETTEXT: SetText(h, *reinterpret_cast<const std::string*>(lParam)); return 1;
    case WM_GETTEXT: *reinterpret_cast<std::string*>(lParam) = GetText(h); return 1;
    case WM_SETFONT: SetFontOf(h, reinterpret_cast<CFont*>(wParam), lParam != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(h->font);
    case WM_PAINT: {
        CPaintDC dc(h->wnd);
        return 0;
    }
    case WM_ERASEBKGND: {
        CRect rc;
        h->wnd->GetClientRect(&rc);
        reinterpret_cast<CDC*>(wParam)->FillSolidRect(rc, BackgroundColor(h));
        return 1;
    }
    case WM_ENABLE: Repaint(h); return 0;
    case WM_SETCURSOR:
        if (IsChild(h) && CWnd::FromHandle(h->parent)->SendMessage(message, wParam, lParam)) return TRUE;
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return FALSE;
    case WM_MOUSEWHEEL:
        if (IsChild(h)) return CWnd::FromHandle(h->parent)->SendMessage(message, wParam, lParam);
        return 0;
    case WM_RBUTTONUP: {
        CPoint p = PointOf(lParam);
        h->wnd->ClientToScreen(&p);
        h->wnd->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(p.x, p.y));
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_F10 && (MouseKeyFlags() & MK_SHIFT)) {
            h->wnd->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), -1);
        }
        return 0;
    case WM_CONTEXTMENU:
        if (IsChild(h)) return CWnd::FromHandle(h->parent)->SendMessage(message, wParam, lParam);
        ShowSystemMenu(h, lParam);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: h->wnd->SendMessage(WM_CLOSE); break;
        case SC_MINIMIZE: h->widget->showMinimized(); break;
        case SC_RESTORE: h->widget->showNormal(); break;
        default: break;
        }
        return 0;
    case WM_CLOSE:
        if (h->kind == WindowKind::Dialog) {
            h->wnd->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        } else {
            h->wnd->DestroyWindow();
        }
        return 0;
    default: return 0;
    }
}

}  // namespace platform::detail
