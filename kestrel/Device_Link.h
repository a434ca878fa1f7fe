// The link of one editor to its processor over the device's transport: opened
// when the processor answers the probe, then checked by probing again.
#pragma once

#include "DeviceData.h"
#include "Link_Frames.h"
#include "Link_Transport.h"

#include <array>
#include <memory>
#include <string>

class CDevice_Link {
public:
    // How long a processor has to answer a probe.
    static constexpr int kAnswerTimeoutMs = 500;
    // Checks in a row without an answer after which the link counts as lost.
    static constexpr int kMissesToLose = 3;

    enum class CheckResult { Answered, Missed, Lost };

    // Opens the device's transport (network: towards address) and probes; true when
    // the processor answered. Nothing stays open on failure.
    bool Open(const DeviceData& data, const std::string& address);
    void Close();
    bool IsOpen() const { return m_transport != nullptr; }

    // One periodic check; after kMissesToLose misses in a row the link closes.
    CheckResult Check();

private:
    bool Probe();

    std::unique_ptr<CLink_Transport> m_transport;
    std::array<std::uint8_t, kDeviceIdSize> m_deviceId{};
    int m_nMisses = 0;
};
