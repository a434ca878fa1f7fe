// The link through the processor's USB bridge, at the path DeviceData's UsbPath holds.
#pragma once

#include "DeviceData.h"
#include "Link_Transport.h"
#include "core/Link_Ports.h"

#include <memory>

class CUsb_Link : public CLink_Transport {
public:
    // Opens the bridge, checks it is one of ours, sets its serial side and starts
    // reception; false (and nothing left open) when any step fails.
    bool Open(const DeviceData& data);

    bool Send(std::span<const std::uint8_t> frame) override;
    std::vector<std::uint8_t> Receive(int timeoutMs) override;

private:
    std::unique_ptr<CUsb_Port> m_port;
};
