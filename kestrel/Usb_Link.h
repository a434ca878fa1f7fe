// The link through the processor's USB bridge, at the path DeviceData's UsbPath holds.
#pragma once

#include "CH9326.h"
#include "DeviceData.h"
#include "Link_Transport.h"

class CUsb_Link : public CLink_Transport {
public:
    CUsb_Link() = default;
    ~CUsb_Link() override;
    CUsb_Link(const CUsb_Link&) = delete;
    CUsb_Link& operator=(const CUsb_Link&) = delete;

    // Opens the bridge, checks it is one of ours, sets its serial side and starts
    // reception; false (and nothing left open) when any step fails.
    bool Open(const DeviceData& data);

    bool Send(std::span<const std::uint8_t> frame) override;
    std::vector<std::uint8_t> Receive(int timeoutMs) override;

private:
    void Close();
    bool Prepare();

    CH9326_HANDLE m_handle = CH9326_INVALID_HANDLE;
};
