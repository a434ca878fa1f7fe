// A UDP socket on 127.0.0.1 that plays a processor (or a probe listener) in tests.
#pragma once

#include "platform/Udp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

struct Datagram {
    std::vector<std::uint8_t> bytes;
    platform::Ipv4Endpoint sender;
};

class LoopbackPeer {
public:
    // On 127.0.0.1 at a port the system chooses, or where `at` says (another
    // loopback address, a given port).
    explicit LoopbackPeer(const platform::Ipv4Endpoint& at = {{127, 0, 0, 1}, 0}) {
        m_fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(at.port);
        std::memcpy(&a.sin_addr, at.address.data(), 4);
        socklen_t length = sizeof a;
        bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &length);
        m_port = ntohs(a.sin_port);
        m_address = at.address;
    }
    ~LoopbackPeer() { close(m_fd); }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    platform::Ipv4Endpoint Endpoint() const { return {m_address, m_port}; }

    // The next datagram within the time-out, or none.
    std::optional<Datagram> Receive(int timeoutMs = 1000) {
        pollfd fd{m_fd, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) != 1) return std::nullopt;
        Datagram d;
        d.bytes.resize(65536);
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n = recvfrom(m_fd, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n < 0) return std::nullopt;
        d.bytes.resize(static_cast<std::size_t>(n));
        std::memcpy(d.sender.address.data(), &from.sin_addr, 4);
        d.sender.port = ntohs(from.sin_port);
        return d;
    }

    void SendTo(const platform::Ipv4Endpoint& to, const void* data, std::size_t length) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(to.port);
        std::memcpy(&a.sin_addr, to.address.data(), 4);
        sendto(m_fd, data, length, 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }

private:
    int m_fd = -1;
    std::array<BYTE, 4> m_address{};
    std::uint16_t m_port = 0;
};
