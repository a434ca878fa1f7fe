// Turns Qt input and focus events into the layer's messages.
#pragma once

#include "Native.h"

class QEvent;

namespace platform::detail {

// Delivers e as messages to hWnd. Answers true when the event is used up; false when
// the Qt widget should process it as well (edits and lists type, click and scroll
// that way when their default processing runs).
bool TranslateEvent(HWND hWnd, QEvent* e);

// Windows virtual-key code of a Qt key, and back.
UINT VirtualKeyFromQt(int qtKey);
int QtKeyFromVirtualKey(UINT vk);

}  // namespace platform::detail
