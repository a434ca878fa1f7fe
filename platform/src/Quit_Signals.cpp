// The self-pipe form of signal handling: the handler does nothing but the one
// async-signal-safe write, and a socket notifier on the pipe's other end wakes
// the event loop.
#include "platform/Quit_Signals.h"

#include "Native.h"
#include "WndWidget.h"
#include "platform/App.h"

#include <QApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cerrno>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

std::atomic<int> g_nWakeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void OnQuitSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(g_nWakeFd.load(), &byte, 1);
    errno = saved;
}

// The modal windows first (a message box takes its close as its escape button),
// then the main window, each as its close button would.
void CloseWindows() {
    CWnd* main = AfxGetMainWnd();
    const QWidget* mainWidget = main && detail::IsValid(main->m_hWnd) ? main->m_hWnd->widget : nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != mainWidget && widget->isVisible() && widget->isModal()) widget->close();
    }
    if (mainWidget) main->PostMessage(WM_CLOSE);
}

}  // namespace

struct CQuit_Signals::State {
    int pipe[2] = {-1, -1};
    struct sigaction previous[std::size(kSignals)] {};
    std::unique_ptr<QSocketNotifier> notifier;
};

CQuit_Signals::CQuit_Signals() : m_pState(std::make_unique<State>()) {
    assert(g_nWakeFd.load() < 0 && "one CQuit_Signals at a time");
    State& state = *m_pState;
    if (pipe2(state.pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_nWakeFd = state.pipe[1];
    const int readFd = state.pipe[0];
    state.notifier = std::make_unique<QSocketNotifier>(readFd, QSocketNotifier::Read);
    QObject::connect(state.notifier.get(), &QSocketNotifier::activated, [readFd] {
        char bytes[16];
        while (read(readFd, bytes, sizeof bytes) > 0) {
        }
        CloseWindows();
    });
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &state.previous[i]);
}

CQuit_Signals::~CQuit_Signals() {
    State& state = *m_pState;
    if (state.pipe[0] < 0) return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &state.previous[i], nullptr);
    state.notifier.reset();
    g_nWakeFd = -1;
    close(state.pipe[0]);
    close(state.pipe[1]);
}

}  // namespace platform
