// Every caption of the designer's dialogs against the control that shows it.
#include "CaptionCheck.h"
#include "DesignerFixture.h"

using namespace platform;

namespace {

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
