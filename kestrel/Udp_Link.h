// The link over the network: a unicast probe to the processor's address on port
// 8234; only datagrams from that address and port count as its answer.
#pragma once

#include "Link_Transport.h"
#include "core/Link_Ports.h"

#include <memory>
#include <optional>
#include <string>

class CUdp_Link : public CLink_Transport {
public:
    // Opens a socket towards the address; false when the text is no unicast IPv4
    // address in dotted form or no socket can be had.
    bool Open(const std::string& address);

    bool Send(std::span<const std::uint8_t> frame) override;
    std::vector<std::uint8_t> Receive(int timeoutMs) override;

    // "a.b.c.d" with four decimal numbers 0 to 255 and nothing else; names are
    // never looked up. Broadcast, multicast and the unspecified address are refused.
    static std::optional<platform::Ipv4Endpoint> ParseAddress(const std::string& text);

private:
    std::unique_ptr<CUdp_Port> m_port;
};
