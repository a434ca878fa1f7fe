// Datagram sockets over POSIX, and the start-up bookkeeping.
#include "platform/Udp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace platform {
namespace {

constexpr WORD kOfferedVersion = MAKEWORD(1, 1);

std::atomic<bool> g_refused{false};
std::atomic<WORD> g_granted{kOfferedVersion};
std::atomic<int> g_startups{0};

sockaddr_in ToSockaddr(const Ipv4Endpoint& endpoint) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(endpoint.port);
    std::memcpy(&a.sin_addr, endpoint.address.data(), 4);
    return a;
}

Ipv4Endpoint FromSockaddr(const sockaddr_in& a) {
    Ipv4Endpoint endpoint;
    std::memcpy(endpoint.address.data(), &a.sin_addr, 4);
    endpoint.port = ntohs(a.sin_port);
    return endpoint;
}

}  // namespace

int SocketsStartup(WORD, SocketsInfo* info) {
    if (g_refused) return -1;
    ++g_startups;
    if (info) {
        info->wVersion = g_granted;
        info->wHighVersion = g_granted;
    }
    return 0;
}

int SocketsCleanup() {
    int count = g_startups.load();
    while (count > 0 && !g_startups.compare_exchange_weak(count, count - 1)) {
    }
    return count > 0 ? 0 : -1;
}

void SetSocketsStartupRefused(bool refused) { g_refused = refused; }
void SetSocketsGrantedVersion(WORD version) { g_granted = version; }
int SocketsStartupCount() { return g_startups; }

UdpSocket::~UdpSocket() { Close(); }

bool UdpSocket::Open() {
    Close();
    m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    return m_fd >= 0;
}

void UdpSocket::Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

bool UdpSocket::SetBroadcast(bool enable) {
    const int value = enable ? 1 : 0;
    return m_fd >= 0 && setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &value, sizeof value) == 0;
}

// Linux grants twice the value set (the other half is its own overhead) and caps
// SO_RCVBUF at net.core.rmem_max; SO_RCVBUFFORCE passes the cap, for a process
// with CAP_NET_ADMIN only.
int UdpSocket::SetReceiveBuffer(int bytes) {
    if (m_fd < 0) return -1;
    const int value = bytes / 2;
    if (setsockopt(m_fd, SOL_SOCKET, SO_RCVBUFFORCE, &value, sizeof value) != 0) {
        setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &value, sizeof value);
    }
    int granted = 0;
    socklen_t length = sizeof granted;
    return getsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &granted, &length) == 0 ? granted : -1;
}

int UdpSocket::SendTo(const void* data, std::size_t length, const Ipv4Endpoint& to) {
    if (m_fd < 0) return -1;
    const sockaddr_in a = ToSockaddr(to);
    const ssize_t n = sendto(m_fd, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    return n < 0 ? -1 : static_cast<int>(n);
}

int UdpSocket::WaitReadable(long microseconds) {
    if (m_fd < 0) return -1;
    pollfd fd{m_fd, POLLIN, 0};
    const timespec wait{microseconds / 1000000, (microseconds % 1000000) * 1000};
    const int n = ppoll(&fd, 1, &wait, nullptr);
    // A pending socket error counts as readable: the receive then reports and clears it.
    if (n < 0 || (fd.revents & POLLNVAL)) return -1;
    return n > 0 ? 1 : 0;
}

int UdpSocket::ReceiveFrom(void* buffer, std::size_t capacity, Ipv4Endpoint* sender) {
    if (m_fd < 0) return -1;
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    // MSG_TRUNC answers the datagram's real length, so an oversized one is seen as such.
    const ssize_t n = recvfrom(m_fd, buffer, capacity, MSG_DONTWAIT | MSG_TRUNC, reinterpret_cast<sockaddr*>(&from),
                               &fromLength);
    if (n < 0) return -1;
    if (sender) *sender = FromSockaddr(from);
    return static_cast<int>(n);
}

}  // namespace platform
