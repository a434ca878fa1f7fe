// IPv4 datagram sockets, and the sockets start-up a program calls before its first
// socket. The start-up offers version 1.1; tests can make it refuse.
#pragma once

#include "platform/Types.h"

#include <array>
#include <cstddef>

constexpr WORD MAKEWORD(int low, int high) { return static_cast<WORD>((low & 0xFF) | ((high & 0xFF) << 8)); }

namespace platform {

struct SocketsInfo {
    WORD wVersion = 0;      // the version granted: major in the low byte, minor in the high byte
    WORD wHighVersion = 0;  // the highest version offered
};

// Starts the sockets library for the caller, asking for a version. 0 on success,
// with the version granted in info; nonzero when it refuses. Each success is ended
// by one SocketsCleanup.
int SocketsStartup(WORD requested, SocketsInfo* info);
// Ends one start-up; nonzero when none is left to end.
int SocketsCleanup();

// For tests: start-ups refuse while refused is set; a start-up grants `version`
// (1.1 unless set otherwise); the count of start-ups not ended yet.
void SetSocketsStartupRefused(bool refused);
void SetSocketsGrantedVersion(WORD version);
int SocketsStartupCount();

struct Ipv4Endpoint {
    std::array<BYTE, 4> address{};  // first byte first: 127.0.0.1 is {127, 0, 0, 1}
    WORD port = 0;
    constexpr bool operator==(const Ipv4Endpoint&) const = default;
};

// One IPv4 datagram socket, closed with the object.
class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // A new socket, not bound: the first send binds it to a port the system chooses.
    bool Open();
    bool IsOpen() const { return m_fd >= 0; }
    void Close();
    bool SetBroadcast(bool enable);
    // Asks for a receive queue that holds `bytes` as the system counts them (each
    // datagram at the true size of its buffer, far above its payload), beyond the
    // system's limit where the process is allowed to. Answers the size granted, or -1.
    int SetReceiveBuffer(int bytes);

    // The bytes sent, or -1.
    int SendTo(const void* data, std::size_t length, const Ipv4Endpoint& to);
    // Waits at most `microseconds` for a datagram: 1 when one waits, 0 when none
    // came, -1 on an error (a closed socket included).
    int WaitReadable(long microseconds);
    // Takes the next whole datagram without waiting. Copies at most `capacity` bytes
    // and answers the datagram's own length, so a result above `capacity` tells that
    // it did not fit (the rest is lost). -1 when none waits or on an error.
    int ReceiveFrom(void* buffer, std::size_t capacity, Ipv4Endpoint* sender);

private:
    int m_fd = -1;
};

}  // namespace platform
