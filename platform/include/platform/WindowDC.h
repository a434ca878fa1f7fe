// Drawing contexts of a window: they all draw into the window's backing image.
//
// A window has no backing image until something draws on it: its first paint, or a
// DC taken outside a paint (GetDC, CClientDC, CWindowDC). The image is as large as
// the window's client area and follows its size. Hiding a window gives its image
// back (what was drawn on it is gone); shown again, the window is invalid and its
// paint handler draws it anew on an erased background. Until a window has an image
// the screen shows its background colour, and an edit or a list, which Qt's own
// editor covers, never gets one. So hundreds of cards, and editors that were shown
// once and hidden since, cost only their windows, not their pictures.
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
