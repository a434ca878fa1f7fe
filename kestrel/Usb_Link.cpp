#include "Usb_Link.h"

#include "Link_Frames.h"

#include <string>

namespace {

// The path in UsbPath, or empty when its length or bytes make no path.
std::string UsbPathOf(const DeviceData& data) {
    if (data.UsbPathLength == 0 || data.UsbPathLength > sizeof data.UsbPath) return {};
    const std::string path(reinterpret_cast<const char*>(data.UsbPath), data.UsbPathLength);
    return path.find('\0') == std::string::npos ? path : std::string();
}

}  // namespace

// The editor core's port talks to the bridge.
bool CUsb_Link::Open(const DeviceData& data) {
    const std::string path = UsbPathOf(data);
    if (path.empty()) return false;
    m_port = CUsb_Port::Open(path);
    return m_port != nullptr;
}

bool CUsb_Link::Send(std::span<const std::uint8_t> frame) { return m_port->Send(frame); }

std::vector<std::uint8_t> CUsb_Link::Receive(int timeoutMs) { return ReceiveAnswerBytes(*m_port, timeoutMs); }
