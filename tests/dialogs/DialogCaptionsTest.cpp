// Every caption of every dialog of both programs, in each language, measured with the
// stand-in fonts against the control that shows it: none may be cut off.
#include "DesignerFixture.h"
#include "MainWindowFixture.h"

#include "Kestrel_Resources.h"
#include "platform/Clock.h"
#include "platform/Menu.h"

#include <functional>

using namespace platform;

namespace {

void ClickMiddle(CWnd* control) {
    CRect r;
    control->GetClientRect(&r);
    input::Click(control, r.CenterPoint());
    ProcessPendingEvents();
}

// Opens the About box from the window's system menu; look runs inside it.
void OpenAbout(CWnd& wnd, const std::function<void(CDialog&)>& look) {
    SetMenuHandler([](const CMenu& menu, CWnd*) { return menu.Items().back().id; });
    SetModalHandler([&](CDialog& about) {
        look(about);
        about.EndDialog(IDOK);
    });
    input::Click(&wnd, CPoint(2, 2), input::Button::Right);
    SetMenuHandler(nullptr);
    SetModalHandler(nullptr);
}

#define EXPECT_WHOLE(wnd, where) EXPECT_EQ(input::ClippedCaptions(wnd), std::vector<std::string>{}) << (where)

class VantorCaptions : public MainWindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr);
        ClockSetManual(true);
        SetLanguage(GetParam());
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        Gdiplus::GdiplusShutdown(gdiplus);
    }

    // Answers the button's popup menu with the command; the window it opens is looked
    // at by look and closed.
    static void Open(CVantorDlg& dlg, UINT button, UINT command, const std::function<void(CDialog&)>& look) {
        SetMenuHandler([command](const CMenu&, CWnd*) { return command; });
        bool opened = false;
        SetModalHandler([&](CDialog& d) {
            opened = true;
            input::Activate(&d);
            look(d);
            if (d.ContinueModal()) d.EndDialog(IDCANCEL);
        });
        ClickMiddle(dlg.GetDlgItem(static_cast<int>(button)));
        SetMenuHandler(nullptr);
        SetModalHandler(nullptr);
        EXPECT_TRUE(opened) << command;
    }

    ULONG_PTR gdiplus = 0;
};

TEST_P(VantorCaptions, EveryDialogShowsItsCaptionsWhole) {
    Run([&](CVantorDlg& dlg) {
        EXPECT_WHOLE(&dlg, "main window");
        Open(dlg, IDC_BTN_DEVICE, 2520, [](CDialog&) {});  // a demonstration 8 x 8, no window
        Open(dlg, IDC_BTN_DEVICE, 2529, [](CDialog&) {});  // and a 2 x 4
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

using QuillonCaptions = DesignerTest;

TEST_F(QuillonCaptions, EveryDialogShowsItsCaptionsWhole) {
    Run([&](CQuillonDlg& dlg) {
        EXPECT_WHOLE(&dlg, "designer");
        auto* taps = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_TAP_COUNT));
        input::Focus(taps);
        input::Key(taps, VK_HOME);
        EXPECT_WHOLE(&dlg, "designer with the tap count set");
        OpenAbout(dlg, [](CDialog& about) { EXPECT_WHOLE(&about, "about"); });
    });
}

}  // namespace
