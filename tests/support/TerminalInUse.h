// A serial port another program works with, played by a pseudo-terminal: a
// child process (a process of its own, not a thread of the test) holds the
// slave open in line mode at 9600 baud, with a line it has not read yet. The
// test keeps the master, where anything written to the terminal would show.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

class CTerminalInUse {
public:
    static constexpr char UNREAD_LINE[] = "not read yet\n";

    CTerminalInUse() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) return;
        m_path = ptsname(m_master);
        const int slave = open(m_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave < 0) return;
        if (Prepare(slave)) m_child = fork();
        if (m_child == 0) {
            // The terminal becomes the child's input; nothing else of the test stays open in it.
            dup2(slave, STDIN_FILENO);
            close_range(STDERR_FILENO + 1, ~0U, 0);
            for (;;) pause();
        }
        close(slave);
    }
    ~CTerminalInUse() {
        Release();
        if (m_master >= 0) close(m_master);
    }
    CTerminalInUse(const CTerminalInUse&) = delete;
    CTerminalInUse& operator=(const CTerminalInUse&) = delete;

    bool Held() const { return m_child > 0; }
    const std::string& Path() const { return m_path; }
    std::string Name() const { return m_path.substr(std::strlen("/dev/")); }

    // The child ends; the terminal stays, held by nobody.
    void Release() {
        if (m_child <= 0) return;
        kill(m_child, SIGKILL);
        waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

    // What was done to the terminal: empty when its settings, the unread line
    // and its far side are as they were.
    std::string Changes() const {
        std::string changes;
        pollfd master{m_master, POLLIN, 0};
        if (poll(&master, 1, 0) != 0) changes += "bytes were written to the terminal; ";
        const int fd = open(m_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        termios now{};
        if (fd < 0 || tcgetattr(fd, &now) != 0) return changes + "the terminal is gone";
        if (now.c_iflag != m_settings.c_iflag || now.c_oflag != m_settings.c_oflag ||
            now.c_cflag != m_settings.c_cflag || now.c_lflag != m_settings.c_lflag ||
            !std::equal(std::begin(now.c_cc), std::end(now.c_cc), std::begin(m_settings.c_cc)) ||
            cfgetispeed(&now) != B9600 || cfgetospeed(&now) != B9600) {
            changes += "the settings changed; ";
        }
        char line[64] = {};
        const ssize_t n = read(fd, line, sizeof line);
        if (n < 0 || std::string(line, static_cast<std::size_t>(n)) != UNREAD_LINE) changes += "the unread line is gone";
        close(fd);
        return changes;
    }

private:
    // Line mode at 9600 baud without echo, and a line waiting to be read.
    bool Prepare(int slave) {
        termios tio{};
        if (tcgetattr(slave, &tio) != 0) return false;
        tio.c_lflag = (tio.c_lflag | ICANON) & ~static_cast<tcflag_t>(ECHO);
        cfsetispeed(&tio, B9600);
        cfsetospeed(&tio, B9600);
        const auto length = static_cast<ssize_t>(sizeof UNREAD_LINE - 1);
        return tcsetattr(slave, TCSANOW, &tio) == 0 && tcgetattr(slave, &m_settings) == 0 &&
               write(m_master, UNREAD_LINE, static_cast<std::size_t>(length)) == length;
    }

    int m_master = -1;
    std::string m_path;
    termios m_settings{};
    pid_t m_child = -1;
};
