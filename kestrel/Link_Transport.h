// One way to a processor: serial port, USB bridge, network or the built-in
// demonstration processor. The link sends the probe over it and waits for the answer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class CLink_Transport {
public:
    virtual ~CLink_Transport() = default;

    // Drops whatever arrived before and sends the frame; false when it could not be sent.
    virtual bool Send(std::span<const std::uint8_t> frame) = 0;
    // Waits at most timeoutMs for one received unit and answers its bytes: a whole
    // datagram, or up to one answer's worth from a byte stream. Empty when nothing came.
    virtual std::vector<std::uint8_t> Receive(int timeoutMs) = 0;
};
