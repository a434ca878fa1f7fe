// Network namespaces for end-to-end tests: namespaces joined by veth links, procsim
// run in one of them, commands run to their end, the calling thread moved into a
// namespace. Everything is made by the test and
// removed afterwards. Needs root and iproute2; PROCSIM_PATH names the simulator.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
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

// Whether the end-to-end tests can make namespaces here.
inline bool CanMakeNamespaces() { return geteuid() == 0 && RunCommand({"ip", "-V"}) == 0; }

// procsim inside a namespace (or, without one, in the caller's), until killed.
class Simulator {
public:
    Simulator(const std::string& netns, const std::vector<std::string>& devices) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args{PROCSIM_PATH};
        if (!netns.empty()) args.insert(args.begin(), {"ip", "netns", "exec", netns});
        for (const std::string& d : devices) {
            args.push_back("--device");
            args.push_back(d);
        }
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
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
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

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

// Namespaces joined by veth links, each end with an IPv4 address. A step that
// fails clears `ready`; the namespaces go with the object.
class Topology {
public:
    Topology() = default;
    ~Topology() {
        for (const std::string& name : m_namespaces) RunCommand({"ip", "netns", "del", name});
    }
    Topology(const Topology&) = delete;
    Topology& operator=(const Topology&) = delete;

    // A new namespace with loopback up, named after its role and this process.
    std::string AddNamespace(const std::string& role) {
        const std::string name = "vq-" + role + "-" + std::to_string(getpid());
        if (Step({"ip", "netns", "add", name})) m_namespaces.push_back(name);
        In(name, {"link", "set", "lo", "up"});
        return name;
    }

    // A veth link between two namespaces, up, with an address ("10.200.1.1/24") on
    // each end; the names of its two ends.
    std::pair<std::string, std::string> Link(const std::string& a, const std::string& aAddress, const std::string& b,
                                             const std::string& bAddress) {
        const std::string n = std::to_string(++m_links);
        const std::string aEnd = "vq" + n + "a", bEnd = "vq" + n + "b";
        In(a, {"link", "add", aEnd, "type", "veth", "peer", "name", bEnd, "netns", b});
        In(a, {"addr", "add", aAddress, "dev", aEnd});
        In(b, {"addr", "add", bAddress, "dev", bEnd});
        In(a, {"link", "set", aEnd, "up"});
        In(b, {"link", "set", bEnd, "up"});
        return {aEnd, bEnd};
    }

    // Runs "ip -n NAMESPACE ARGS...".
    bool In(const std::string& netns, std::vector<std::string> args) {
        args.insert(args.begin(), {"ip", "-n", netns});
        return Step(std::move(args));
    }

    // Lets a namespace forward packets between its links.
    bool Forward(const std::string& netns) {
        return Step({"ip", "netns", "exec", netns, "sh", "-c", "echo 1 > /proc/sys/net/ipv4/ip_forward"});
    }

    bool ready = true;

private:
    bool Step(std::vector<std::string> args) {
        ready = RunCommand(std::move(args)) == 0 && ready;
        return ready;
    }

    std::vector<std::string> m_namespaces;
    int m_links = 0;
};

// Two namespaces joined by a veth pair: the processors' side 10.200.1.1/24 and
// the manager's side 10.200.1.2/24, whose default route leads into the pair so
// the broadcast has a way out.
class NamespacePair {
public:
    NamespacePair() {
        processors = m_net.AddNamespace("proc");
        manager = m_net.AddNamespace("mgr");
        const auto ends = m_net.Link(processors, "10.200.1.1/24", manager, "10.200.1.2/24");
        m_net.In(manager, {"route", "add", "default", "dev", ends.second});
        ready = m_net.ready;
    }
    std::string processors, manager;
    bool ready = false;

private:
    Topology m_net;
};

// A venue's networks around the manager's namespace: links to two processors'
// subnets, "wired" (10.201.1.0/24) and "office" (10.201.2.0/24, the only one with
// the default route), and a third link to a router with the "annex" subnet
// (10.201.4.0/24) behind it. Each processor's namespace has it at .1 of its
// subnet (annex: 10.201.4.2), the manager .2.
class VenueNetwork {
public:
    VenueNetwork() {
        manager = net.AddNamespace("mgr");
        wired = net.AddNamespace("wired");
        office = net.AddNamespace("office");
        annex = net.AddNamespace("annex");
        const std::string router = net.AddNamespace("router");
        wiredLink = net.Link(wired, "10.201.1.1/24", manager, "10.201.1.2/24").second;
        const std::string officeLink = net.Link(office, "10.201.2.1/24", manager, "10.201.2.2/24").second;
        net.In(manager, {"route", "add", "default", "dev", officeLink});
        net.Link(router, "10.201.3.1/24", manager, "10.201.3.2/24");
        net.Link(router, "10.201.4.1/24", annex, "10.201.4.2/24");
        net.Forward(router);
        net.In(annex, {"route", "add", "default", "via", "10.201.4.1"});
        net.In(manager, {"route", "add", "10.201.4.0/24", "via", "10.201.3.1"});
    }

    Topology net;
    std::string manager, wired, office, annex;
    std::string wiredLink;  // the manager's end of the wired link
};

// Moves the calling thread into a namespace made by Topology, and back when
// destroyed. Sockets the thread opens meanwhile, and threads it starts, belong
// to that namespace.
class InNamespace {
public:
    explicit InNamespace(const std::string& netns) {
        m_home = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        const int target = open(("/run/netns/" + netns).c_str(), O_RDONLY | O_CLOEXEC);
        entered = m_home >= 0 && target >= 0 && setns(target, CLONE_NEWNET) == 0;
        if (target >= 0) close(target);
    }
    ~InNamespace() {
        if (entered) setns(m_home, CLONE_NEWNET);
        if (m_home >= 0) close(m_home);
    }
    InNamespace(const InNamespace&) = delete;
    InNamespace& operator=(const InNamespace&) = delete;

    bool entered = false;

private:
    int m_home = -1;
};

}  // namespace netns
