// Window timers on the layer's clock.
#pragma once

#include "Native.h"

#include <cstdint>

namespace platform {
std::uint64_t ClockNow();
}

namespace platform::detail {

void StartTimer(HWND hWnd, UINT_PTR id, UINT elapse);
bool StopTimer(HWND hWnd, UINT_PTR id);
void StopWindowTimers(HWND hWnd);
// Called when a timer's WM_TIMER is about to be delivered: false when the timer
// was killed or restarted since the message was queued.
bool TimerDelivered(HWND hWnd, std::uint64_t serial);
void CreateDispatcher();
void DeleteDispatcher();
void DeleteTimerWake();
const MSG* CurrentMessage();

}  // namespace platform::detail
