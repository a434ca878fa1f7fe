// The designer window driven through real input.
#include "DesignerFixture.h"
#include "Full_Disk.h"
#include "Quillon.h"

#include "platform/Controls.h"
#include "platform/Menu.h"

using namespace platform;

namespace {

// The control is cast without any check; the callers pass only combo box ids.
CComboBox* List(CQuillonDlg& dlg, UINT id) { return static_cast<CComboBox*>(dlg.GetDlgItem(static_cast<int>(id))); }

// Takes a CWnd rather than the designer, so it also presses the OK button of a message box. It
// clicks the centre of the control's client area.
void Press(CWnd& dlg, UINT id) {
    CWnd* button = dlg.GetDlgItem(static_cast<int>(id));
    CRect r;
    button->GetClientRect(&r);
    input::Click(button, r.CenterPoint());
}

// Types text into an edit, replacing what it held, then leaves it for another edit.
void Enter(CQuillonDlg& dlg, UINT id, const std::string& text) {
    CWnd* edit = dlg.GetDlgItem(static_cast<int>(id));
    input::Focus(edit);
    // Selecting 0 to -1 covers the whole text, so the typed text replaces it. The edit keeps the
    // focus, so callers move the focus or press a key to make the dialog check the value.
    static_cast<CEdit*>(edit)->SetSel(0, -1);
    input::Type(edit, text);
}

bool Enabled(CQuillonDlg& dlg, UINT id) { return dlg.GetDlgItem(static_cast<int>(id))->IsWindowEnabled(); }

TEST_F(DesignerTest, OpensWithTheDefaultLowPassAndWritesItsFile) {
    Run([&](CQuillonDlg& dlg) {
        EXPECT_EQ(dlg.GetWindowText(), "Quillon");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_LOWER_EDGE), "1000");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_UPPER_EDGE), "200");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_WINDOW_PARAM), "21");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_TAP_LABEL), "阶数512");
        EXPECT_EQ(List(dlg, IDC_TAP_COUNT)->GetCurSel(), 8);
        EXPECT_EQ(List(dlg, IDC_WINDOW_TYPE)->GetLBText(List(dlg, IDC_WINDOW_TYPE)->GetCurSel()), "1: Rect");
        EXPECT_TRUE(Enabled(dlg, IDC_LOWER_EDGE));
        EXPECT_FALSE(Enabled(dlg, IDC_UPPER_EDGE));
        EXPECT_FALSE(Enabled(dlg, IDC_WINDOW_PARAM));
        EXPECT_EQ(CurrentFilterType(), LowPass);
    });
    // The file is checked after Run returns. Opening alone wrote it, using the defaults shown:
    // window 1 ("1: Rect"), parameter 21.
    EXPECT_EQ(FileLines(), ExpectedLines(512, LowPass, 1000, 200, 1, 21));
}

struct ButtonCase {
    UINT id;
    int type;
    bool lower;
    bool upper;
};

TEST_F(DesignerTest, FilterButtonsSetTypeEnableEdgesAndRedesign) {
    // Each case's type differs from the one before it, starting from the default low-pass. Every
    // press therefore changes the file, and the file is compared after each one.
    const ButtonCase cases[] = {{IDC_PASS_THROUGH, PassThrough, false, false},
                               {IDC_BAND_PASS, BandPass, true, true},
                               {IDC_HIGH_PASS, HighPass, true, false},
                               {IDC_LOW_PASS, LowPass, true, false}};
    Run([&](CQuillonDlg& dlg) {
        for (const ButtonCase& c : cases) {
            Press(dlg, c.id);
            EXPECT_EQ(CurrentFilterType(), c.type);
            EXPECT_EQ(Enabled(dlg, IDC_LOWER_EDGE), c.lower) << c.id;
            EXPECT_EQ(Enabled(dlg, IDC_UPPER_EDGE), c.upper) << c.id;
            EXPECT_EQ(FileLines(), ExpectedLines(512, static_cast<FilterType>(c.type), 1000, 200, 1, 21)) << c.id;
        }
    });
}

