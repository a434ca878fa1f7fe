#include "Sim_Serial.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// One processor's terminal. The simulator keeps the slave side open too, so the
// terminal lives on between the manager's opens and the master never hangs up.
struct Terminal {
    const SimProcessor* Processor = nullptr;
    int Master = -1;
    int Slave = -1;
    std::string Path;
    std::vector<std::uint8_t> Window; // the last bytes received, at most a probe's length
};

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

// The stream has no units: the probe counts wherever its 14 bytes arrive in a row.
void Serve(Terminal& terminal) {
    std::uint8_t buffer[256];
    const ssize_t n = read(terminal.Master, buffer, sizeof buffer);
    for (ssize_t i = 0; i < n; ++i) {
        terminal.Window.push_back(buffer[i]);
        if (terminal.Window.size() > sizeof DISCOVERY_PROBE.Bytes) {
            terminal.Window.erase(terminal.Window.begin());
        }
        if (const auto answer = AnswerProbe(*terminal.Processor, terminal.Window.data(), terminal.Window.size())) {
            terminal.Window.clear();
            [[maybe_unused]] const ssize_t written = write(terminal.Master, &*answer, sizeof *answer);
        }
    }
}

} // namespace

int RunSerial(const std::vector<SimProcessor>& processors, int stopFd) {
    std::vector<Terminal> terminals(processors.size());
    int status = 0;
    for (std::size_t i = 0; i < processors.size() && status == 0; ++i) {
        terminals[i].Processor = &processors[i];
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
