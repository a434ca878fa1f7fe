/*
 * Implements the three CLink_Port transports. Each Open builds the port, then returns nullptr if
 * the address, the device or its setup fails. Each Send first drops what is already waiting, so a
 * stale reply is not taken for the new request's. CUdp_Port::Receive returns one datagram from the
 * processor's endpoint. The serial and USB ports return whatever bytes have come, at most
 * kReceiveChunk at a time, and framing is left to the client's reader.
 */
#include "Link_Ports.h"

#include "Processor_Frame.h"

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The ids Open requires the USB device to report; any other device is refused.
constexpr std::uint16_t kBridgeVendor = 0x1A86;
constexpr std::uint16_t kBridgeProduct = 0xE010;
// How long USB Receive sleeps between looks at the library's received data.
constexpr int kBridgePollMs = 2;
// The most bytes one serial or USB Receive returns.
constexpr std::size_t kReceiveChunk = 1024;

// One decimal part of a dotted address: 1 to 3 digits, no leading zero, at most 255.
std::optional<BYTE> ParsePart(const std::string& part) {
    // Empty parts, parts over three digits and leading zeros such as "01" fail; "0" alone passes.
    if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0')) return std::nullopt;
    int value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Three digits reach 999, so the range is checked last: "256" fails, "255" gives 255.
    return value <= 255 ? std::optional<BYTE>(static_cast<BYTE>(value)) : std::nullopt;
}

bool IsUnicast(const std::array<BYTE, 4>& a) {
    const bool unspecified = a == std::array<BYTE, 4>{0, 0, 0, 0};
    const bool broadcast = a == std::array<BYTE, 4>{255, 255, 255, 255};
    // A first byte from 224 to 239 is the multicast block.
    const bool multicast = a[0] >= 224 && a[0] <= 239;
    return !unspecified && !broadcast && !multicast;
}

}  // namespace

std::optional<platform::Ipv4Endpoint> CUdp_Port::ParseAddress(const std::string& text) {
    platform::Ipv4Endpoint endpoint;
    endpoint.port = kProcessorPort;
    std::size_t start = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t end = i < 3 ? text.find('.', start) : text.size();
        if (end == std::string::npos) return std::nullopt;
        const auto part = ParsePart(text.substr(start, end - start));
        if (!part) return std::nullopt;
        endpoint.address[i] = *part;
        start = end + 1;
    }
    return IsUnicast(endpoint.address) ? std::optional(endpoint) : std::nullopt;
}

std::unique_ptr<CUdp_Port> CUdp_Port::Open(const std::string& address) {
    const auto processor = ParseAddress(address);
    if (!processor) return nullptr;
    auto port = std::unique_ptr<CUdp_Port>(new CUdp_Port);
    port->m_processor = *processor;
    // The port is handed out only once its socket opens; otherwise the unique_ptr frees it.
    return port->m_socket.Open() ? std::move(port) : nullptr;
}

bool CUdp_Port::Send(std::span<const std::uint8_t> bytes) {
    std::uint8_t stale[kMaxFrameSize];
    // Reads and discards datagrams until ReceiveFrom returns a negative result.
    while (m_socket.ReceiveFrom(stale, sizeof stale, nullptr) >= 0) {
    }
    // Succeeds only when the whole frame goes out as one datagram.
    return m_socket.SendTo(bytes.data(), bytes.size(), m_processor) == static_cast<int>(bytes.size());
}

std::vector<std::uint8_t> CUdp_Port::Receive(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // One byte more than a frame: a longer datagram shows as such and is no frame.
    std::vector<std::uint8_t> datagram(kMaxFrameSize + 1);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
        // Returns empty when time is up or WaitReadable gives anything but 1.
        if (left <= 0 || m_socket.WaitReadable(static_cast<long>(left)) != 1) return {};
        platform::Ipv4Endpoint sender;
        const int n = m_socket.ReceiveFrom(datagram.data(), datagram.size(), &sender);
        // Failed reads and datagrams from another endpoint are skipped, and the wait goes on with
        // the time left. A datagram filling all kMaxFrameSize + 1 bytes is still returned, and its
        // decode then fails.
        if (n >= 0 && n <= static_cast<int>(datagram.size()) && sender == m_processor) {
            datagram.resize(static_cast<std::size_t>(n));
            return datagram;
        }
    }
}

std::unique_ptr<CSerial_Port> CSerial_Port::Open(const std::string& path) {
    auto port = std::unique_ptr<CSerial_Port>(new CSerial_Port);
    return port->m_port.Open(path) ? std::move(port) : nullptr;
}

bool CSerial_Port::Send(std::span<const std::uint8_t> bytes) {
    m_port.Purge();
    return m_port.Write(bytes.data(), bytes.size());
}

std::vector<std::uint8_t> CSerial_Port::Receive(int timeoutMs) {
    std::vector<std::uint8_t> bytes(kReceiveChunk);
    const int n = m_port.Read(bytes.data(), bytes.size(), timeoutMs);
    // A zero or negative read count gives an empty vector, meaning nothing came.
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
}

std::unique_ptr<CUsb_Port> CUsb_Port::Open(const std::string& path) {
    const CH9326_HANDLE handle = CH9326OpenDevicePath(path.c_str(), CH9326_OPEN_READ_WRITE);
    if (handle == CH9326_INVALID_HANDLE) return nullptr;
    // The port owns the handle from here, so its destructor closes it even when a later check
    // fails.
    auto port = std::unique_ptr<CUsb_Port>(new CUsb_Port(handle));
    std::uint16_t vendor = 0, product = 0, version = 0;
    // The checks are chained with &&, so the first that fails skips the rest: ids, then rate,
    // time-outs, then the library's receive thread.
    const bool ready = CH9326GetAttributes(handle, &vendor, &product, &version) && vendor == kBridgeVendor &&
                       product == kBridgeProduct && CH9326SetRate(handle, 13, 4, 1, 4, 48) &&
                       CH9326SetTimeOut(handle, 1000, 1000) && CH9326InitThreadData(handle);
    return ready ? std::move(port) : nullptr;
}

CUsb_Port::~CUsb_Port() {
    // The receive thread is stopped before its handle is closed.
    CH9326StopThread(m_handle);
    CH9326CloseDevice(m_handle);
}

bool CUsb_Port::Send(std::span<const std::uint8_t> bytes) {
    std::uint8_t stale[256];
    std::uint32_t length = sizeof stale;
    while (CH9326ReadThreadData(m_handle, stale, &length) && length > 0) length = sizeof stale;
    CH9326_EVENT done = CH9326CreateEvent(1);
    const int sent = CH9326WriteData(m_handle, bytes.data(), static_cast<std::uint32_t>(bytes.size()), done);
    if (done) CH9326CloseEvent(done);
    // A zero from the write means failure.
    return sent != 0;
}

// The library receives in the background; this takes what has come, looking
// again every few milliseconds until something has or the time is up.
std::vector<std::uint8_t> CUsb_Port::Receive(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<std::uint8_t> bytes(kReceiveChunk);
    for (;;) {
        std::uint32_t length = static_cast<std::uint32_t>(bytes.size());
        // A failed read returns empty, the same as nothing having come.
        if (!CH9326ReadThreadData(m_handle, bytes.data(), &length)) return {};
        // Returns as soon as any bytes have come, or at the deadline with none; a time-out of 0
        // still reads once.
        if (length > 0 || Clock::now() >= deadline) {
            bytes.resize(length);
            return bytes;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kBridgePollMs));
    }
}
