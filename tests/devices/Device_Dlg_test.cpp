// The card's connect holds the port lock of its device's transport, so that the
// discovery worker of that transport never uses the port at the same time.
#include "ControlMessages.h"
#include "Device.h"
#include "FoundDevice.h"
#include "Manage_More.h"
#include "platform/App.h"
#include "platform/GdiPlus.h"
#include "vantor/VantorResources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

}  // namespace
