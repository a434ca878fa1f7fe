// Every caption of every dialog of the manager and its editor library, in each
// language, against the control that shows it: none may be cut off.
#include "CaptionCheck.h"
#include "MainWindowFixture.h"

#include "Kestrel_Resources.h"
#include "platform/Clock.h"

using namespace platform;

namespace {

class VantorCaptions : public DevicesTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        DevicesTest::SetUp();
        SetLanguage(GetParam());
    }

    // Clicks the button and answers its popup menu with the command.
    static void Choose(CVantorDlg& dlg, UINT button, UINT command) {
        SetMenuHandler([command](const CMenu&, CWnd*) { return command; });
        ClickMiddle(dlg.GetDlgItem(static_cast<int>(button)));
        SetMenuHandler(nullptr);
    }

    // Chooses the command; the window it opens is looked at by look and closed.
    static void Open(CVantorDlg& dlg, UINT button, UINT command, const std::function<void(CDialog&)>& look) {
        bool opened = false;
        SetModalHandler([&](CDialog& d) {
            opened = true;
            input::Activate(&d);
            look(d);
            if (d.ContinueModal()) d.EndDialog(IDCANCEL);
        });
        Choose(dlg, button, command);
        SetModalHandler(nullptr);
        EXPECT_TRUE(opened) << command;
    }
};

TEST_P(VantorCaptions, EveryDialogShowsItsCaptionsWhole) {
    Run([&](CVantorDlg& dlg) {
        EXPECT_WHOLE(&dlg, "main window");
        Choose(dlg, IDC_BTN_DEVICE, 2520);  // a demonstration 8 x 8
        Choose(dlg, IDC_BTN_DEVICE, 2529);  // and a 2 x 4
        ASSERT_EQ(dlg.Devices().GetSize(), 2);
        for (int i = 0; i < 2; ++i) {
            CDevice_Dlg& card = dlg.Devices().GetAt(i)->GetCard();
            ClickMiddle(card.GetDlgItem(IDC_CARD_LINK));
            ClockAdvance(500);
            ProcessPendingEvents();
        }
        ClickMiddle(dlg.Devices().GetAt(0)->GetCard().GetDlgItem(IDC_CARD_NAME));
        EXPECT_WHOLE(&dlg, "main window with linked cards");

        Open(dlg, IDC_BTN_DEVICE, ID_CHANNEL_COPY, [](CDialog& copy) {
            EXPECT_WHOLE(&copy, "channel copy, inputs");
            ClickMiddle(copy.GetDlgItem(IDC_COPY_OUTPUT));
            EXPECT_WHOLE(&copy, "channel copy, outputs");
            auto* target = static_cast<CComboBox*>(copy.GetDlgItem(IDC_COPY_DST_DEVICE));
            input::Focus(target);
            input::Key(target, VK_DOWN);  // the 2 x 4
            EXPECT_WHOLE(&copy, "channel copy, outputs to the second device");
        });
        Open(dlg, IDC_BTN_DEVICE, ID_DEVICE_MANAGE, [](CDialog& d) { EXPECT_WHOLE(&d, "device management"); });
        Open(dlg, IDC_BTN_DEVICE, ID_CHANNEL_MANAGE, [](CDialog& d) { EXPECT_WHOLE(&d, "channel management"); });
        Open(dlg, IDC_BTN_GROUP, ID_INPUT_GROUP, [](CDialog& d) { EXPECT_WHOLE(&d, "input linking"); });
        Open(dlg, IDC_BTN_GROUP, ID_OUTPUT_GROUP, [](CDialog& d) { EXPECT_WHOLE(&d, "output linking"); });
        Open(dlg, IDC_BTN_PRESETS, 0, [](CDialog& d) { EXPECT_WHOLE(&d, "presets"); });
        OpenAbout(dlg, [](CDialog& about) { EXPECT_WHOLE(&about, "about"); });
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, VantorCaptions, ::testing::Values("C.UTF-8", "zh_CN.UTF-8"),
                         [](const auto& info) { return info.index == 0 ? "English" : "Chinese"; });

}  // namespace
