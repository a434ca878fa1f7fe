// The processor simulator as a process of its own, answering on loopback only.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

class CProcsim {
public:
    // Starts procsim on 127.0.0.1:8234 for the device description ("id=...,model=...").
    explicit CProcsim(const std::string& device) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args{PROCSIM_PATH, "--bind", "127.0.0.1", "--port", "8234", "--device", device};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, PROCSIM_PATH, &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        m_out = out[0];
    }
    ~CProcsim() {
        Stop();
        if (m_out >= 0) close(m_out);
    }
    CProcsim(const CProcsim&) = delete;
    CProcsim& operator=(const CProcsim&) = delete;

    // Whether it printed its ready line within five seconds.
    bool WaitReady() {
        std::string line;
        char c = 0;
        pollfd fd{m_out, POLLIN, 0};
        while (poll(&fd, 1, 5000) == 1 && read(m_out, &c, 1) == 1 && c != '\n') line += c;
        return line == "procsim: listening on 127.0.0.1:8234";
    }

    // SIGTERM ends it in order; SIGKILL is a processor that dies where it stands.
    void Stop(int signal = SIGTERM) {
        if (m_pid <= 0) return;
        kill(m_pid, signal);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
};
