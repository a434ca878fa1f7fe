// SIGTERM and SIGINT as a request to close the program. While a CQuit_Signals
// lives, either signal closes the application's windows the way their close
// buttons do: the modal windows open above the main window first, then the main
// window, so the program ends along its orderly path. The signal handler only
// writes a byte to a pipe; the closing happens in the event loop, on the window
// thread.
#pragma once

#include <memory>

namespace platform {

class CQuit_Signals {
public:
    // Takes over both signals; one instance at a time.
    CQuit_Signals();
    // Gives both signals back their previous handling.
    ~CQuit_Signals();
    CQuit_Signals(const CQuit_Signals&) = delete;
    CQuit_Signals& operator=(const CQuit_Signals&) = delete;

private:
    struct State;
    std::unique_ptr<State> m_pState;
};

}  // namespace platform
