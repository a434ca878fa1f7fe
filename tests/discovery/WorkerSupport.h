// What the tests of the discovery workers share: a stand-in main window that
// copies every list handed over to it, and driving the manual clock until
// something has happened.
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

// Moves the manual clock on in 10 ms steps, giving the worker a moment of real
// time after each, until `done` holds; false after 20 s of real time. Posted
// messages run on the way.
inline bool AdvanceUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        platform::ClockAdvance(10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    platform::ProcessPendingEvents();
    return true;
}

inline std::vector<std::uint8_t> InfoBytes(const DeviceInfoBlock& info) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&info);
    return {bytes, bytes + sizeof info};
}
