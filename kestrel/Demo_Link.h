// The link of a demonstration device: a processor played inside the editor that
// answers the probe with the device's own info block.
#pragma once

#include "DeviceData.h"
#include "Link_Transport.h"

class CDemo_Link : public CLink_Transport {
public:
    explicit CDemo_Link(const DeviceData& data) : m_data(data) {}

    bool Send(std::span<const std::uint8_t> frame) override;
    std::vector<std::uint8_t> Receive(int timeoutMs) override;

private:
    const DeviceData& m_data;
    std::vector<std::uint8_t> m_answer;  // what the played processor said last
};