TEST_F(DesignerTest, TapCountListShowsTheCountAndShortDesignsEndInZeros) {
    Run([&](CQuillonDlg& dlg) {
        CComboBox* list = List(dlg, IDC_TAP_COUNT);
        input::Focus(list);
        // Home selects the first entry, 256 taps. The file still holds 512 rows, and the last 256
        // of them are zero.
        input::Key(list, VK_HOME);
        EXPECT_EQ(list->GetCurSel(), 0);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_TAP_LABEL), "阶数：256");
    });
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 512u);
    EXPECT_EQ(lines, ExpectedLines(256, LowPass, 1000, 200, 1, 21));
    for (std::size_t i = 256; i < 512; ++i) EXPECT_EQ(lines[i], "0.00000000000000e+000");
}

TEST_F(DesignerTest, WindowListEnablesTheParameterOnlyForKaiserWindows) {
    Run([&](CQuillonDlg& dlg) {
        CComboBox* list = List(dlg, IDC_WINDOW_TYPE);
        input::Focus(list);
        input::Key(list, VK_DOWN);
        // Each Down moves one entry from "1: Rect". The file is expected to use window 4 after the
        // third Down.
        input::Key(list, VK_DOWN);  // "3: Sinc"
        EXPECT_TRUE(Enabled(dlg, IDC_WINDOW_PARAM));
        input::Key(list, VK_DOWN);  // "4: Hanning"
        EXPECT_FALSE(Enabled(dlg, IDC_WINDOW_PARAM));
        EXPECT_EQ(FileLines(), ExpectedLines(512, LowPass, 1000, 200, 4, 21));
    });
}

TEST_F(DesignerTest, OutOfRangeEdgeIsReportedKeptAndStillDesigned) {
    Run([&](CQuillonDlg& dlg) {
        // Band-pass enables both edges. Moving the focus to the upper edge is what makes the
        // dialog check 30000 against the 20 to 20000 range.
        Press(dlg, IDC_BAND_PASS);
        Enter(dlg, IDC_LOWER_EDGE, "30000");
        input::Focus(dlg.GetDlgItem(IDC_UPPER_EDGE));
        ASSERT_EQ(boxes, std::vector<std::string>{"“请填入一个在20和20000之间的整数。”"});
        // The refused value is kept in m_nLowerEdge and designed with, even though the box was
        // shown and the focus went back to the edit.
        EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(IDC_LOWER_EDGE));
        EXPECT_EQ(dlg.m_nLowerEdge, 30000);
    });
    EXPECT_EQ(FileLines(), ExpectedLines(512, BandPass, 30000, 200, 1, 21));
}

TEST_F(DesignerTest, TextThatIsNotANumberKeepsThePreviousValue) {
    Run([&](CQuillonDlg& dlg) {
        Enter(dlg, IDC_LOWER_EDGE, "2000");
        Press(dlg, IDC_HIGH_PASS);
        Enter(dlg, IDC_LOWER_EDGE, "abc");
        // The first HighPass press commits 2000 by taking the focus. The second one triggers the
        // check on "abc", which leaves 2000 in place.
        Press(dlg, IDC_HIGH_PASS);
        EXPECT_EQ(boxes, std::vector<std::string>{"请键入一个整数。"});
        EXPECT_EQ(dlg.m_nLowerEdge, 2000);
    });
    EXPECT_EQ(FileLines(), ExpectedLines(512, HighPass, 2000, 200, 1, 21));
}

TEST_F(DesignerTest, RefusedEditGetsTheFocusBackWithItsWholeTextSelected) {
    for (const char* text : {"30000", "abc"}) {
        // `boxes` lives as long as the fixture, so it is cleared for each text, and each round
        // counts only its own box.
        boxes.clear();
        Run([&](CQuillonDlg& dlg) {
            auto* edit = static_cast<CEdit*>(dlg.GetDlgItem(IDC_LOWER_EDGE));
            Enter(dlg, IDC_LOWER_EDGE, text);
            // Return makes the dialog check the edit, just as losing the focus does.
            input::Key(edit, VK_RETURN);
            ASSERT_EQ(boxes.size(), 1u) << text;
            EXPECT_EQ(CWnd::GetFocus(), edit) << text;
            int start = -1, end = -1;
            edit->GetSel(start, end);
            EXPECT_EQ(start, 0) << text;
            EXPECT_EQ(end, static_cast<int>(std::string(text).size())) << text;
            // Because the whole refused text is selected, typing one character replaces all of it.
            input::Type(edit, "7");
            EXPECT_EQ(edit->GetWindowText(), "7") << text;
        });
    }
}

