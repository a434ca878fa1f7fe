// The one clock of the layer. Timers and the workers' sleeps go through it, so a test
// can switch it to manual and move time forward by hand.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since the clock started.
std::uint64_t ClockNow();

// Sleeps the calling thread for ms on the clock; a manual clock wakes it when a test
// advances time far enough (or ReleaseSleepers is called).
void ClockSleep(std::uint32_t ms);

// Manual mode: time stands still until ClockAdvance. Timers due on the way fire in
// order on the calling (user-interface) thread, with pending messages run after each.
void ClockSetManual(bool manual);
bool ClockIsManual();
void ClockAdvance(std::uint32_t ms);

}  // namespace platform
