// Standard mouse pointers and the WM_SETCURSOR request before mouse messages.
#include "platform/Cursor.h"

#include "Native.h"
#include "WndWidget.h"

struct CursorData {
    UINT id;
    Qt::CursorShape shape;
};

namespace {

constexpr CursorData kCursors[] = {{IDC_ARROW, Qt::ArrowCursor}, {IDC_HAND, Qt::PointingHandCursor}};

HCURSOR g_cursor = &kCursors[0];
HWND g_under = nullptr;  // the window the mouse was last over

}  // namespace

HCURSOR LoadCursor(void* instance, UINT id) {
    if (instance) return nullptr;
    for (const CursorData& c : kCursors) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR previous = g_cursor;
    g_cursor = cursor;
    if (platform::detail::IsValid(g_under)) g_under->widget->setCursor(cursor ? cursor->shape : Qt::BlankCursor);
    return previous;
}

HCURSOR GetCursor() { return g_cursor; }

namespace platform::detail {

void RequestCursor(HWND h, UINT mouseMessage) {
    g_under = h;
    if (h->wnd) h->wnd->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, mouseMessage));
}

}  // namespace platform::detail
