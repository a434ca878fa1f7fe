#include "Serial_Link.h"

#include "DataConver_Text.h"
#include "Link_Frames.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr int kSerialPortWidth = 20;

}  // namespace

bool CSerial_Link::IsPortPath(const std::string& path) {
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

bool CSerial_Link::Open(const DeviceData& data) {
    const std::string path = Get_Fixed_String(data.SerialPort, kSerialPortWidth);
    return IsPortPath(path) && m_port.Open(path);
}

bool CSerial_Link::Send(std::span<const std::uint8_t> frame) {
    m_port.Purge();
    return m_port.Write(frame.data(), frame.size());
}

std::vector<std::uint8_t> CSerial_Link::Receive(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<std::uint8_t> unit(kAnswerSize);
    std::size_t received = 0;
    while (received < kAnswerSize) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        const int n = m_port.Read(unit.data() + received, kAnswerSize - received, static_cast<int>(left));
        if (n < 0) break;
        received += static_cast<std::size_t>(n);
    }
    unit.resize(received);
    return unit;
}
