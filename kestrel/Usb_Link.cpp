#include "Usb_Link.h"

#include "Link_Frames.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

constexpr std::uint16_t kBridgeVendor = 0x1A86;
constexpr std::uint16_t kBridgeProduct = 0xE010;
constexpr int kPollMs = 5;

// The path in UsbPath, or empty when its length or bytes make no path.
std::string UsbPathOf(const DeviceData& data) {
    if (data.UsbPathLength == 0 || data.UsbPathLength > sizeof data.UsbPath) return {};
    const std::string path(reinterpret_cast<const char*>(data.UsbPath), data.UsbPathLength);
    return path.find('\0') == std::string::npos ? path : std::string();
}

}  // namespace

CUsb_Link::~CUsb_Link() { Close(); }

bool CUsb_Link::Open(const DeviceData& data) {
    const std::string path = UsbPathOf(data);
    if (path.empty()) return false;
    m_handle = CH9326OpenDevicePath(path.c_str(), CH9326_OPEN_READ_WRITE);
    if (m_handle == CH9326_INVALID_HANDLE) return false;
    if (!Prepare()) {
        Close();
        return false;
    }
    return true;
}

// The bridge's ids, 115200 baud 8N1 on its serial side, and reception running.
bool CUsb_Link::Prepare() {
    std::uint16_t vendor = 0, product = 0, version = 0;
    return CH9326GetAttributes(m_handle, &vendor, &product, &version) && vendor == kBridgeVendor &&
           product == kBridgeProduct && CH9326SetRate(m_handle, 13, 4, 1, 4, 48) &&
           CH9326SetTimeOut(m_handle, 1000, 1000) && CH9326InitThreadData(m_handle);
}

void CUsb_Link::Close() {
    if (m_handle == CH9326_INVALID_HANDLE) return;
    CH9326StopThread(m_handle);
    CH9326CloseDevice(m_handle);
    m_handle = CH9326_INVALID_HANDLE;
}

bool CUsb_Link::Send(std::span<const std::uint8_t> frame) {
    std::uint8_t stale[256];
    std::uint32_t length = sizeof stale;
    while (CH9326ReadThreadData(m_handle, stale, &length) && length > 0) length = sizeof stale;
    CH9326_EVENT done = CH9326CreateEvent(1);
    const int sent = CH9326WriteData(m_handle, frame.data(), static_cast<std::uint32_t>(frame.size()), done);
    if (done) CH9326CloseEvent(done);
    return sent != 0;
}

std::vector<std::uint8_t> CUsb_Link::Receive(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<std::uint8_t> unit(kAnswerSize);
    std::uint32_t received = 0;
    while (received < kAnswerSize) {
        std::uint32_t length = static_cast<std::uint32_t>(kAnswerSize) - received;
        if (!CH9326ReadThreadData(m_handle, unit.data() + received, &length)) break;
        received += length;
        if (received < kAnswerSize && Clock::now() >= deadline) break;
        if (length == 0) std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    unit.resize(received);
    return unit;
}
