// The library's C interface: the thread's last error, the device list, and the
// open handles with their background reception.
#include "CH9326.h"

#include "Bridge_Port.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr std::size_t kReceiveCapacity = 4096;
constexpr int kReceiveSliceMs = 20; // how soon the receiver notices a stop
constexpr std::uint32_t kDefaultWriteTimeoutMs = 1000;

thread_local std::uint32_t t_lastError = CH9326_ERROR_SUCCESS;

int Fail(std::uint32_t error) {
    t_lastError = error;
    return 0;
}

// One open device: its port, the write time-out and the background reception.
class CBridgeHandle {
public:
    explicit CBridgeHandle(std::unique_ptr<CBridgePort> port) : m_port(std::move(port)) {}
    ~CBridgeHandle() { StopReception(); }
    CBridgeHandle(const CBridgeHandle&) = delete;
    CBridgeHandle& operator=(const CBridgeHandle&) = delete;

    CBridgePort& Port() { return *m_port; }

    void SetWriteTimeout(std::uint32_t timeoutMs) { m_writeTimeoutMs = timeoutMs; }

    bool Write(std::span<const std::uint8_t> data) {
        return m_port->WriteReports(FrameReports(data, m_port->Layout().OutputLength), m_writeTimeoutMs);
    }

    // False only when the receiving thread cannot be started.
    bool StartReception() {
        std::lock_guard control(m_controlLock);
        if (m_receiver.joinable()) {
            return true;
        }
        {
            std::lock_guard lock(m_dataLock);
            m_received.clear();
            m_bReceiverEnded = false;
        }
        m_bStop = false;
        try {
            m_receiver = std::thread(&CBridgeHandle::Receive, this);
        } catch (const std::system_error&) {
            return false;
        }
        m_bReceiving = true;
        return true;
    }

    void StopReception() {
        std::lock_guard control(m_controlLock);
        if (!m_receiver.joinable()) {
            return;
        }
        m_bReceiving = false;
        m_bStop = true;
        m_receiver.join();
        std::lock_guard lock(m_dataLock);
        m_received.clear();
    }

    // Moves up to `length` kept bytes out; false while reception is not running.
    // Reports the port knows to have arrived are kept first.
    bool TakeReceived(std::uint8_t* buffer, std::uint32_t& length) {
        if (!m_bReceiving) {
            return false;
        }
        const std::uint64_t arrived = m_port->CountArrivedReports();
        std::unique_lock lock(m_dataLock);
        m_reportTaken.wait(lock, [&] { return m_nTaken >= arrived || m_bReceiverEnded; });
        const std::size_t n = std::min<std::size_t>(length, m_received.size());
        std::copy_n(m_received.begin(), n, buffer);
        m_received.erase(m_received.begin(), m_received.begin() + static_cast<std::ptrdiff_t>(n));
        length = static_cast<std::uint32_t>(n);
        return true;
    }

private:
    // Keeps the data of every input report until the store is full; a failing
    // device ends reception, and what arrived before stays readable.
    void Receive() {
        std::vector<std::uint8_t> body(m_port->Layout().InputLength);
        int n = 0;
        while (!m_bStop && n >= 0) {
            n = m_port->ReadReport(body, kReceiveSliceMs);
            if (n > 0) {
                Keep(ReportData({body.data(), static_cast<std::size_t>(n)}));
            }
        }
        std::lock_guard lock(m_dataLock);
        m_bReceiverEnded = true;
        m_reportTaken.notify_all();
    }

    // One report's data, as far as the store has room.
    void Keep(std::span<const std::uint8_t> data) {
        std::lock_guard lock(m_dataLock);
        const std::size_t room = kReceiveCapacity - m_received.size();
        m_received.insert(m_received.end(), data.begin(),
                          data.begin() + static_cast<std::ptrdiff_t>(std::min(room, data.size())));
        ++m_nTaken;
        m_reportTaken.notify_all();
    }

    std::unique_ptr<CBridgePort> m_port;
    std::atomic<std::uint32_t> m_writeTimeoutMs{kDefaultWriteTimeoutMs};
    std::mutex m_controlLock; // start and stop of the receiver
    std::mutex m_dataLock;    // m_received, m_nTaken, m_bReceiverEnded
    std::condition_variable m_reportTaken;
    std::thread m_receiver;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bReceiving{false};
    std::vector<std::uint8_t> m_received;
    std::uint64_t m_nTaken = 0; // reports the receiver has taken from the port
    bool m_bReceiverEnded = false;
};

