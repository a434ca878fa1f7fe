// The message queue: posted messages and timer messages, delivered on the
// user-interface thread through the pre-translation walk.
#pragma once

#include "Native.h"

namespace platform::detail {

// Queues a message for hWnd; safe from any thread. It is delivered only while that
// very window lives (not a later one made at the same address). timerSerial is
// nonzero for WM_TIMER, whose timer must still exist when the message is delivered.
void PostToQueue(const MSG& msg, std::uint64_t timerSerial = 0);

// True when the calling thread is the user-interface thread.
bool OnUiThread();

}  // namespace platform::detail
