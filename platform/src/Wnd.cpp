#include "platform/Wnd.h"

#include "Native.h"
#include "Queue.h"
#include "Screen_Placement.h"
#include "Timers.h"
#include "WndWidget.h"
#include "platform/App.h"
#include "platform/Gdi.h"
#include "platform/Menu.h"
#include "platform/WindowDC.h"
#include "DcInternal.h"

#include <QApplication>

#include <cassert>

using namespace platform::detail;

namespace {

HWND ChildById(HWND parent, int id) {
    for (QObject* child : parent->widget->children()) {
        auto* w = dynamic_cast<WndWidget*>(child);
        if (w && w->Handle() && static_cast<int>(w->Handle()->id) == id) return w->Handle();
    }
    return nullptr;
}

}  // namespace

CWnd::CWnd() = default;

CWnd::~CWnd() {
    if (m_hWnd && IsValid(m_hWnd)) {
        if (m_hWnd->wnd == this) DestroyNative(m_hWnd);
    }
}

CWnd* CWnd::FromHandle(HWND h) { return IsValid(h) ? h->wnd : nullptr; }

BOOL CWnd::Create(const char* className, const std::string& text, DWORD style, const CRect& rect, CWnd* parent,
                  UINT id, DWORD exStyle) {
    assert(!m_hWnd);
    HWND parentHandle = parent ? parent->m_hWnd : nullptr;
    CreateNative(this, KindFromClassName(className), text, style, exStyle, rect, parentHandle, id);
    PreSubclassWindow();
    SendMessage(WM_CREATE);
    if (parentHandle && parentHandle->font) SetFont(parentHandle->font, FALSE);
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!IsValid(m_hWnd)) return FALSE;
    DestroyNative(m_hWnd);
    return TRUE;
}

BOOL CWnd::SubclassWindow(HWND h) {
    if (!IsValid(h) || m_hWnd) return FALSE;
    m_hWnd = h;
    CWnd* previous = h->wnd;
    h->wnd = this;
    if (previous && previous != this) previous->m_hWnd = nullptr;
    PreSubclassWindow();
    Invalidate();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    HWND h = parent ? ChildById(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    HWND h = m_hWnd;
    if (!IsValid(h)) return nullptr;
    h->wnd = h->defaultObject.get();
    if (h->wnd) h->wnd->m_hWnd = h;
    m_hWnd = nullptr;
    return h;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsValid(m_hWnd) || !m_hWnd->wnd) return 0;
    assert(OnUiThread());
    CWnd* target = m_hWnd->wnd;
    PushCurrentMessage(MSG{m_hWnd, message, wParam, lParam, 0, {}});
    const LRESULT result = target->WindowProc(message, wParam, lParam);
    PopCurrentMessage();
    return result;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (!IsValid(m_hWnd)) return FALSE;
    PostToQueue(MSG{m_hWnd, message, wParam, lParam, 0, {}});
    return TRUE;
}

const MSG* CWnd::GetCurrentMessage() { return CurrentMessage(); }

LRESULT CWnd::Default() {
    const MSG* m = CurrentMessage();
    return m ? DefWindowProc(m->message, m->wParam, m->lParam) : 0;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return IsValid(m_hWnd) ? DefaultProc(m_hWnd, message, wParam, lParam) : 0;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }
BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) { return Dispatch(message, wParam, lParam); }

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const UINT flags = static_cast<UINT>(wParam);
    switch (message) {
    case WM_CREATE: return OnCreate();
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND: return OnEraseBkgnd(reinterpret_cast<CDC*>(wParam));
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_SIZE:
        OnSize(flags, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_MOUSEMOVE: OnMouseMove(flags, pt); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(flags, pt); return 0;
    case WM_LBUTTONUP: OnLButtonUp(flags, pt); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, pt); return 0;
    case WM_RBUTTONDOWN: OnRButtonDown(flags, pt); return 0;
    case WM_RBUTTONUP: OnRButtonUp(flags, pt); return 0;
    case WM_MOUSEWHEEL:
        return OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), pt);
    case WM_MOUSELEAVE: OnMouseLeave(); return 0;
    case WM_MOUSEHOVER: OnMouseHover(flags, pt); return 0;
    case WM_CAPTURECHANGED: OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam))); return 0;
    case WM_SETCURSOR:
        return OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
    case WM_KEYDOWN: OnKeyDown(flags, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_KEYUP: OnKeyUp(flags, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_CHAR: OnChar(flags, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    case WM_ENABLE: OnEnable(static_cast<BOOL>(wParam)); return 0;
    case WM_SYSCOMMAND: OnSysCommand(flags, lParam); return 0;
    case WM_QUERYDRAGICON: return reinterpret_cast<LRESULT>(OnQueryDragIcon());
    case WM_CONTEXTMENU:
        OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), pt);
        return 0;
    case WM_COMMAND: {
        LRESULT result = 0;
        if (CWnd* child = FromHandle(reinterpret_cast<HWND>(lParam));
            child && child != this && child->OnChildNotify(message, wParam, lParam, &result)) {
            return result;
        }
        return OnCommand(wParam, lParam) ? 1 : DefWindowProc(message, wParam, lParam);
    }
    case WM_DRAWITEM: {
        LRESULT result = 0;
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (CWnd* child = FromHandle(dis->hwndItem);
            child && child->OnChildNotify(message, wParam, lParam, &result)) {
            return result;
        }
        return DefWindowProc(message, wParam, lParam);
    }
    default: return DefWindowProc(message, wParam, lParam);
    }
}

void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }

// Geometry and state.

void CWnd::GetClientRect(CRect* rect) const {
    *rect = IsValid(m_hWnd) ? CRect(0, 0, m_hWnd->widget->width(), m_hWnd->widget->height()) : CRect();
}

void CWnd::GetWindowRect(CRect* rect) const {
    if (!IsValid(m_hWnd)) {
        *rect = CRect();
        return;
    }
    const QPoint origin = m_hWnd->widget->mapToGlobal(QPoint(0, 0));
    *rect = CRect(CPoint(origin.x(), origin.y()), CSize(m_hWnd->widget->width(), m_hWnd->widget->height()));
}

void CWnd::ClientToScreen(CPoint* p) const {
    const QPoint g = m_hWnd->widget->mapToGlobal(QPoint(p->x, p->y));
    *p = CPoint(g.x(), g.y());
}

void CWnd::ClientToScreen(CRect* r) const {
    CPoint tl = r->TopLeft();
    ClientToScreen(&tl);
    r->OffsetRect(tl.x - r->left, tl.y - r->top);
}

void CWnd::ScreenToClient(CPoint* p) const {
    const QPoint c = m_hWnd->widget->mapFromGlobal(QPoint(p->x, p->y));
    *p = CPoint(c.x(), c.y());
}

void CWnd::ScreenToClient(CRect* r) const {
    CPoint tl = r->TopLeft();
    ScreenToClient(&tl);
    r->OffsetRect(tl.x - r->left, tl.y - r->top);
}

void CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL repaint) {
    if (!IsValid(m_hWnd)) return;
    m_hWnd->widget->setGeometry(x, y, std::max(cx, 1), std::max(cy, 1));
    platform::detail::KeepOnScreen(m_hWnd->widget);
    if (repaint) Invalidate();
}

