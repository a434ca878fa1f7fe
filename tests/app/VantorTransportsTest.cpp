// The main window with processors played by procsim on a pseudo-terminal and on
// a served USB bridge: their cards, port lines and links; and how long closing
// takes while a serial pass runs.
#include "CH9326.h"
#include "CH9326Sim.h"
#include "ControlMessages.h"
#include "MainWindowFixture.h"
#include "ExtraPortsOnly.h"
#include "ProcsimProcess.h"
#include "platform/GdiPlus.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;


void Wait(std::chrono::milliseconds time, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end && !done()) {
        platform::ProcessPendingEvents();
        std::this_thread::sleep_for(10ms);
    }
}

CDevice* FindByPortLine(CVantorDlg& dlg, const std::string& line) {
    for (int i = 0; i < dlg.Devices().GetSize(); ++i) {
        CDevice* device = dlg.Devices().GetAt(i);
        if (device->GetCard().GetDlgItemText(IDC_CARD_PORT) == line) return device;
    }
    return nullptr;
}

struct Language {
    const char* locale;
    const char* serialLine;
    const char* usbLine;
    const char* online;
    const char* hallName;
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.locale; }

class SerialAndUsbProcessors : public MainWindowTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_NE(mkdtemp(runtime.data()), nullptr);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        CH9326DllInt();
        CH9326SimRemoveAll();
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr);
    }
    void TearDown() override {
        Gdiplus::GdiplusShutdown(gdiplus);
        unsetenv("VANTOR_EXTRA_SERIAL_PORTS");
        unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(runtime);
        MainWindowTest::TearDown();
    }

    std::string runtime = "/tmp/vantor-transports-XXXXXX";
    ULONG_PTR gdiplus = 0;
};

// The link is pressed as the user does; the card then reads its processor.
void ExpectLinks(CDevice& device, const char* online) {
    CDevice_Dlg& card = device.GetCard();
    CWnd* link = card.GetDlgItem(IDC_CARD_LINK);
    CRect r;
    link->GetClientRect(&r);
    platform::input::Click(link, r.CenterPoint());
    Wait(5000ms, [&] { return card.GetDlgItem(IDC_CARD_MUTE)->IsWindowEnabled() != 0; });
    EXPECT_EQ(card.GetDlgItemText(IDC_CARD_LINK), online);
    EXPECT_TRUE(card.GetDlgItem(IDC_CARD_MUTE)->IsWindowEnabled());
    EXPECT_TRUE(static_cast<CBitmapSlider*>(card.GetDlgItem(IDC_CARD_SLIDER))->IsEnabled());
    EXPECT_TRUE(card.GetDlgItem(IDC_CARD_LEVEL)->IsWindowEnabled());
}

TEST_P(SerialAndUsbProcessors, BecomeCardsWithTheirPortLinesAndLink) {
    SetLanguage(GetParam().locale);
    CProcsim serial({"--serial", "--device", "id=0A0B0C0D0E0F,model=3,ip=10.1.2.3,name=Hall"});
    const std::string terminal = serial.ReadLine();
    ASSERT_EQ(terminal.rfind("procsim: serial /dev/pts/", 0), 0u) << terminal;
    setenv("VANTOR_EXTRA_SERIAL_PORTS", terminal.substr(std::string("procsim: serial /dev/").size()).c_str(), 1);
    CProcsim usb({"--usb", "--device", "id=0A0B0C0D0E10,model=18,ip=10.1.2.4,name=Stage"});
    ASSERT_EQ(usb.ReadLine(), "procsim: usb sock:0");

    serialPorts = [](std::vector<SerialPortInfo>& list) { ListSerialPorts(list, CExtraPortsOnly()); };
    Run([&](CVantorDlg& dlg) {
        Wait(10000ms, [&] { return dlg.Devices().GetSize() >= 2; });
        ASSERT_EQ(dlg.Devices().GetSize(), 2);
        CDevice* hall = FindByPortLine(dlg, GetParam().serialLine);
        CDevice* stage = FindByPortLine(dlg, GetParam().usbLine);
        ASSERT_NE(hall, nullptr);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(hall->GetCard().GetDlgItemText(IDC_CARD_NAME), GetParam().hallName);
        EXPECT_TRUE(hall->GetCard().GetDlgItem(IDC_CARD_PORT)->IsWindowVisible());
        EXPECT_FALSE(hall->GetCard().GetDlgItem(IDC_CARD_ADDRESS)->IsWindowVisible());
        ExpectLinks(*hall, GetParam().online);
        ExpectLinks(*stage, GetParam().online);
    });
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SerialAndUsbProcessors,
                         ::testing::Values(Language{"C.UTF-8", "Serial[10.1.2.3]", "USB[10.1.2.4]", "Online", "Name:Hall"},
                                           Language{"zh_CN.UTF-8", "串口[10.1.2.3]", "USB[10.1.2.4]", "已连接", "名称:Hall"}),
                         [](const auto& info) { return std::string(info.param.locale[0] == 'C' ? "English" : "Chinese"); });

using MainWindowClose = MainWindowTest;

// The listing stands for a pass that takes kPass: the window is closed while one
// runs, and must not come back before the worker is gone, nor wait for another
// pass. (No timing: the bound on the return only catches a stop that waits out a
// time-out.)
TEST_F(MainWindowClose, ReturnsOnlyAfterTheSerialWorkerHasStopped) {
    constexpr auto kPass = 300ms;
    std::atomic<bool> inPass{false};
    std::atomic<bool> passEnded{false};
    std::atomic<int> passes{0};
    serialPorts = [&](std::vector<SerialPortInfo>& list) {
        list.clear();
        ++passes;
        inPass = true;
        std::this_thread::sleep_for(kPass);
        passEnded = true;
    };
    std::chrono::steady_clock::time_point closed;
    std::chrono::steady_clock::time_point returned;
    int passesAtClose = 0;
    {
        CVantorDlg dlg(processor.Endpoint(), serialPorts);
        platform::SetModalHandler([&](CDialog& d) {
            if (&d != &dlg) return;
            Wait(5000ms, [&] { return inPass.load(); });
            ASSERT_TRUE(inPass);
            closed = std::chrono::steady_clock::now();
            passesAtClose = passes;
            dlg.SendMessage(WM_CLOSE);
        });
        dlg.DoModal();
        returned = std::chrono::steady_clock::now();
        EXPECT_TRUE(passEnded) << "returned while the pass still ran";
    }
    EXPECT_EQ(passes, passesAtClose) << "a pass began after the window was closed";
    std::this_thread::sleep_for(kPass);
    EXPECT_EQ(passes, passesAtClose) << "a pass began after the window closed";
    EXPECT_LT(returned - closed, 5s);
}

}  // namespace
