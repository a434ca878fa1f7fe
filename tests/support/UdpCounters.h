// The kernel's UDP counters of the calling thread's network namespace. Loopback
// delivers a datagram within its sender's send call, so once the namespace has
// sent a number of datagrams they wait in their receivers' queues, or were dropped
// for a full queue: a test waits for that rather than pausing.
#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace netns {

struct UdpCounters {
    std::uint64_t sent = 0;       // datagrams sent by the namespace's sockets
    std::uint64_t queueFull = 0;  // datagrams dropped because a receive queue was full
};

inline UdpCounters ReadUdpCounters() {
    std::ifstream snmp("/proc/thread-self/net/snmp");
    std::string names, values;
    UdpCounters counters;
    while (std::getline(snmp, names) && std::getline(snmp, values)) {
        if (names.rfind("Udp: ", 0) != 0) continue;
        std::istringstream n(names.substr(5)), v(values.substr(5));
        std::string name;
        std::uint64_t value = 0;
        while (n >> name && v >> value) {
            if (name == "OutDatagrams") counters.sent = value;
            if (name == "RcvbufErrors") counters.queueFull = value;
        }
    }
    return counters;
}

// Waits, at most ten seconds, until the namespace has sent `count` more datagrams
// than `since` (another process on loopback, for one); the counters then.
inline UdpCounters WaitForUdpSent(const UdpCounters& since, std::uint64_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    UdpCounters now = ReadUdpCounters();
    while (now.sent < since.sent + count && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        now = ReadUdpCounters();
    }
    return now;
}

}  // namespace netns
