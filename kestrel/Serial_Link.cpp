/*
 * Opens a serial transport on the port path held in the device data, after checking that the path
 * stays inside /dev. Send and Receive hand frames straight to the open port, so Open must succeed
 * before either is called.
 */
#include "Serial_Link.h"

#include "DataConver_Text.h"
#include "Link_Frames.h"

#include <algorithm>

namespace {

// The width of DeviceData's fixed SerialPort field.
constexpr int kSerialPortWidth = 20;

}  // namespace

bool CSerial_Link::IsPortPath(const std::string& path) {
    const std::string prefix = "/dev/";
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return false;
    std::size_t start = prefix.size();
    // Checks each slash-separated part. E.g. "/dev/ttyUSB0" passes; "/dev/../x", "/dev/a//b" and
    // "/dev/tty/" (its last part is empty) fail.
    while (start <= path.size()) {
        // With no further slash, end becomes the size and start moves past it, ending the loop.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    // An embedded NUL would cut the path short when the port is opened.
    return path.find('\0') == std::string::npos;
}

// The editor core's port talks to the line.
bool CSerial_Link::Open(const DeviceData& data) {
    const std::string path = Get_Fixed_String(data.SerialPort, kSerialPortWidth);
    if (!IsPortPath(path)) return false;
    m_port = CSerial_Port::Open(path);
    return m_port != nullptr;
}

bool CSerial_Link::Send(std::span<const std::uint8_t> frame) { return m_port->Send(frame); }

std::vector<std::uint8_t> CSerial_Link::Receive(int timeoutMs) { return ReceiveAnswerBytes(*m_port, timeoutMs); }
