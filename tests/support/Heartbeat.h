// A hidden window whose timer notes every turn of the event loop that served it:
// the longest gap between two firings is the longest time the window thread was
// not served. For tests and benchmarks of work on the window thread. It also notes
// how much of that gap the thread spent on the processor: the rest it was waiting
// for one (a busy machine), not working.
#pragma once

#include "platform/Wnd.h"

#include <time.h>

#include <algorithm>
#include <chrono>

class CHeartbeat : public CWnd {
public:
    using Clock = std::chrono::steady_clock;

    explicit CHeartbeat(UINT intervalMs) {
        Create("STATIC", "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
        SetTimer(1, intervalMs);
        Restart();
    }
    ~CHeartbeat() override { DestroyWindow(); }
    void Restart() {
        m_last = Clock::now();
        m_lastCpu = ThreadCpu();
        m_longest = {};
        m_longestCpu = {};
    }
    Clock::duration LongestGap() const { return m_longest; }
    // The window thread's processor time within the longest gap.
    std::chrono::nanoseconds LongestGapCpu() const { return m_longestCpu; }

protected:
    void OnTimer(UINT_PTR) override {
        const auto now = Clock::now();
        const auto cpu = ThreadCpu();
        if (now - m_last > m_longest) {
            m_longest = now - m_last;
            m_longestCpu = cpu - m_lastCpu;
        }
        m_last = now;
        m_lastCpu = cpu;
    }

private:
    static std::chrono::nanoseconds ThreadCpu() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    }

    Clock::time_point m_last;
    std::chrono::nanoseconds m_lastCpu{};
    Clock::duration m_longest{};
    std::chrono::nanoseconds m_longestCpu{};
};
