#include "Udp_Link.h"

#include "Link_Frames.h"

#include <chrono>

namespace {

// One decimal part of a dotted address: 1 to 3 digits, no leading zero, at most 255.
std::optional<BYTE> ParsePart(const std::string& part) {
    if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0')) return std::nullopt;
    int value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value <= 255 ? std::optional<BYTE>(static_cast<BYTE>(value)) : std::nullopt;
}

bool IsUnicast(const std::array<BYTE, 4>& a) {
    const bool unspecified = a == std::array<BYTE, 4>{0, 0, 0, 0};
    const bool broadcast = a == std::array<BYTE, 4>{255, 255, 255, 255};
    const bool multicast = a[0] >= 224 && a[0] <= 239;
    return !unspecified && !broadcast && !multicast;
}

}  // namespace

std::optional<platform::Ipv4Endpoint> CUdp_Link::ParseAddress(const std::string& text) {
    platform::Ipv4Endpoint endpoint;
    endpoint.port = kProcessorPort;
    std::size_t start = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t end = i < 3 ? text.find('.', start) : text.size();
        if (end == std::string::npos) return std::nullopt;
        const auto part = ParsePart(text.substr(start, end - start));
        if (!part) return std::nullopt;
        endpoint.address[i] = *part;
        start = end + 1;
    }
    return IsUnicast(endpoint.address) ? std::optional(endpoint) : std::nullopt;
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
