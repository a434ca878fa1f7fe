// A bound card: its connect holds the port lock of its device's transport, so that
// the discovery worker of that transport never uses the port at the same time; it
// shows the processor's texts; the Online byte its editor writes is what the USB
// worker reads.
#include "ControlMessages.h"
#include "Device.h"
#include "DeviceS.h"
#include "Device_Fields.h"
#include "FoundDevice.h"
#include "Main_Window.h"
#include "Manage_More.h"
#include "platform/App.h"
#include "platform/GdiPlus.h"
#include "platform/Input.h"
#include "vantor/VantorResources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

using namespace platform;
using namespace std::chrono_literals;

namespace {

class CardLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        RegisterResources(&VantorResources());
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr);
        main.Create("CardLinkTestMain", "", WS_POPUP, CRect(0, 0, 400, 600), nullptr, 0);
        area.Create(&main, CRect(4, 4, 195, 596));
        area.AddCard(&device.GetCard(), IDD_DEVICE_CARD, 4, 4);
        device.Bind(CPoint(200, 40));
        device.GetCard().SetPortLocks({&serial, &usb});
    }
    void TearDown() override {
        main.DestroyWindow();
        Gdiplus::GdiplusShutdown(gdiplus);
        UnregisterResources(&VantorResources());
    }

    // Another thread holds both locks for a while; answers whether the link attempt
    // returned only after they were released.
    bool LinkWaitsForTheLocks() {
        std::atomic<bool> held{false}, released{false};
        std::thread holder([&] {
            std::scoped_lock both(serial, usb);
            held = true;
            std::this_thread::sleep_for(300ms);
            released = true;
        });
        while (!held) std::this_thread::yield();
        device.GetCard().SendMessage(WM_BUTTON_CLICKED, IDC_CARD_LINK, 0);
        const bool waited = released;
        holder.join();
        return waited;
    }

    CWnd main;
    CManage_More area;
    CDevice device;
    std::recursive_mutex serial, usb;
    ULONG_PTR gdiplus = 0;
};

TEST_F(CardLinkTest, SerialAndUsbConnectsWaitForTheirPortLockAndOthersTakeNone) {
    const struct {
        std::uint8_t transport;
        bool waits;
    } cases[] = {{TransportSerial, true}, {TransportUsb, true}, {TransportNetwork, false}, {0, false}};
    for (const auto& c : cases) {
        device.GetData()->Transport = c.transport;
        EXPECT_EQ(LinkWaitsForTheLocks(), c.waits) << int(c.transport);
    }
}

// The main window shows, and the device's editor has its panel in it.
class CardDataTest : public CardLinkTest {
protected:
    void SetUp() override {
        g_pMainDlg = &main;
        CardLinkTest::SetUp();
        main.ShowWindow(SW_SHOW);
        device.GetCard().ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        CardLinkTest::TearDown();
        g_pMainDlg = nullptr;
    }

    // A network processor of that name, shown by the card.
    void ShowProcessor(const std::string& name) {
        DeviceInfoBlock info{};
        info.SetNameText(name);
        info.SetLocationText("Stage");
        DeviceData& data = *device.GetData();
        std::memcpy(data.Info, &info, sizeof info);
        data.Transport = TransportNetwork;
        device.GetCard().Refresh();
    }

    // The rightmost column of the label that holds ink, or -1.
    static int RightmostInk(CWnd* label) {
        CRect r;
        label->GetClientRect(&r);
        const COLORREF background = input::Pixel(label, r.right - 1, r.bottom - 1);
        for (int x = r.right - 1; x >= 0; --x) {
            for (int y = 0; y < r.bottom; ++y) {
                if (input::Pixel(label, x, y) != background) return x;
            }
        }
        return -1;
    }
};

// A carriage return, line feed, tab or escape byte from a processor shows as U+FFFD
// and keeps the rest of the name on the label's one line.
TEST_F(CardDataTest, ControlCharactersInAProcessorsNameShowAsReplacementsOnOneLine) {
    CWnd* name = device.GetCard().GetDlgItem(IDC_CARD_NAME);
    ShowProcessor("Ha");
    const int shortInk = RightmostInk(name);
    ShowProcessor("Ha\rl\nl\tA\x1B");
    EXPECT_EQ(name->GetWindowText(), "Name:Ha\uFFFDl\uFFFDl\uFFFDA\uFFFD");
    EXPECT_GT(RightmostInk(name), shortInk + 20);
    EXPECT_EQ(device.GetCard().GetDlgItemText(IDC_CARD_LOCATION), "Location:Stage");
}

// The worker asks on its own thread while the window thread links and unlinks
// the device; it sees each change, and the byte is shared without a data race
// (a ThreadSanitizer build reports one otherwise).
TEST_F(CardDataTest, TheUsbWorkersQuestionFollowsTheEditorsLink) {
    device.GetCard().SendMessage(WM_BUTTON_CLICKED, IDC_CARD_LINK, 0);  // a demonstration link
    ASSERT_TRUE(IsOnline(*device.GetData()));
    device.GetData()->Transport = TransportUsb;  // before the table and its worker see it
    CDeviceS table;
    table.AddDevice(&device);

    std::atomic<int> seen{0};  // 1: saw it online, 2: then saw it offline
    std::atomic<bool> gaveUp{false};
    std::thread worker([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (seen < 2 && std::chrono::steady_clock::now() < end) {
            const bool online = table.AnyUsbDeviceOnline();
            if (seen == 0 && online) seen = 1;
            if (seen == 1 && !online) seen = 2;
        }
        gaveUp = seen < 2;
    });
    while (seen == 0 && !gaveUp) std::this_thread::yield();
    device.GetEditor().CloseConnect();
    worker.join();
    EXPECT_EQ(seen, 2);
    EXPECT_FALSE(IsOnline(*device.GetData()));
}

}  // namespace
