// Simulated bridges: an installed description per bridge, a port per open handle.
#include "Bridge_Port.h"
#include "CH9326Sim.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>

namespace {

constexpr std::string_view kSimPrefix = "sim:";
constexpr std::size_t kReplyCapacity = 1024;

// Vendor-defined collection with one 32-byte input and one 32-byte output
// report, not numbered: parsed like a real device's descriptor.
constexpr std::uint8_t kSimDescriptor[] = {
    0x06, 0x00, 0xFF, // usage page (vendor defined)
    0x09, 0x01,       // usage
    0xA1, 0x01,       // collection (application)
    0x15, 0x00,       //   logical minimum 0
    0x26, 0xFF, 0x00, //   logical maximum 255
    0x75, 0x08,       //   report size 8
    0x95, 0x20,       //   report count 32
    0x09, 0x02,       //   usage
    0x81, 0x02,       //   input (data, variable, absolute)
    0x09, 0x03,       //   usage
    0x91, 0x02,       //   output (data, variable, absolute)
    0xC0,             // end collection
};

struct InstalledBridge {
    CH9326SimBridge Bridge;
    std::string Name;
};

std::mutex g_lock;
std::vector<InstalledBridge> g_bridges;

class CSimPort : public CBridgePort {
public:
    explicit CSimPort(const CH9326SimBridge& bridge)
        : CBridgePort(ParseReportDescriptor(kSimDescriptor)), m_bridge(bridge) {}

    bool GetAttributes(BridgeAttributes& attributes) override {
        attributes = {m_bridge.VendorId, m_bridge.ProductId, m_bridge.Version};
        return true;
    }

    bool ApplySerialSettings(const SerialSettings&) override { return !m_bridge.FailSetRate; }

    // The reports of one write reach the serial side back to back: one burst.
    bool WriteReports(const std::vector<std::vector<std::uint8_t>>& bodies, std::uint32_t) override {
        if (m_bridge.FailWrite) {
            return false;
        }
        std::vector<std::uint8_t> burst;
        for (const auto& body : bodies) {
            const auto data = ReportData(body);
            burst.insert(burst.end(), data.begin(), data.end());
        }
        Answer(burst);
        return true;
    }

    int ReadReport(std::span<std::uint8_t> body, int timeoutMs) override {
        std::unique_lock lock(m_lock);
        if (!m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [this] { return !m_reports.empty(); })) {
            return 0;
        }
        const std::vector<std::uint8_t> report = std::move(m_reports.front());
        m_reports.pop_front();
        const std::size_t length = std::min(report.size(), body.size());
        std::copy_n(report.begin(), length, body.begin());
        return static_cast<int>(length);
    }

    // The answer is whole when the write that asked for it returns.
    std::uint64_t CountArrivedReports() override {
        std::lock_guard lock(m_lock);
        return m_nArrived;
    }

private:
    void Answer(const std::vector<std::uint8_t>& burst) {
        if (m_bridge.Responder == nullptr) {
            return;
        }
        std::vector<std::uint8_t> reply(kReplyCapacity);
        const std::size_t length =
            std::min(kReplyCapacity, m_bridge.Responder(m_bridge.Context, burst.data(), burst.size(),
                                                        reply.data(), reply.size()));
        auto reports = FrameReports({reply.data(), length}, Layout().InputLength);
        std::lock_guard lock(m_lock);
        m_nArrived += reports.size();
        for (auto& report : reports) {
            m_reports.push_back(std::move(report));
        }
        m_arrived.notify_all();
    }

    const CH9326SimBridge m_bridge;
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::deque<std::vector<std::uint8_t>> m_reports;
    std::uint64_t m_nArrived = 0;
};

} // namespace

std::vector<std::string> ListSimPaths() {
    std::lock_guard lock(g_lock);
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < g_bridges.size(); ++i) {
        const std::string& name = g_bridges[i].Name;
        paths.push_back(std::string(kSimPrefix) + std::to_string(i) + (name.empty() ? "" : "/" + name));
    }
    return paths;
}

// `path` is one ListSimPaths gave.
std::unique_ptr<CBridgePort> OpenSimPort(const std::string& path) {
    std::size_t index = 0;
    std::from_chars(path.data() + kSimPrefix.size(), path.data() + path.size(), index);
    std::lock_guard lock(g_lock);
    if (index >= g_bridges.size() || g_bridges[index].Bridge.FailOpen) {
        return nullptr;
    }
    return std::make_unique<CSimPort>(g_bridges[index].Bridge);
}

uint32_t CH9326SimInstall(const CH9326SimBridge* bridge) {
    std::lock_guard lock(g_lock);
    g_bridges.push_back({*bridge, bridge->Name ? bridge->Name : ""});
    g_bridges.back().Bridge.Name = nullptr; // the copy above is what counts
    return static_cast<uint32_t>(g_bridges.size() - 1);
}

void CH9326SimRemoveAll(void) {
    std::lock_guard lock(g_lock);
    g_bridges.clear();
}
