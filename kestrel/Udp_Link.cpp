/*
 * Wraps a CUdp_Port as a link transport: Open replaces any earlier port, and Send and Receive
 * forward to it, so both need a successful Open first.
 */
#include "Udp_Link.h"

// The editor core's port carries the datagrams.
std::optional<platform::Ipv4Endpoint> CUdp_Link::ParseAddress(const std::string& text) {
    return CUdp_Port::ParseAddress(text);
}

bool CUdp_Link::Open(const std::string& address) {
    m_port = CUdp_Port::Open(address);
    return m_port != nullptr;
}

bool CUdp_Link::Send(std::span<const std::uint8_t> frame) { return m_port->Send(frame); }

std::vector<std::uint8_t> CUdp_Link::Receive(int timeoutMs) { return m_port->Receive(timeoutMs); }
