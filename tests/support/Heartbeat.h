// A hidden window whose timer notes every turn of the event loop that served it:
// the longest gap between two firings is the longest time the window thread was
// not served. For tests and benchmarks of work on the window thread.
#pragma once

#include "platform/Wnd.h"

#include <algorithm>
#include <chrono>

class CHeartbeat : public CWnd {
public:
    using Clock = std::chrono::steady_clock;

    explicit CHeartbeat(UINT intervalMs) {
        Create("STATIC", "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
        SetTimer(1, intervalMs);
        m_last = Clock::now();
    }
    ~CHeartbeat() override { DestroyWindow(); }
    void Restart() {
        m_last = Clock::now();
        m_longest = {};
    }
    Clock::duration LongestGap() const { return m_longest; }

protected:
    void OnTimer(UINT_PTR) override {
        const auto now = Clock::now();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

private:
    Clock::time_point m_last;
    Clock::duration m_longest{};
};
