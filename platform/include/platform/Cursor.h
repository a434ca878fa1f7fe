// The mouse pointer. Before a mouse message reaches a window (while no window holds
// the capture) the window gets WM_SETCURSOR and may choose the pointer with SetCursor;
// the default processing asks the parent first, then shows the arrow.
#pragma once

#include "platform/Types.h"

struct CursorData;
using HCURSOR = const CursorData*;

// Hit-test code of WM_SETCURSOR's lParam (low word): the client area.
constexpr UINT HTCLIENT = 1;

// A standard cursor (IDC_ARROW, IDC_HAND) for a null instance; null otherwise.
HCURSOR LoadCursor(void* instance, UINT id);
// Shows the cursor over the window the mouse is over; null hides it. Answers the
// previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
