// What the tests of the discovery workers share: a stand-in main window that
// copies every list handed over to it, and driving the manual clock until
// something has happened, one sleep of the worker at a time.
#pragma once

#include "FoundDevice.h"
#include "Main_Window.h"
#include "platform/App.h"
#include "platform/Clock.h"

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

// Receives WM_SEARCH_RESULT and keeps a copy of the records, read by `read`
// (which takes the transport's lock where the real handler does).
class CResultSink : public CWnd {
public:
    using Reader = std::function<std::vector<FoundDeviceRecord>()>;

    explicit CResultSink(Reader read) : m_read(std::move(read)) {
        Create("VQSink", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    }

    std::vector<WPARAM> Kinds;
    std::vector<std::vector<FoundDeviceRecord>> Lists;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_SEARCH_RESULT) return CWnd::WindowProc(message, wParam, lParam);
        Kinds.push_back(wParam);
        Lists.push_back(m_read());
        return 1;
    }

private:
    Reader m_read;
};

// What must hold before the clock may move on: the worker's peers (threads of the
// test on the far side of a port) have done all they were asked to.
using Settled = std::function<bool()>;

namespace detail {

constexpr auto kWorkerPatience = std::chrono::seconds(20);

// Waits for the worker to sleep on the clock and for its peers to settle; false
// after the deadline without that. `wakeTime` is when the worker wants to wake.
inline bool AwaitSleeper(const Settled& settled, std::chrono::steady_clock::time_point deadline,
                         std::uint64_t& wakeTime) {
    const auto left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    };
    if (left().count() <= 0 || !platform::ClockWaitForSleeper(static_cast<std::uint32_t>(left().count()), wakeTime))
        return false;
    while (settled && !settled()) {
        if (left().count() <= 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    platform::ProcessPendingEvents();
    return true;
}

inline void Wake(std::uint64_t wakeTime) {
    platform::ClockAdvance(static_cast<std::uint32_t>(wakeTime - platform::ClockNow()));
}

}  // namespace detail

// Moves the manual clock on, each time to the moment the sleeping worker waits
// for and only once it sleeps and its peers have settled, until `done` holds
// while it sleeps. Posted messages run on the way. False when the worker does not
// sleep on the clock within 20 s of real time.
inline bool AdvanceUntil(const std::function<bool()>& done, const Settled& settled = {}) {
    const auto deadline = std::chrono::steady_clock::now() + detail::kWorkerPatience;
    for (;;) {
        std::uint64_t wakeTime = 0;
        if (!detail::AwaitSleeper(settled, deadline, wakeTime)) return false;
        if (done()) return true;
        detail::Wake(wakeTime);
    }
}

// Wakes the worker from `count` sleeps in a row, then waits for its next sleep.
inline bool AdvanceSleeps(int count, const Settled& settled = {}) {
    const auto deadline = std::chrono::steady_clock::now() + detail::kWorkerPatience;
    std::uint64_t wakeTime = 0;
    for (int i = 0; i < count; ++i) {
        if (!detail::AwaitSleeper(settled, deadline, wakeTime)) return false;
        detail::Wake(wakeTime);
    }
    return detail::AwaitSleeper(settled, deadline, wakeTime);
}

inline std::vector<std::uint8_t> InfoBytes(const DeviceInfoBlock& info) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&info);
    return {bytes, bytes + sizeof info};
}
