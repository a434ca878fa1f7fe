#include "platform/WindowDC.h"

#include "DcInternal.h"
#include "Native.h"

using namespace platform::detail;

CPaintDC::CPaintDC(CWnd* wnd) : m_pWnd(wnd) {
    AttachWindowSurface(*this, wnd->m_hWnd);
    wnd->GetClientRect(&m_rcPaint);
    if (BeginPaintState(wnd->m_hWnd)) wnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<CDC*>(this)));
}

CPaintDC::~CPaintDC() = default;

CClientDC::CClientDC(CWnd* wnd) { AttachWindowSurface(*this, wnd->m_hWnd); }

CWindowDC::CWindowDC(CWnd* wnd) { AttachWindowSurface(*this, wnd->m_hWnd); }

void PaintMinimisedIcon(CWnd* wnd, HICON icon) {
    CPaintDC dc(wnd);
    CRect rect;
    wnd->GetClientRect(&rect);
    const int x = (rect.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (rect.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, icon);
}
