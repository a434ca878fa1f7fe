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

// One processor's terminal. The simulator keeps the slave side open too, so the
// terminal lives on between the manager's opens and the master never hangs up.
struct Terminal {
    CSim_Device* Device = nullptr;
    int Master = -1;
    int Slave = -1;
    std::string Path;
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
    terminal.Slave = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (terminal.Slave < 0 || tcgetattr(terminal.Slave, &tio) != 0) {
        return false;
    }
    cfmakeraw(&tio);
    return tcsetattr(terminal.Slave, TCSANOW, &tio) == 0;
}

void CloseTerminal(Terminal& terminal) {
    for (const int fd : {terminal.Slave, terminal.Master}) {
        if (fd >= 0) {
            close(fd);
        }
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
        std::vector<pollfd> fds{{stopFd, POLLIN, 0}};
        for (const Terminal& terminal : terminals) {
            fds.push_back({terminal.Master, POLLIN, 0});
        }
        while ((poll(fds.data(), fds.size(), -1) >= 0 || errno == EINTR) && fds[0].revents == 0) {
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if (fds[i].revents & POLLIN) {
                    Serve(terminals[i - 1]);
                }
            }
        }
    }
    for (Terminal& terminal : terminals) {
        CloseTerminal(terminal);
    }
    return status;
}
