// The Device menu's channel copy entry in the main window: it opens the dialog only
// while the selected device's link is up.
#include "Copy_Channel_Dlg.h"
#include "MainWindowFixture.h"
#include "PumpUntil.h"
#include "platform/GdiPlus.h"

namespace {

using namespace platform;

class CopyChannelMenuTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_gdiplus, &input, nullptr);
        ClockSetManual(true);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        Gdiplus::GdiplusShutdown(m_gdiplus);
    }

    static void ClickMiddle(CWnd* control) {
        CRect r;
        control->GetClientRect(&r);
        input::Click(control, r.CenterPoint());
        ProcessPendingEvents();
    }

    static void Choose(CVantorDlg& dlg, UINT command) {
        SetMenuHandler([command](const CMenu&, CWnd*) { return command; });
        ClickMiddle(dlg.GetDlgItem(static_cast<int>(IDC_BTN_DEVICE)));
        SetMenuHandler(nullptr);
    }

    // The source device entries of every copy dialog the command opens; each is closed.
    std::vector<std::vector<std::string>> ChooseChannelCopy(CVantorDlg& dlg) {
        std::vector<std::vector<std::string>> opened;
        SetModalHandler([&](CDialog& d) {
            if (dynamic_cast<CCopy_Channel_Dlg*>(&d)) {
                auto* list = static_cast<CComboBox*>(d.GetDlgItem(static_cast<int>(IDC_COPY_SRC_DEVICE)));
                std::vector<std::string> entries;
                for (int i = 0; i < list->GetCount(); ++i) entries.push_back(list->GetLBText(i));
                opened.push_back(entries);
            }
            d.EndDialog(IDCANCEL);
        });
        Choose(dlg, ID_CHANNEL_COPY);
        SetModalHandler(nullptr);
        return opened;
    }

    ULONG_PTR m_gdiplus = 0;
};

TEST_F(CopyChannelMenuTest, OpensOnlyForALinkedSelectedDevice) {
    Run([&](CVantorDlg& dlg) {
        Choose(dlg, 2520);  // two 8-in 8-out demonstration devices
        Choose(dlg, 2520);
        EXPECT_TRUE(ChooseChannelCopy(dlg).empty());  // nothing selected

        CDevice_Dlg& first = dlg.Devices().GetAt(0)->GetCard();
        ClickMiddle(first.GetDlgItem(IDC_CARD_NAME));
        EXPECT_TRUE(ChooseChannelCopy(dlg).empty());  // selected, not linked

        ClickMiddle(first.GetDlgItem(IDC_CARD_LINK));  // the link button reports its click after 500 ms
        ClockAdvance(500);
        ASSERT_TRUE(PumpUntil([&] { return dlg.Devices().GetAt(0)->GetData()->Online == 1; }));
        const std::string entry = "Device[" + dlg.Devices().GetAt(0)->GetAddressText() + "]";
        EXPECT_EQ(ChooseChannelCopy(dlg), (std::vector<std::vector<std::string>>{{entry}}));

        ClickMiddle(dlg.Devices().GetAt(1)->GetCard().GetDlgItem(IDC_CARD_NAME));
        EXPECT_TRUE(ChooseChannelCopy(dlg).empty());  // the selected one is offline
    });
}

}  // namespace
