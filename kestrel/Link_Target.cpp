#include "Link_Target.h"

#include "DataConver_Text.h"
#include "core/Link_Ports.h"
#include "core/Responder_Port.h"

#include <algorithm>

namespace {

enum Transport { TransportBuiltIn = 0, TransportSerial = 1, TransportUsb = 2, TransportNetwork = 3 };

constexpr int kSerialPortWidth = 20;

// The path in UsbPath, or empty when its length or bytes make no path.
std::string UsbPathOf(const DeviceData& data) {
    if (data.UsbPathLength == 0 || data.UsbPathLength > sizeof data.UsbPath) return {};
    const std::string path(reinterpret_cast<const char*>(data.UsbPath), data.UsbPathLength);
    return path.find('\0') == std::string::npos ? path : std::string();
}

}  // namespace

bool IsPortPath(const std::string& path) {
    const std::string prefix = "/dev/";
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return false;
    std::size_t start = prefix.size();
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return path.find('\0') == std::string::npos;
}

std::optional<CEditor_Link::Target> LinkTargetOf(const DeviceData& data, const std::string& address,
                                                ProcessorState& builtIn, std::recursive_mutex* portLock) {
    CEditor_Link::Target target;
    std::copy_n(data.Info + kInfoDeviceIdOffset, kInfoDeviceIdSize, target.Id.begin());
    switch (data.Transport) {
    case TransportBuiltIn:
        target.Open = [&builtIn] { return std::make_unique<CResponder_Port>(builtIn); };
        return target;
    case TransportSerial: {
        const std::string path = Get_Fixed_String(data.SerialPort, kSerialPortWidth);
        if (!IsPortPath(path)) return std::nullopt;
        target.Open = [path]() -> std::unique_ptr<CLink_Port> { return CSerial_Port::Open(path); };
        target.PortLock = portLock;
        return target;
    }
    case TransportUsb: {
        const std::string path = UsbPathOf(data);
        if (path.empty()) return std::nullopt;
        target.Open = [path]() -> std::unique_ptr<CLink_Port> { return CUsb_Port::Open(path); };
        target.PortLock = portLock;
        return target;
    }
    case TransportNetwork:
        if (!CUdp_Port::ParseAddress(address)) return std::nullopt;
        target.Open = [address]() -> std::unique_ptr<CLink_Port> { return CUdp_Port::Open(address); };
        return target;
    default: return std::nullopt;
    }
}