TEST_F(DesignerTest, BadTextInAnEditThatGetsDisabledBlocksNoLaterChange) {
    Run([&](CQuillonDlg& dlg) {
        Press(dlg, IDC_BAND_PASS);
        Enter(dlg, IDC_UPPER_EDGE, "abc");
        input::Key(dlg.GetDlgItem(IDC_UPPER_EDGE), VK_RETURN);
        ASSERT_EQ(boxes, std::vector<std::string>{"请键入一个整数。"});
        // Low-pass disables the upper edge and puts its last valid value, 200, back into it. The
        // refused "abc" then causes no further boxes when other edits are checked.
        Press(dlg, IDC_LOW_PASS);
        EXPECT_FALSE(Enabled(dlg, IDC_UPPER_EDGE));
        EXPECT_EQ(dlg.GetDlgItemText(IDC_UPPER_EDGE), "200");
        const std::size_t shown = boxes.size();

        Enter(dlg, IDC_LOWER_EDGE, "3000");
        input::Key(dlg.GetDlgItem(IDC_LOWER_EDGE), VK_RETURN);
        EXPECT_EQ(boxes.size(), shown);
        EXPECT_EQ(dlg.m_nLowerEdge, 3000);
        EXPECT_EQ(FileLines(), ExpectedLines(512, LowPass, 3000, 200, 1, 21));

        Press(dlg, IDC_BAND_PASS);  // enabled again, it brings back the valid value
        EXPECT_EQ(dlg.GetDlgItemText(IDC_UPPER_EDGE), "200");
    });
}

TEST_F(DesignerTest, WheelOverAListWithoutTheFocusChangesNothing) {
    Run([&](CQuillonDlg& dlg) {
        input::Focus(dlg.GetDlgItem(IDC_LOWER_EDGE));
        const auto before = FileLines();
        for (UINT id : {IDC_WINDOW_TYPE, IDC_TAP_COUNT}) {
            // A delta of -120 is one notch down, and the deltas alternate direction. With the
            // focus in the lower edge, neither list moves and the file is not rewritten.
            for (int delta : {-120, 120, -120}) input::Wheel(List(dlg, id), CPoint(5, 5), delta);
        }
        EXPECT_EQ(List(dlg, IDC_WINDOW_TYPE)->GetCurSel(), 0);
        EXPECT_EQ(List(dlg, IDC_TAP_COUNT)->GetCurSel(), 8);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_TAP_LABEL), "阶数512");
        EXPECT_EQ(FileLines(), before);

        input::Focus(List(dlg, IDC_WINDOW_TYPE));
        // Once the list has the focus, a single notch down moves it from entry 0 to entry 1, and
        // the file is redesigned with window 2.
        input::Wheel(List(dlg, IDC_WINDOW_TYPE), CPoint(5, 5), -120);
        EXPECT_EQ(List(dlg, IDC_WINDOW_TYPE)->GetCurSel(), 1);
        EXPECT_EQ(FileLines(), ExpectedLines(512, LowPass, 1000, 200, 2, 21));
    });
}

TEST_F(DesignerTest, EnterAndEscapeCommitTheEditAndKeepTheWindowOpen) {
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        Run([&](CQuillonDlg& dlg) {
            Enter(dlg, IDC_LOWER_EDGE, "500");
            // Both keys commit 500 and move the focus to the dialog itself, and neither closes it.
            // The file is checked after each round's Run.
            input::Key(dlg.GetDlgItem(IDC_LOWER_EDGE), key);
            EXPECT_NE(dlg.m_hWnd, nullptr);
            EXPECT_TRUE(dlg.IsWindowVisible());
            EXPECT_EQ(CWnd::GetFocus(), &dlg);
            EXPECT_EQ(dlg.m_nLowerEdge, 500);
        });
        EXPECT_EQ(FileLines(), ExpectedLines(512, LowPass, 500, 200, 1, 21)) << key;
    }
}

