// The part of a control's parent that lies under the control.
#pragma once

#include "platform/Wnd.h"

// Invalidates the parent's area under the control, so a parent drawing a background
// behind the control repaints it; nothing happens for a control without a parent.
void InvalidateParentArea(CWnd* control, BOOL erase);
