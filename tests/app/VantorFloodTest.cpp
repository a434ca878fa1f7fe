// The main window under a flood of datagrams: 10,000 a second for 5 seconds from
// many source ports, mixing answers of processors never heard before, answers
// heard already and junk of every other length. The device table fills to its
// limit with the real answers only, memory stays bounded, the window's timers
// keep firing throughout, and the window still takes input afterwards.
#include "MainWindowFixture.h"
#include "Heartbeat.h"
#include "PumpUntil.h"
#include "ResidentSet.h"

#include "Device_Fields.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>

using namespace platform;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr int kPerMillisecond = 10;
constexpr int kMilliseconds = 5000;
constexpr int kSenders = 32;
constexpr std::uint8_t kMarker[2] = {0x5C, 0xF1};

// Answer k: its id and its address both carry k, so a record that mixed the
// bytes of two datagrams shows.
std::vector<std::uint8_t> Answer(int k) {
    DeviceInfoBlock info{};
    info.DeviceId[0] = kMarker[0];
    info.DeviceId[1] = kMarker[1];
    info.MachineType = 2;
    for (int b = 0; b < 3; ++b) {
        const auto byte = static_cast<std::uint8_t>(k >> (8 * (2 - b)));
        info.DeviceId[3 + b] = byte;
        info.IpAddress[1 + b] = byte;
    }
    info.IpAddress[0] = 10;
    info.SetNameText("Flood " + std::to_string(k));
    const DiscoveryAnswer answer = MakeDiscoveryAnswer(info);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&answer);
    return {bytes, bytes + sizeof answer};
}

// Datagram n of the flood: every fourth a processor never heard before, every
// fourth one heard already, the rest random bytes of every length up to 1500
// but 73 (any 73 bytes are an answer).
std::vector<std::uint8_t> FloodDatagram(int n, std::mt19937& random) {
    switch (n % 4) {
    case 0: return Answer(n / 4);
    case 1: return Answer(n / 4 / 2);
    default: {
        std::size_t length = static_cast<std::size_t>(n / 2 % 1501);
        if (length == sizeof(DiscoveryAnswer)) ++length;
        std::vector<std::uint8_t> junk(length);
        for (std::uint8_t& byte : junk) byte = static_cast<std::uint8_t>(random());
        return junk;
    }
    }
}

// Sends the flood on a thread of its own, from kSenders sockets in turn, paced
// by real time; a sender that falls behind catches up without exceeding the count.
class CFlood {
public:
    explicit CFlood(const Ipv4Endpoint& target) {
        for (int i = 0; i < kSenders; ++i) m_senders.push_back(std::make_unique<LoopbackPeer>());
        m_thread = std::thread([this, target] { Run(target); });
    }
    ~CFlood() { m_thread.join(); }
    bool Done() const { return m_bDone; }
    int Sent() const { return m_nSent; }

private:
    void Run(const Ipv4Endpoint& target) {
        std::mt19937 random(16);
        const auto start = SteadyClock::now();
        int n = 0;
        for (int ms = 0; ms < kMilliseconds; ++ms) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(ms));
            for (int i = 0; i < kPerMillisecond; ++i, ++n) {
                const std::vector<std::uint8_t> datagram = FloodDatagram(n, random);
                m_senders[static_cast<std::size_t>(n % kSenders)]->SendTo(target, datagram.data(), datagram.size());
            }
        }
        m_nSent = n;
        m_bDone = true;
    }

    std::vector<std::unique_ptr<LoopbackPeer>> m_senders;
    std::atomic<bool> m_bDone{false};
    std::atomic<int> m_nSent{0};
    std::thread m_thread;
};

// Well under a second, and under the flood's whole length where ThreadSanitizer
// makes the window thread's work several times slower.
#if defined(__SANITIZE_THREAD__)
constexpr auto kLongestGap = std::chrono::seconds(3);
#else
constexpr auto kLongestGap = std::chrono::milliseconds(900);
#endif

// A card's budget in the venue test, for every device the table can hold, and
// room for the flood's own records; a processor costing megabytes would show.
constexpr long kMemoryBoundKb = CDeviceS::MAX_DEVICES * 200L + 64 * 1024L;

using VantorFloodTest = MainWindowTest;

TEST_F(VantorFloodTest, TenThousandDatagramsASecondFillTheTableWithRealAnswersWhileTheWindowStaysServed) {
    Run([&](CVantorDlg& dlg) {
        // The first probe tells where the window listens.
        const std::optional<Datagram> probe = processor.Receive(5000);
        ASSERT_TRUE(probe);
        const long before = ResidentKb();
        CHeartbeat watch(50);
        {
            CFlood flood(probe->sender);
            ASSERT_TRUE(PumpUntil([&] { return flood.Done(); }, std::chrono::seconds(60)));
            EXPECT_EQ(flood.Sent(), kPerMillisecond * kMilliseconds);
        }
        // The queue drains within a few ticks; then the cards come, some per turn.
        ASSERT_TRUE(PumpUntil([&] { return dlg.Devices().GetSize() == CDeviceS::MAX_DEVICES; },
                              std::chrono::minutes(3)));
        ASSERT_TRUE(PumpUntil([&] { return dlg.PendingFoundCount() == 0; }));
        EXPECT_LT(watch.LongestGap(), kLongestGap);

        for (int i = 0; i < dlg.Devices().GetSize(); ++i) {
            const DeviceInfoBlock info = ReadInfoBlock(*dlg.Devices().GetAt(i)->GetData());
            ASSERT_EQ(info.DeviceId[0], kMarker[0]) << "device " << i << " came from junk";
            ASSERT_EQ(info.DeviceId[1], kMarker[1]) << "device " << i << " came from junk";
            for (int b = 0; b < 3; ++b) ASSERT_EQ(info.IpAddress[1 + b], info.DeviceId[3 + b]) << "device " << i;
        }
        if (kMeasuresMemory) {
            const long grown = ResidentKb() - before;
            EXPECT_LE(grown, kMemoryBoundKb) << grown << " KB";
        }

        // Input still works: a press on a card's name selects its device.
        CDevice* device = dlg.Devices().GetAt(0);
        CWnd* name = device->GetCard().GetDlgItem(IDC_CARD_NAME);
        CRect r;
        name->GetClientRect(&r);
        input::Click(name, r.CenterPoint());
        ProcessPendingEvents();
        EXPECT_EQ(dlg.SelectedDevice(), device);
    });
}

}  // namespace