TEST_F(DesignerTest, AboutBoxOpensFromTheSystemMenu) {
    std::string aboutCaption;
    Run([&](CQuillonDlg& dlg) {
        // Chooses the last menu item only when its text is the about entry; otherwise it returns
        // 0. Replacing the modal handler here sends the about dialog to this lambda instead of
        // Run's.
        SetMenuHandler([](const CMenu& menu, CWnd*) {
            const auto& items = menu.Items();
            return items.back().text == "关于 Quillon(&A)..." ? items.back().id : 0u;
        });
        SetModalHandler([&](CDialog& about) {
            aboutCaption = about.GetWindowText();
            about.EndDialog(IDOK);
        });
        input::Click(&dlg, CPoint(3, 3), input::Button::Right);
    });
    EXPECT_EQ(aboutCaption, "关于 Quillon");
}

TEST_F(DesignerTest, UnwritableFileIsReportedOncePerRunOfFailures) {
    // A directory at the writer's temporary name makes every write fail until it is removed. Only
    // the first failure after a success shows a box, so opening gives one box and the next press
    // adds none.
    std::filesystem::create_directory("fir-b.txt.tmp");  // the writer's temporary name is taken
    Run([&](CQuillonDlg& dlg) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("fir-b.txt"), std::string::npos);
        Press(dlg, IDC_HIGH_PASS);
        EXPECT_EQ(boxes.size(), 1u);
        std::filesystem::remove("fir-b.txt.tmp");
        Press(dlg, IDC_LOW_PASS);
        EXPECT_EQ(boxes.size(), 1u);
        std::filesystem::create_directory("fir-b.txt.tmp");
        Press(dlg, IDC_HIGH_PASS);
        EXPECT_EQ(boxes.size(), 2u);
    });
}

// fir-b.txt rewritten on a disk that is full: the user is told, the file keeps
// the last design written byte for byte, no partial file is left, and once there
// is room the next design is written again.
class QuillonFullDiskTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        // The fixture has already moved into its scratch folder. The working directory then moves
        // to the disk's folder, so fir-b.txt is written on that disk, and TearDown still restores
        // the original directory.
        if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs of our own: mounting needs root";
        std::filesystem::current_path(disk.Folder());
    }
    CFullDisk disk;
};

TEST_F(QuillonFullDiskTest, ADesignOnAFullDiskIsReportedAndTheOldFileStaysWhole) {
    Run([&](CQuillonDlg& dlg) {
        // A snapshot of everything on the disk after the write done on opening, which is the
        // default low-pass design.
        const auto written = disk.Contents();
        ASSERT_EQ(written.count("fir-b.txt"), 1u);
        ASSERT_TRUE(boxes.empty());

        ASSERT_TRUE(disk.Fill());
        Press(dlg, IDC_HIGH_PASS);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("fir-b.txt"), std::string::npos);
        // Comparing the whole disk proves both that the file is unchanged and that no extra
        // partial file was left behind.
        EXPECT_TRUE(disk.Contents() == written) << "the file changed, or a partial one was left";

        disk.Release();
        Press(dlg, IDC_LOW_PASS);
        // The last press is high-pass, so the file must now differ from the low-pass snapshot. The
        // box count stays at one, because these writes succeed.
        Press(dlg, IDC_HIGH_PASS);
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_NE(disk.Contents().at("fir-b.txt"), written.at("fir-b.txt"));
    });
}

// The program's message boxes are the layer's, in Chinese whatever the locale.
TEST_F(DesignerTest, MessageBoxesSpeakChinese) {
    const CQuillonApp app;
    // Removing the handler lets the real message box appear as a dialog, which reaches the modal
    // handler below.
    SetMessageBoxHandler(nullptr);
    std::filesystem::create_directory("fir-b.txt.tmp");  // the first write fails
    std::string shown;
    CQuillonDlg dlg;
    SetModalHandler([&](CDialog& d) {
        // The designer is ended as soon as it goes modal; the failed first write has already
        // raised its box. Any other dialog is that message box: its OK text is read and its OK
        // button is pressed.
        if (&d == &dlg) {
            dlg.EndDialog(IDCANCEL);
            return;
        }
        shown = d.GetDlgItemText(IDOK);
        EXPECT_NE(d.GetDlgItem(20), nullptr) << "the warning icon";
        Press(d, IDOK);
    });
    dlg.DoModal();
    EXPECT_EQ(shown, "确定");
}

}  // namespace
