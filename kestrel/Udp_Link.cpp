#include "Udp_Link.h"

#include "Link_Frames.h"
#include "core/Link_Ports.h"

#include <chrono>

// The core's link knows what a processor's address is.
std::optional<platform::Ipv4Endpoint> CUdp_Link::ParseAddress(const std::string& text) {
    return CUdp_Port::ParseAddress(text);
}

bool CUdp_Link::Open(const std::string& address) {
    const auto processor = ParseAddress(address);
    if (!processor) return false;
    m_processor = *processor;
    return m_socket.Open();
}

bool CUdp_Link::Send(std::span<const std::uint8_t> frame) {
    std::uint8_t stale[2048];
    while (m_socket.ReceiveFrom(stale, sizeof stale, nullptr) >= 0) {
    }
    return m_socket.SendTo(frame.data(), frame.size(), m_processor) == static_cast<int>(frame.size());
}

std::vector<std::uint8_t> CUdp_Link::Receive(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<std::uint8_t> datagram(2048);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
        if (left <= 0 || m_socket.WaitReadable(static_cast<long>(left)) != 1) return {};
        platform::Ipv4Endpoint sender;
        const int n = m_socket.ReceiveFrom(datagram.data(), datagram.size(), &sender);
        // Datagrams from anyone but the processor are not its answer.
        if (n >= 0 && n <= static_cast<int>(datagram.size()) && sender == m_processor) {
            datagram.resize(static_cast<std::size_t>(n));
            return datagram;
        }
    }
}