void CWnd::MoveWindow(const CRect& rect, BOOL repaint) {
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags) {
    if (!IsValid(m_hWnd)) return FALSE;
    QWidget* w = m_hWnd->widget;
    if (!(flags & SWP_NOMOVE)) w->move(x, y);
    if (!(flags & SWP_NOSIZE)) w->resize(std::max(cx, 1), std::max(cy, 1));
    platform::detail::KeepOnScreen(w);
    if (flags & SWP_SHOWWINDOW) ShowWindow(SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CWnd::ShowWindow(int cmd) {
    if (!IsValid(m_hWnd)) return FALSE;
    QWidget* w = m_hWnd->widget;
    const BOOL wasVisible = w->isVisible();
    switch (cmd) {
    case SW_HIDE: w->hide(); break;
    case SW_MINIMIZE: w->showMinimized(); break;
    case SW_RESTORE: w->showNormal(); break;
    default: w->show(); break;
    }
    if (cmd == SW_HIDE) m_hWnd->style &= ~WS_VISIBLE;
    else m_hWnd->style |= WS_VISIBLE;
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return IsValid(m_hWnd) && m_hWnd->widget->isVisible(); }

BOOL CWnd::EnableWindow(BOOL enable) {
    if (!IsValid(m_hWnd)) return FALSE;
    const BOOL wasDisabled = !m_hWnd->widget->isEnabled();
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) m_hWnd->style &= ~WS_DISABLED;
    else m_hWnd->style |= WS_DISABLED;
    m_hWnd->widget->setEnabled(enable);
    SendMessage(WM_ENABLE, enable);
    Invalidate();
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return IsValid(m_hWnd) && !(m_hWnd->style & WS_DISABLED); }
BOOL CWnd::IsIconic() const { return IsValid(m_hWnd) && m_hWnd->widget->isMinimized(); }
BOOL CWnd::IsWindow() const { return IsValid(m_hWnd); }

void CWnd::SetWindowText(const std::string& text) {
    if (!IsValid(m_hWnd)) return;
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&text));
}

std::string CWnd::GetWindowText() const {
    if (!IsValid(m_hWnd)) return {};
    std::string text;
    const_cast<CWnd*>(this)->SendMessage(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(&text));
    return text;
}

DWORD CWnd::GetStyle() const { return IsValid(m_hWnd) ? m_hWnd->style : 0; }
DWORD CWnd::GetExStyle() const { return IsValid(m_hWnd) ? m_hWnd->exStyle : 0; }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
    if (!IsValid(m_hWnd)) return FALSE;
    m_hWnd->style = (m_hWnd->style & ~remove) | add;
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
    if (!IsValid(m_hWnd)) return FALSE;
    m_hWnd->exStyle = (m_hWnd->exStyle & ~remove) | add;
    return TRUE;
}

int CWnd::GetDlgCtrlID() const { return IsValid(m_hWnd) ? static_cast<int>(m_hWnd->id) : 0; }

int CWnd::SetDlgCtrlID(int id) {
    const int old = GetDlgCtrlID();
    if (IsValid(m_hWnd)) m_hWnd->id = static_cast<UINT>(id);
    return old;
}

CWnd* CWnd::GetParent() const { return IsValid(m_hWnd) ? FromHandle(m_hWnd->parent) : nullptr; }

CWnd* CWnd::GetTopLevelParent() const {
    HWND h = m_hWnd;
    while (IsValid(h) && (h->style & WS_CHILD) && h->parent) h = h->parent;
    return FromHandle(h);
}

CWnd* CWnd::GetDlgItem(int id) const { return IsValid(m_hWnd) ? FromHandle(ChildById(m_hWnd, id)) : nullptr; }

