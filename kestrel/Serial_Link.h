// The link over a serial port: the port the processor was found on, whose path
// DeviceData's SerialPort holds.
#pragma once

#include "DeviceData.h"
#include "Link_Transport.h"
#include "core/Link_Ports.h"

#include <memory>
#include <string>

class CSerial_Link : public CLink_Transport {
public:
    // Opens the port; false when the path is not a port path or the port cannot be opened.
    bool Open(const DeviceData& data);

    bool Send(std::span<const std::uint8_t> frame) override;
    std::vector<std::uint8_t> Receive(int timeoutMs) override;

    // A path under /dev/ that names a device there and climbs out nowhere.
    static bool IsPortPath(const std::string& path);

private:
    std::unique_ptr<CSerial_Port> m_port;
};
