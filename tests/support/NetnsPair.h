// Network namespaces for end-to-end tests: two namespaces joined by a veth pair,
// procsim run in one of them, and commands run to their end. Everything is made
// by the test and removed afterwards. Needs root and iproute2; PROCSIM_PATH names
// the simulator.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace netns {

// Runs a command to its end; its exit status (-1 when it did not run) and output.
inline int RunCommand(std::vector<std::string> args, std::string* output = nullptr) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    if (output) *output = text;
    if (!started) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// procsim inside a namespace, until killed.
class Simulator {
public:
    Simulator(const std::string& netns, const std::vector<std::string>& devices) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args{"ip", "netns", "exec", netns, PROCSIM_PATH};
        for (const std::string& d : devices) {
            args.push_back("--device");
            args.push_back(d);
        }
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&m_pid, "ip", &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        m_out = out[0];
    }
    ~Simulator() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) close(m_out);
    }
    // Its first line, within ten seconds.
    std::string ReadyLine() {
        std::string line;
        char c = 0;
        pollfd fd{m_out, POLLIN, 0};
        while (poll(&fd, 1, 10000) == 1 && read(m_out, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

// Two namespaces joined by a veth pair: the processors' side 10.200.1.1/24 and
// the manager's side 10.200.1.2/24, whose default route leads into the pair so
// the broadcast has a way out.
class NamespacePair {
public:
    NamespacePair() {
        const std::string id = std::to_string(getpid());
        processors = "vq-proc-" + id;
        manager = "vq-mgr-" + id;
        const std::string a = "vqa" + id, b = "vqb" + id;
        const std::vector<std::vector<std::string>> steps{
            {"ip", "netns", "add", processors},
            {"ip", "netns", "add", manager},
            {"ip", "-n", processors, "link", "add", a, "type", "veth", "peer", "name", b, "netns", manager},
            {"ip", "-n", processors, "addr", "add", "10.200.1.1/24", "dev", a},
            {"ip", "-n", processors, "link", "set", a, "up"},
            {"ip", "-n", processors, "link", "set", "lo", "up"},
            {"ip", "-n", manager, "addr", "add", "10.200.1.2/24", "dev", b},
            {"ip", "-n", manager, "link", "set", b, "up"},
            {"ip", "-n", manager, "link", "set", "lo", "up"},
            {"ip", "-n", manager, "route", "add", "default", "dev", b},
        };
        for (const auto& step : steps) {
            if (RunCommand(step) != 0) return;
        }
        ready = true;
    }
    ~NamespacePair() {
        RunCommand({"ip", "netns", "del", processors});
        RunCommand({"ip", "netns", "del", manager});
    }
    std::string processors, manager;
    bool ready = false;
};

}  // namespace netns
