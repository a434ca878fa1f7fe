// The one clock of the layer. Timers and the workers' sleeps go through it, so a test
// can switch it to manual and move time forward by hand.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// Milliseconds since the clock started.
std::uint64_t ClockNow();

// Sleeps the calling thread for ms on the clock; a manual clock wakes it when a test
// advances time far enough.
void ClockSleep(std::uint32_t ms);

// The same, cut short once `release` is set and ClockReleaseSleepers has been called
// since: a worker told to stop then need not wait for its time (or for a test to
// move a manual clock). True when the full time passed.
bool ClockSleep(std::uint32_t ms, const std::atomic<bool>& release);
// Makes the sleepers look at their release flags.
void ClockReleaseSleepers();

// Manual mode: time stands still until ClockAdvance. Timers due on the way fire in
// order on the calling (user-interface) thread, with pending messages run after each.
void ClockSetManual(bool manual);
bool ClockIsManual();
void ClockAdvance(std::uint32_t ms);

// Manual mode: waits, at most timeoutMs of real time, until a thread sleeps on the
// clock for a time still ahead. True with the earliest such time: a test then moves
// the clock only while the worker waits on it, never by real time.
bool ClockWaitForSleeper(std::uint32_t timeoutMs, std::uint64_t& wakeTime);

}  // namespace platform
