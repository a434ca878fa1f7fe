// Runs the window layer's queued work until a condition holds, for tests whose
// worker threads report by posted messages. The bound is generous: it only ends
// a test whose condition never comes, it is no measure of speed.
#pragma once

#include "platform/App.h"

#include <chrono>
#include <thread>

template <class Condition> bool PumpUntil(Condition done, std::chrono::milliseconds bound = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + bound;
    for (;;) {
        platform::ProcessPendingEvents();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
