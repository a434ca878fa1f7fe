// One open bridge at the level of its reports, real (hidraw) or simulated.
// The library's handles (CH9326.cpp) frame data into reports and run the
// background reception over this interface.
#pragma once

#include "Report_Frame.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct BridgeAttributes {
    std::uint16_t VendorId = 0;
    std::uint16_t ProductId = 0;
    std::uint16_t Version = 0;
};

// Codes as CH9326SetRate takes them.
struct SerialSettings {
    std::uint8_t Rate;
    std::uint8_t Parity;
    std::uint8_t StopBits;
    std::uint8_t DataBits;
    std::uint8_t Interval;
};

class CBridgePort {
public:
    explicit CBridgePort(const ReportLayout& layout) : m_layout(layout) {}
    virtual ~CBridgePort() = default;
    CBridgePort(const CBridgePort&) = delete;
    CBridgePort& operator=(const CBridgePort&) = delete;

    const ReportLayout& Layout() const { return m_layout; }

    virtual bool GetAttributes(BridgeAttributes& attributes) = 0;
    virtual bool ApplySerialSettings(const SerialSettings& settings) = 0;
    // Sends the report bodies of one write, in order; false when one fails or
    // the whole takes longer than `timeoutMs`.
    virtual bool WriteReports(const std::vector<std::vector<std::uint8_t>>& bodies,
                              std::uint32_t timeoutMs) = 0;
    // Waits up to `timeoutMs` for one input report and copies its body (at most
    // Layout().InputLength bytes) into `body`: its length, 0 when none came,
    // -1 when the device failed.
    virtual int ReadReport(std::span<std::uint8_t> body, int timeoutMs) = 0;
    // How many input reports have reached the port since it was opened, where
    // the port knows before they are read (a simulated bridge); 0 elsewhere.
    virtual std::uint64_t CountArrivedReports() { return 0; }

private:
    ReportLayout m_layout;
};

// hidraw devices (Hid_Port.cpp).
bool InitHid();
std::vector<std::string> ListHidPaths();
std::unique_ptr<CBridgePort> OpenHidPort(const std::string& path);

// Simulated bridges (Sim_Bridge.cpp).
std::vector<std::string> ListSimPaths();
std::unique_ptr<CBridgePort> OpenSimPort(const std::string& path);

// Simulated bridges another process serves over a local socket (Socket_Bridge.cpp).
std::vector<std::string> ListSocketPaths();
std::unique_ptr<CBridgePort> OpenSocketPort(const std::string& path);