void CWnd::SetDlgItemText(int id, const std::string& text) {
    if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

std::string CWnd::GetDlgItemText(int id) const {
    CWnd* item = GetDlgItem(id);
    return item ? item->GetWindowText() : std::string();
}

CWnd* CWnd::SetFocus() {
    CWnd* previous = GetFocus();
    if (IsValid(m_hWnd)) m_hWnd->widget->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus() { return FromHandle(GetFocusHandle()); }

CWnd* CWnd::SetCapture() {
    CWnd* previous = GetCapture();
    if (previous && previous != this) previous->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
    SetCaptureHandle(m_hWnd);
    return previous;
}

CWnd* CWnd::GetCapture() { return FromHandle(CaptureHandle()); }

BOOL ReleaseCapture() {
    CWnd* previous = CWnd::GetCapture();
    SetCaptureHandle(nullptr);
    if (previous) previous->SendMessage(WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    if (!IsValid(m_hWnd)) return;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

CFont* CWnd::GetFont() const { return IsValid(m_hWnd) ? m_hWnd->font : nullptr; }

void CWnd::SetIcon(HICON icon, BOOL bigIcon) {
    if (!IsValid(m_hWnd)) return;
    (bigIcon ? m_hWnd->bigIcon : m_hWnd->smallIcon) = icon;
    if (icon) m_hWnd->widget->setWindowIcon(QIcon(QPixmap::fromImage(IconImage(icon))));
}

HICON CWnd::GetIcon(BOOL bigIcon) const {
    return IsValid(m_hWnd) ? (bigIcon ? m_hWnd->bigIcon : m_hWnd->smallIcon) : nullptr;
}

CMenu* CWnd::GetSystemMenu(BOOL revert) {
    if (!IsValid(m_hWnd) || !(m_hWnd->style & WS_SYSMENU)) return nullptr;
    if (revert || !m_hWnd->systemMenu) {
        m_hWnd->systemMenu = std::make_unique<CMenu>();
        m_hWnd->systemMenu->CreatePopupMenu();
        m_hWnd->systemMenu->AppendMenu(MF_STRING, SC_MINIMIZE, "最小化(&N)");
        m_hWnd->systemMenu->AppendMenu(MF_SEPARATOR);
        m_hWnd->systemMenu->AppendMenu(MF_STRING, SC_CLOSE, "关闭(&C)");
    }
    return revert ? nullptr : m_hWnd->systemMenu.get();
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    if (!IsValid(m_hWnd)) return;
    CWnd* owner = alternateOwner ? alternateOwner : GetParent();
    QRect area = owner && IsValid(owner->m_hWnd)
                     ? QRect(owner->m_hWnd->widget->mapToGlobal(QPoint(0, 0)), owner->m_hWnd->widget->size())
                     : QRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    QWidget* w = m_hWnd->widget;
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
    platform::detail::KeepOnScreen(w);
}

BOOL CWnd::SetForegroundWindow() {
    if (!IsValid(m_hWnd)) return FALSE;
    m_hWnd->widget->activateWindow();
    return TRUE;
}

// Painting.

void CWnd::Invalidate(BOOL erase) { InvalidateRect(nullptr, erase); }

void CWnd::InvalidateRect(const CRect*, BOOL erase) {
    if (!IsValid(m_hWnd)) return;
    m_hWnd->invalid = true;
    if (erase) m_hWnd->eraseNeeded = true;
    m_hWnd->widget->update();
}

void CWnd::ValidateRect(const CRect*) {
    if (IsValid(m_hWnd)) m_hWnd->invalid = false;
}

void CWnd::UpdateWindow() {
    if (IsValid(m_hWnd)) PaintIfInvalid(m_hWnd);
}

BOOL CWnd::RedrawWindow(const CRect* rect, void*, UINT flags) {
    if (!IsValid(m_hWnd)) return FALSE;
    const bool erase = (flags & RDW_ERASE) != 0;
    // With RDW_ALLCHILDREN the children are invalidated whole, and painted too.
    const std::vector<HWND> children = flags & RDW_ALLCHILDREN ? WindowTree(m_hWnd) : std::vector<HWND>{};
    if (flags & RDW_INVALIDATE) {
        InvalidateRect(rect, erase);
        for (std::size_t i = 1; i < children.size(); ++i) {
            if (IsValid(children[i]) && children[i]->wnd) children[i]->wnd->Invalidate(erase);
        }
    }
    if (flags & RDW_UPDATENOW) {
        UpdateWindow();
        for (std::size_t i = 1; i < children.size(); ++i) PaintIfInvalid(children[i]);
    }
    return TRUE;
}

CDC* CWnd::GetDC() { return IsValid(m_hWnd) ? new CClientDC(this) : nullptr; }
CDC* CWnd::GetWindowDC() { return IsValid(m_hWnd) ? new CWindowDC(this) : nullptr; }

int CWnd::ReleaseDC(CDC* dc) {
    delete dc;
    return 1;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*) {
    if (!IsValid(m_hWnd)) return 0;
    StartTimer(m_hWnd, id, elapse);
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) { return IsValid(m_hWnd) && StopTimer(m_hWnd, id); }

BOOL CWnd::TrackMouseEvent(DWORD flags, DWORD) {
    if (!IsValid(m_hWnd)) return FALSE;
    if (flags & TME_LEAVE) m_hWnd->trackLeave = true;
    if (flags & TME_HOVER) m_hWnd->trackHover = true;
    return TRUE;
}

int CWnd::MessageBox(const std::string& text, const std::string& caption, UINT type) {
    return platform::ShowMessageBox(this, text, caption.empty() ? std::string(AfxGetAppName()) : caption, type);
}
