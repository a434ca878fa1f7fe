// The main window at venue scale: hundreds of found processors become cards
// without freezing the window, the device table stops at its limit, and a
// device stays cheap until its editor is shown.
#include "MainWindowFixture.h"
#include "ResidentSet.h"

#include "Device_Fields.h"
#include "platform/GdiPlus.h"

#include <thread>

using namespace platform;

namespace {

FoundDeviceRecord NetworkRecord(int index) {
    DeviceInfoBlock info{};
    info.DeviceId[0] = 0x5C;
    info.DeviceId[4] = static_cast<std::uint8_t>(index >> 8);
    info.DeviceId[5] = static_cast<std::uint8_t>(index);
    info.MachineType = 2;
    info.IpAddress[0] = 10;
    info.IpAddress[2] = static_cast<std::uint8_t>(index >> 8);
    info.IpAddress[3] = static_cast<std::uint8_t>(index);
    FoundDeviceRecord record{};
    record.SetNetworkAnswer(MakeDiscoveryAnswer(info));
    return record;
}

// A search list of the processors first to first + count - 1, handed over.
void FillList(SearchList& list, int first, int count) {
    for (int i = first; i < first + count; ++i) *list.Append() = NetworkRecord(i);
    list.HandOver();
}

int IndexOf(CDevice* device) {
    const DeviceInfoBlock info = ReadInfoBlock(*device->GetData());
    return info.DeviceId[4] << 8 | info.DeviceId[5];
}

// Notes how many devices the table held each time its timer fired.
class CTicker : public CWnd {
public:
    explicit CTicker(const CDeviceS& devices) : m_devices(devices) {
        Create("STATIC", "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
        SetTimer(1, 50);
    }
    ~CTicker() override { DestroyWindow(); }
    std::vector<int> m_seen;

protected:
    void OnTimer(UINT_PTR) override { m_seen.push_back(m_devices.GetSize()); }

private:
    const CDeviceS& m_devices;
};

class VenueScaleTest : public DevicesTest {};

// Real time here: the turn's budget is what keeps the window served.
TEST_F(VenueScaleTest, FiveHundredFoundDevicesComeOverManyTurnsInOrderWhileTimersKeepFiring) {
    ClockSetManual(false);
    Run([&](CVantorDlg& dlg) {
        CTicker ticker(dlg.Devices());
        SearchList list;
        FillList(list, 0, 500);
        dlg.AddFoundDevices(list);
        list.Clear();  // the transport's next cycle: the devices waiting are copies
        EXPECT_GT(dlg.Devices().GetSize(), 0);
        EXPECT_LT(dlg.Devices().GetSize(), 500);  // 500 cards take far longer than one turn's 20 ms
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (dlg.Devices().GetSize() < 500 && std::chrono::steady_clock::now() < end) {
            ProcessPendingEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(dlg.Devices().GetSize(), 500);
        EXPECT_EQ(dlg.PendingFoundCount(), 0u);
        for (int i = 0; i < 500; ++i) ASSERT_EQ(IndexOf(dlg.Devices().GetAt(i)), i);
        const bool firedMeanwhile = std::any_of(ticker.m_seen.begin(), ticker.m_seen.end(),
                                                [](int count) { return count > 0 && count < 500; });
        EXPECT_TRUE(firedMeanwhile) << "the 50 ms timer never fired while the cards were being made";
    });
}

// The manual clock stands still, so every hand-over completes within its turn.
TEST_F(VenueScaleTest, RepeatedAnswersMakeOneDeviceAndTheTableStopsAt1024WithOneLineToStandardError) {
    Run([&](CVantorDlg& dlg) {
        SearchList list;
        FillList(list, 0, 3);
        list.Clear();
        *list.Append() = NetworkRecord(1);
        *list.Append() = NetworkRecord(1);
        *list.Append() = NetworkRecord(0);
        list.HandOver();
        dlg.AddFoundDevices(list);
        EXPECT_EQ(dlg.Devices().GetSize(), 2);
        list.Clear();

        FillList(list, 0, 1030);
        testing::internal::CaptureStderr();
        dlg.AddFoundDevices(list);
        dlg.AddFoundDevice(NetworkRecord(2000));
        dlg.AddDemoDevice(2);
        const std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_EQ(dlg.Devices().GetSize(), CDeviceS::MAX_DEVICES);
        EXPECT_EQ(IndexOf(dlg.Devices().GetAt(1023)), 1023);
        EXPECT_EQ(errors, "Vantor: the device table is full (1024 devices); further processors are not added\n");

        // Room again after a removal: the next answer is taken.
        dlg.SendMessage(WM_DEVICE_REMOVE, reinterpret_cast<WPARAM>(dlg.Devices().GetAt(0)));
        list.Clear();
        FillList(list, 1025, 1);
        dlg.AddFoundDevices(list);
        EXPECT_EQ(IndexOf(dlg.Devices().GetAt(1023)), 1025);
    });
}

TEST_F(VenueScaleTest, TwoHundredDevicesStayWithinTheirMemoryBeforeAndAfterTheirEditorsShow) {
    if (!kMeasuresMemory) GTEST_SKIP() << "the resident set is the sanitizer's";
    constexpr int kCount = 200;
    constexpr long kCardBudgetKb = 200;
    constexpr long kShownBudgetKb = 2048;
    Run([&](CVantorDlg& dlg) {
        // What the first device loads once (fonts, resources, images of the editor).
        dlg.AddDemoDevice(2);
        dlg.SendMessage(WM_DEVICE_SELECT, reinterpret_cast<WPARAM>(dlg.Devices().GetAt(0)));
        ProcessPendingEvents();
        const long before = ResidentKb();
        for (int i = 0; i < kCount; ++i) dlg.AddDemoDevice(2);
        ProcessPendingEvents();
        const long cards = ResidentKb();
        EXPECT_LE(cards - before, kCount * kCardBudgetKb) << (cards - before) / kCount << " KB per device";
        for (int i = 1; i <= kCount; ++i) {
            dlg.SendMessage(WM_DEVICE_SELECT, reinterpret_cast<WPARAM>(dlg.Devices().GetAt(i)));
            ProcessPendingEvents();
        }
        const long shown = ResidentKb();
        EXPECT_LE(shown - before, kCount * kShownBudgetKb) << (shown - before) / kCount << " KB per device";
    });
}

}  // namespace
