#include "Sim_Serial.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// How long a terminal nobody has open is left before it is looked at again.
constexpr int kHangUpRetryMs = 10;

// One processor's terminal. The simulator holds only the master, as a serial
// device does not hold its own port: a port some process holds open counts as
// in use and is not probed. While nobody has the slave open, the master
// reports a hang-up; the terminal is then looked at every kHangUpRetryMs.
struct Terminal {
    CSim_Device* Device = nullptr;
    int Master = -1;
    std::string Path;
    bool HungUp = false;
    std::chrono::steady_clock::time_point LastByte;
};

// A partial frame older than this is noise: the next request starts afresh.
constexpr auto kSilence = std::chrono::milliseconds(100);
constexpr int kWriteWaits = 20;
constexpr int kWriteWaitMs = 50;

bool OpenTerminal(Terminal& terminal) {
    // Non-blocking: a wake-up without bytes must not stall the loop.
    terminal.Master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    char path[64];
    if (terminal.Master < 0 || grantpt(terminal.Master) != 0 || unlockpt(terminal.Master) != 0 ||
        ptsname_r(terminal.Master, path, sizeof path) != 0) {
        return false;
    }
    terminal.Path = path;
    // Raw from the start; the terminal keeps its settings between the manager's opens.
    const int slave = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (slave < 0 || tcgetattr(slave, &tio) != 0) {
        return false;
    }
    cfmakeraw(&tio);
    const bool raw = tcsetattr(slave, TCSANOW, &tio) == 0;
    close(slave);
    return raw;
}

void CloseTerminal(Terminal& terminal) {
    if (terminal.Master >= 0) {
        close(terminal.Master);
    }
}

// The stream has no units: a frame counts wherever its bytes arrive in a row.
void Serve(Terminal& terminal) {
    std::uint8_t buffer[1024];
    const ssize_t n = read(terminal.Master, buffer, sizeof buffer);
    if (n <= 0) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - terminal.LastByte > kSilence) {
        terminal.Device->ResetStream();
    }
    terminal.LastByte = now;
    const std::vector<std::uint8_t> reply = terminal.Device->OnStream({buffer, static_cast<std::size_t>(n)});
    // A reader that takes nothing for a while loses the rest of the reply.
    std::size_t sent = 0;
    for (int wait = 0; sent < reply.size() && wait < kWriteWaits; ++wait) {
        const ssize_t written = write(terminal.Master, reply.data() + sent, reply.size() - sent);
        if (written > 0) {
            sent += static_cast<std::size_t>(written);
        } else if (errno == EAGAIN || errno == EINTR) {
            pollfd fd{terminal.Master, POLLOUT, 0};
            poll(&fd, 1, kWriteWaitMs);
        } else {
            break;
        }
    }
}

// A hung-up terminal is left out of one wait and looked at again after it.
void ServeAll(std::vector<Terminal>& terminals, int stopFd) {
    std::vector<pollfd> fds(terminals.size() + 1);
    for (;;) {
        fds[0] = {stopFd, POLLIN, 0};
        bool anyHungUp = false;
        for (std::size_t i = 0; i < terminals.size(); ++i) {
            fds[i + 1] = {terminals[i].HungUp ? -1 : terminals[i].Master, POLLIN, 0};
            anyHungUp = anyHungUp || terminals[i].HungUp;
        }
        if (poll(fds.data(), fds.size(), anyHungUp ? kHangUpRetryMs : -1) < 0 && errno != EINTR) {
            return;
        }
        if (fds[0].revents != 0) {
            return;
        }
        for (std::size_t i = 0; i < terminals.size(); ++i) {
            Terminal& terminal = terminals[i];
            if (fds[i + 1].revents & POLLIN) {
                Serve(terminal);
            }
            terminal.HungUp = !terminal.HungUp && (fds[i + 1].revents & (POLLIN | POLLHUP)) == POLLHUP;
        }
    }
}

} // namespace

int RunSerial(const std::vector<std::unique_ptr<CSim_Device>>& devices, int stopFd) {
    std::vector<Terminal> terminals(devices.size());
    int status = 0;
    for (std::size_t i = 0; i < devices.size() && status == 0; ++i) {
        terminals[i].Device = devices[i].get();
        if (!OpenTerminal(terminals[i])) {
            std::fprintf(stderr, "procsim: cannot make a pseudo-terminal: %s\n", std::strerror(errno));
            status = 1;
        }
    }
    if (status == 0) {
        for (const Terminal& terminal : terminals) {
            std::printf("procsim: serial %s\n", terminal.Path.c_str());
        }
        std::fflush(stdout);
        ServeAll(terminals, stopFd);
    }
    for (Terminal& terminal : terminals) {
        CloseTerminal(terminal);
    }
    return status;
}