// Handles are numbers 1, 2, 3 ... never reused, so a stale or foreign handle
// value finds nothing instead of a freed object.
std::mutex g_handlesLock;
std::map<std::uintptr_t, std::shared_ptr<CBridgeHandle>> g_handles;
std::uintptr_t g_nextHandle = 1;

std::shared_ptr<CBridgeHandle> FindHandle(CH9326_HANDLE handle) {
    std::lock_guard lock(g_handlesLock);
    const auto it = g_handles.find(reinterpret_cast<std::uintptr_t>(handle));
    return it != g_handles.end() ? it->second : nullptr;
}

CH9326_HANDLE AddHandle(std::unique_ptr<CBridgePort> port) {
    auto handle = std::make_shared<CBridgeHandle>(std::move(port));
    std::lock_guard lock(g_handlesLock);
    const std::uintptr_t id = g_nextHandle++;
    g_handles.emplace(id, std::move(handle));
    return reinterpret_cast<CH9326_HANDLE>(id);
}

bool EqualIgnoringCase(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

// The listed device that `path` names, opened; nullptr when there is none or it
// cannot be opened.
std::unique_ptr<CBridgePort> OpenListedPath(const char* path) {
    for (const std::string& listed : ListHidPaths()) {
        if (EqualIgnoringCase(listed, path)) {
            return OpenHidPort(listed);
        }
    }
    for (const std::string& listed : ListSimPaths()) {
        if (EqualIgnoringCase(listed, path)) {
            return OpenSimPort(listed);
        }
    }
    for (const std::string& listed : ListSocketPaths()) {
        if (EqualIgnoringCase(listed, path)) {
            return OpenSocketPort(listed);
        }
    }
    return nullptr;
}

} // namespace

void CH9326SetLastError(uint32_t error) {
    t_lastError = error;
}

uint32_t CH9326GetLastError(void) {
    return t_lastError;
}

int CH9326DllInt(void) {
    return InitHid() ? 1 : Fail(CH9326_ERROR_GEN_FAILURE);
}

void CH9326GetHidGuid(CH9326_GUID* guid) {
    if (guid != nullptr) {
        *guid = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
    }
}

