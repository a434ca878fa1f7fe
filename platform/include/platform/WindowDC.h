// Drawing contexts of a window: they all draw into the window's backing image.
#pragma once

#include "platform/Gdi.h"
#include "platform/Wnd.h"

// Opened by a paint handler: validates the window and erases its background first
// when the invalidation asked for it.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    CRect m_rcPaint;

private:
    CWnd* m_pWnd;
};

// The client area outside a paint handler.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
};

// The whole window; the layer's windows have no frame of their own, so it is the
// client area as well.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
};

// The paint of a minimised dialog: its icon centred in the client area.
void PaintMinimisedIcon(CWnd* wnd, HICON icon);
