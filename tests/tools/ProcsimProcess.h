// procsim run as a process by the tests of its modes.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

extern char** environ;

// One procsim process with its standard output on a pipe; killed if still running.
class CProcsim {
public:
    explicit CProcsim(const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> all{PROCSIM_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : all) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, PROCSIM_PATH, &actions, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        m_out = out[0];
    }
    ~CProcsim() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) {
            close(m_out);
        }
    }
    CProcsim(const CProcsim&) = delete;
    CProcsim& operator=(const CProcsim&) = delete;

    // The first line it prints, within five seconds.
    std::string ReadLine() {
        std::string line;
        char c = 0;
        pollfd fd{m_out, POLLIN, 0};
        while (poll(&fd, 1, 5000) == 1 && read(m_out, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return line;
    }

    // Waits for the ready line; the port it listens on, 0 if it never got ready.
    std::uint16_t WaitReady() {
        const std::string line = ReadLine();
        const std::string prefix = "procsim: listening on 127.0.0.1:";
        return line.rfind(prefix, 0) == 0 ? static_cast<std::uint16_t>(std::stoi(line.substr(prefix.size())))
                                          : 0;
    }

    bool Running() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }

    // Sends the signal (none: just waits) and returns the exit status, -1 when
    // it did not exit normally.
    int Stop(int signal = 0) {
        if (signal != 0) {
            kill(m_pid, signal);
        }
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
};