int CH9326GetDevicePath(uint32_t index, char* path, uint32_t size) {
    std::vector<std::string> paths = ListHidPaths();
    for (const auto& more : {ListSimPaths(), ListSocketPaths()}) {
        paths.insert(paths.end(), more.begin(), more.end());
    }
    if (index >= paths.size()) {
        return Fail(CH9326_ERROR_NO_MORE_ITEMS);
    }
    const std::string& found = paths[index];
    if (path == nullptr || found.size() >= size) {
        return Fail(CH9326_ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(path, found.c_str(), found.size() + 1);
    return 1;
}

CH9326_HANDLE CH9326OpenDevicePath(const char* path, uint32_t mode) {
    if (path == nullptr || mode != CH9326_OPEN_READ_WRITE) {
        Fail(CH9326_ERROR_INVALID_PARAMETER);
        return CH9326_INVALID_HANDLE;
    }
    std::unique_ptr<CBridgePort> port = OpenListedPath(path);
    if (port == nullptr) {
        Fail(CH9326_ERROR_FILE_NOT_FOUND);
        return CH9326_INVALID_HANDLE;
    }
    return AddHandle(std::move(port));
}

int CH9326GetAttributes(CH9326_HANDLE handle, uint16_t* vendorId, uint16_t* productId, uint16_t* version) {
    const auto bridge = FindHandle(handle);
    if (bridge == nullptr) {
        return Fail(CH9326_ERROR_INVALID_HANDLE);
    }
    if (vendorId == nullptr || productId == nullptr || version == nullptr) {
        return Fail(CH9326_ERROR_INVALID_PARAMETER);
    }
    BridgeAttributes attributes;
    if (!bridge->Port().GetAttributes(attributes)) {
        return Fail(CH9326_ERROR_GEN_FAILURE);
    }
    *vendorId = attributes.VendorId;
    *productId = attributes.ProductId;
    *version = attributes.Version;
    return 1;
}

int CH9326SetRate(CH9326_HANDLE handle, uint8_t rate, uint8_t parity, uint8_t stopBits, uint8_t dataBits,
                  uint8_t interval) {
    const auto bridge = FindHandle(handle);
    if (bridge == nullptr) {
        return Fail(CH9326_ERROR_INVALID_HANDLE);
    }
    const auto inRange = [](uint8_t code, uint8_t last) { return code >= 1 && code <= last; };
    if (!inRange(rate, 13) || !inRange(parity, 4) || !inRange(stopBits, 2) || !inRange(dataBits, 4)) {
        return Fail(CH9326_ERROR_INVALID_PARAMETER);
    }
    if (!bridge->Port().ApplySerialSettings({rate, parity, stopBits, dataBits, interval})) {
        return Fail(CH9326_ERROR_GEN_FAILURE);
    }
    return 1;
}

int CH9326GetBufferLen(CH9326_HANDLE handle, uint16_t* readLength, uint16_t* writeLength) {
    const auto bridge = FindHandle(handle);
    if (bridge == nullptr) {
        return Fail(CH9326_ERROR_INVALID_HANDLE);
    }
    if (readLength == nullptr || writeLength == nullptr) {
        return Fail(CH9326_ERROR_INVALID_PARAMETER);
    }
    *readLength = static_cast<uint16_t>(bridge->Port().Layout().InputLength);
    *writeLength = static_cast<uint16_t>(bridge->Port().Layout().OutputLength);
    return 1;
}

int CH9326SetTimeOut(CH9326_HANDLE handle, uint32_t, uint32_t writeTimeoutMs) {
    const auto bridge = FindHandle(handle);
    if (bridge == nullptr) {
        return Fail(CH9326_ERROR_INVALID_HANDLE);
    }
    bridge->SetWriteTimeout(writeTimeoutMs);
    return 1;
}

int CH9326WriteData(CH9326_HANDLE handle, const void* data, uint32_t length, CH9326_EVENT event) {
    const auto bridge = FindHandle(handle);
    if (bridge == nullptr) {
        return Fail(CH9326_ERROR_INVALID_HANDLE);
    }
    if (data == nullptr && length > 0) {
        return Fail(CH9326_ERROR_INVALID_PARAMETER);
    }
    CH9326ResetEvent(event);
    const bool written = bridge->Write({static_cast<const std::uint8_t*>(data), length});
    CH9326SetEvent(event);
    return written ? 1 : Fail(CH9326_ERROR_GEN_FAILURE);
}

int CH9326InitThreadData(CH9326_HANDLE handle) {
    const auto bridge = FindHandle(handle);
    if (bridge == nullptr) {
        return Fail(CH9326_ERROR_INVALID_HANDLE);
    }
    return bridge->StartReception() ? 1 : Fail(CH9326_ERROR_GEN_FAILURE);
}

int CH9326ReadThreadData(CH9326_HANDLE handle, void* buffer, uint32_t* length) {
    const auto bridge = FindHandle(handle);
    if (bridge == nullptr) {
        return Fail(CH9326_ERROR_INVALID_HANDLE);
    }
    if (length == nullptr || (buffer == nullptr && *length > 0)) {
        return Fail(CH9326_ERROR_INVALID_PARAMETER);
    }
    return bridge->TakeReceived(static_cast<std::uint8_t*>(buffer), *length) ? 1
                                                                             : Fail(CH9326_ERROR_NOT_READY);
}

int CH9326StopThread(CH9326_HANDLE handle) {
    const auto bridge = FindHandle(handle);
    if (bridge == nullptr) {
        return Fail(CH9326_ERROR_INVALID_HANDLE);
    }
    bridge->StopReception();
    return 1;
}

int CH9326CloseDevice(CH9326_HANDLE handle) {
    std::shared_ptr<CBridgeHandle> closed;
    {
        std::lock_guard lock(g_handlesLock);
        const auto it = g_handles.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == g_handles.end()) {
            return Fail(CH9326_ERROR_INVALID_HANDLE);
        }
        closed = std::move(it->second);
        g_handles.erase(it);
    }
    closed->StopReception(); // also when another thread still holds the handle
    return 1;
}
