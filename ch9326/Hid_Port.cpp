// Real bridges over hidapi's hidraw backend.
#include "Bridge_Port.h"

#include <hidapi.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>

namespace {

// hidapi keeps process-wide state (its initialisation, its last global error,
// which hid_init frees) that its enumeration and opening touch unguarded, so
// two threads listing or opening devices at once corrupt it. Every call of this
// library into hidapi holds this one lock, save the background read of an open
// device: that touches only its own device, under the device's lock, and
// holding the library-wide lock for its time-out would hold up every other
// bridge and the enumeration.
std::mutex g_hidapiLock;

// hidapi 0.13 has no call for the report descriptor; the hidraw driver shows it
// in sysfs beside the device node ("/dev/hidraw3" -> hidraw3). An unreadable
// descriptor leaves the default report sizes.
std::vector<std::uint8_t> ReadReportDescriptor(const std::string& path) {
    const std::string node = path.substr(path.rfind('/') + 1);
    std::ifstream file("/sys/class/hidraw/" + node + "/device/report_descriptor", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// hidapi calls on one device are serialised: the background reception reads
// while the caller's thread writes. The device's lock is taken before the
// library-wide one.
class CHidPort : public CBridgePort {
public:
    CHidPort(hid_device* device, const ReportLayout& layout) : CBridgePort(layout), m_device(device) {}
    ~CHidPort() override {
        std::scoped_lock lock(m_lock, g_hidapiLock);
        hid_close(m_device);
    }

    bool GetAttributes(BridgeAttributes& attributes) override {
        std::scoped_lock lock(m_lock, g_hidapiLock);
        const hid_device_info* info = hid_get_device_info(m_device);
        if (info == nullptr) {
            return false;
        }
        attributes = {info->vendor_id, info->product_id, info->release_number};
        return true;
    }

    // The five codes go out in the feature report the descriptor declares.
    bool ApplySerialSettings(const SerialSettings& s) override {
        const std::uint8_t codes[] = {s.Rate, s.Parity, s.StopBits, s.DataBits, s.Interval};
        const std::vector<std::uint8_t> report = FeatureReport(codes, Layout());
        std::scoped_lock lock(m_lock, g_hidapiLock);
        return hid_send_feature_report(m_device, report.data(), report.size()) == static_cast<int>(report.size());
    }

    bool WriteReports(const std::vector<std::vector<std::uint8_t>>& bodies,
                      std::uint32_t timeoutMs) override {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (i > 0 && std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::vector<std::uint8_t> report{Layout().OutputId};
            report.insert(report.end(), bodies[i].begin(), bodies[i].end());
            std::scoped_lock lock(m_lock, g_hidapiLock);
            if (hid_write(m_device, report.data(), report.size()) != static_cast<int>(report.size())) {
                return false;
            }
        }
        return true;
    }

    int ReadReport(std::span<std::uint8_t> body, int timeoutMs) override {
        const std::size_t idBytes = Layout().InputId != 0 ? 1 : 0;
        std::vector<std::uint8_t> report(idBytes + Layout().InputLength);
        int n = 0;
        {
            std::lock_guard lock(m_lock);
            n = hid_read_timeout(m_device, report.data(), report.size(), timeoutMs);
        }
        if (n <= 0 || static_cast<std::size_t>(n) <= idBytes) {
            return n < 0 ? -1 : 0;
        }
        if (idBytes == 1 && report[0] != Layout().InputId) {
            return 0; // another report of the device, not the bridge's data
        }
        const std::size_t length = std::min(static_cast<std::size_t>(n) - idBytes, body.size());
        std::copy_n(report.begin() + static_cast<std::ptrdiff_t>(idBytes), length, body.begin());
        return static_cast<int>(length);
    }

private:
    hid_device* m_device;
    std::mutex m_lock;
};

} // namespace

// One entry per device node, whatever number of top-level collections it has,
// in natural order (hidraw2 before hidraw10).
bool InitHid() {
    std::lock_guard lock(g_hidapiLock);
    return hid_init() == 0;
}

std::vector<std::string> ListHidPaths() {
    std::vector<std::string> paths;
    {
        std::lock_guard lock(g_hidapiLock);
        hid_device_info* devices = hid_enumerate(0, 0);
        for (const hid_device_info* d = devices; d != nullptr; d = d->next) {
            paths.emplace_back(d->path);
        }
        hid_free_enumeration(devices);
    }
    std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

std::unique_ptr<CBridgePort> OpenHidPort(const std::string& path) {
    hid_device* device = nullptr;
    {
        std::lock_guard lock(g_hidapiLock);
        device = hid_open_path(path.c_str());
    }
    if (device == nullptr) {
        return nullptr;
    }
    return std::make_unique<CHidPort>(device, ParseReportDescriptor(ReadReportDescriptor(path)));
}
