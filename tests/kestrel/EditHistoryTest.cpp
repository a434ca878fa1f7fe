// Undo and redo, the A/B memories and the matrix window, through real input on
// the panel and in the editor's windows.
#include "Channel_Params.h"
#include "KestrelFixture.h"
#include "core/Settings_Values.h"

#include <vector>

namespace {

using Image = std::vector<std::uint8_t>;

class HistoryTest : public KestrelTest {
protected:
    void SetUp() override {
        KestrelTest::SetUp();
        Bind(m_editor);
        m_editor.Shwo_Window(SW_SHOW);
    }
    void TearDown() override {
        m_editor.Close_Device();
        KestrelTest::TearDown();
    }

    Image Settings() {
        const std::uint8_t* image = m_editor.Data()->ChannelParams;
        return {image, image + kSettingsImageSize};
    }
    std::int64_t Value(const char* path) {
        return ReadRaw(*FindSetting(path), {m_editor.Data()->ChannelParams, kSettingsImageSize});
    }
    // The parameters whose bytes differ between two images.
    static std::vector<std::string> Changed(const Image& a, const Image& b) {
        std::vector<std::string> paths;
        for (const Setting& s : AllSettings()) {
            if (s.Row->Space == SettingSpace::Image && !std::equal(a.begin() + s.Offset, a.begin() + s.Offset + s.Size, b.begin() + s.Offset)) {
                paths.push_back(s.Path);
            }
        }
        return paths;
    }

    void TypeGain(int strip, const std::string& text) {
        Type(Strip(strip), IDC_STRIP_GAIN, text);
        platform::input::Key(Strip(strip)->GetDlgItem(IDC_STRIP_GAIN), VK_RETURN);
    }
    bool Enabled(UINT id) const { return Panel()->GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }
    void CtrlKey(CWnd* wnd, UINT key, UINT more = 0) { platform::input::Key(wnd, key, MK_CONTROL | more); }
    bool Checked(CWnd* parent, UINT id) const {
        return static_cast<CButton*>(parent->GetDlgItem(static_cast<int>(id)))->GetCheck() == BST_CHECKED;
    }

    MyClass m_editor;
};

// Buttons and keys take the device back step by step and forward again, and are
// offered only when there is a step to take.
TEST_F(HistoryTest, UndoAndRedoRoundTripByButtonsAndKeys) {
    const Image start = Settings();
    EXPECT_FALSE(Enabled(IDC_PANEL_UNDO));
    EXPECT_FALSE(Enabled(IDC_PANEL_REDO));
    TypeGain(0, "-6");
    const Image afterGain = Settings();
    Press(Output(2), IDC_STRIP_MUTE);
    const Image afterMute = Settings();
    EXPECT_TRUE(Enabled(IDC_PANEL_UNDO));
    EXPECT_FALSE(Enabled(IDC_PANEL_REDO));

    CtrlKey(Panel(), 'Z');
    EXPECT_EQ(Settings(), afterGain);
    EXPECT_EQ(Output(2)->GetDlgItemText(IDC_STRIP_MUTE), "Mute");
    EXPECT_FALSE(Checked(Output(2), IDC_STRIP_MUTE));
    Press(Panel(), IDC_PANEL_UNDO);
    EXPECT_EQ(Settings(), start);
    EXPECT_EQ(Input(0)->GetDlgItemText(IDC_STRIP_GAIN), "0.0");
    EXPECT_FALSE(Enabled(IDC_PANEL_UNDO));
    EXPECT_TRUE(Enabled(IDC_PANEL_REDO));
    CtrlKey(Panel(), 'Z');  // nothing more to undo
    EXPECT_EQ(Settings(), start);

    CtrlKey(Input(3)->GetDlgItem(IDC_STRIP_GAIN), 'Y');
    EXPECT_EQ(Settings(), afterGain);
    CtrlKey(Panel(), 'Z', MK_SHIFT);
    EXPECT_EQ(Settings(), afterMute);
    EXPECT_TRUE(Checked(Output(2), IDC_STRIP_MUTE));
    EXPECT_FALSE(Enabled(IDC_PANEL_REDO));
}

// A step of linked channels holds every one of them; undo brings back exactly
// those bytes, whatever the groups are by then.
TEST_F(HistoryTest, UndoOfALinkedEditRestoresEveryLinkedChannel) {
    ChannelBlock& block = Channels(*m_editor.Data());
    const Image start = Settings();
    WithNextDialog([](CDialog& dialog) {
        for (int channel : {0, 2}) {
            CWnd* list = dialog.GetDlgItem(static_cast<int>(IDC_LINK_GROUP_FIRST) + channel);
            platform::input::Focus(list);
            platform::input::Key(list, VK_DOWN);
        }
        Press(&dialog, IDOK);
    });
    ASSERT_EQ(m_editor.Show_InPut_Link(), 1);
    const Image linked = Settings();
    TypeGain(2, "-9");
    EXPECT_EQ(int{block.Inputs[0].Core.Gain}, -90);
    EXPECT_EQ(int{block.Inputs[2].Core.Gain}, -90);

    CtrlKey(Panel(), 'Z');
    EXPECT_EQ(Settings(), linked);
    CtrlKey(Panel(), 'Z');
    EXPECT_EQ(Settings(), start);
    CtrlKey(Panel(), 'Y');
    CtrlKey(Panel(), 'Y');
    EXPECT_EQ(Changed(linked, Settings()), (std::vector<std::string>{"in1.gain", "in3.gain"}));
    EXPECT_EQ(Value("in1.link"), 1);
    EXPECT_EQ(Value("in3.link"), 1);
}

TEST_F(HistoryTest, KeepsTheLatestHundredStepsAndANewEditEndsRedo) {
    std::vector<Image> images{Settings()};
    for (int k = 1; k <= 105; ++k) {
        TypeGain(k % 8, std::to_string(-(k % 50) - 1));
        images.push_back(Settings());
    }
    for (int k = 0; k < 100; ++k) Press(Panel(), IDC_PANEL_UNDO);
    EXPECT_EQ(Settings(), images[5]);
    EXPECT_FALSE(Enabled(IDC_PANEL_UNDO));

    for (int k = 0; k < 3; ++k) Press(Panel(), IDC_PANEL_REDO);
    EXPECT_EQ(Settings(), images[8]);
    Press(Input(5), IDC_STRIP_PHASE);
    EXPECT_FALSE(Enabled(IDC_PANEL_REDO));
    CtrlKey(Panel(), 'Y');
    Press(Panel(), IDC_PANEL_UNDO);
    EXPECT_EQ(Settings(), images[8]);
}

// A new model starts the device anew: nothing of the old one is undone into it.
TEST_F(HistoryTest, AnotherModelForgetsTheSteps) {
    TypeGain(0, "-3");
    m_editor.SetMachine_Type(3);
    EXPECT_FALSE(Enabled(IDC_PANEL_UNDO));
    CtrlKey(Panel(), 'Z');
    EXPECT_EQ(Settings(), DefaultSettings(*FindMachineModel(3)).Image);
}

// Switching keeps what is shown in the active memory and brings back the other
// as one step; copying fills the other memory (or the device, when active).
TEST_F(HistoryTest, ABMemoriesSwitchCopyAndUndo) {
    EXPECT_TRUE(Checked(Panel(), IDC_PANEL_A));
    TypeGain(1, "-4");
    const Image a = Settings();
    Press(Panel(), IDC_PANEL_B);  // B was never kept: it starts as A
    EXPECT_TRUE(Checked(Panel(), IDC_PANEL_B));
    EXPECT_FALSE(Checked(Panel(), IDC_PANEL_A));
    EXPECT_EQ(Settings(), a);
    Press(Output(0), IDC_STRIP_MUTE);
    TypeGain(1, "-10");
    const Image b = Settings();

    Press(Panel(), IDC_PANEL_A);
    EXPECT_EQ(Settings(), a);
    EXPECT_EQ(Input(1)->GetDlgItemText(IDC_STRIP_GAIN), "-4.0");
    Press(Panel(), IDC_PANEL_B);
    EXPECT_EQ(Settings(), b);
    // The switch is one undo step, and redo brings it again.
    CtrlKey(Panel(), 'Z');
    EXPECT_EQ(Settings(), a);
    CtrlKey(Panel(), 'Y');
    EXPECT_EQ(Settings(), b);

    Press(Panel(), IDC_PANEL_COPY_AB);  // B is active: it takes A
    EXPECT_EQ(Settings(), a);
    EXPECT_TRUE(Checked(Panel(), IDC_PANEL_B));
    TypeGain(4, "-2");
    const Image b2 = Settings();
    Press(Panel(), IDC_PANEL_COPY_BA);  // A, not active, takes B
    EXPECT_EQ(Settings(), b2);
    Press(Panel(), IDC_PANEL_A);
    EXPECT_EQ(Settings(), b2);
}

TEST_F(HistoryTest, ToolCaptionsInBothLanguagesShowWhole) {
    for (const char* lang : {"C.UTF-8", "zh_CN.UTF-8"}) {
        m_env.Set("LANG", lang);
        m_editor.SetMachine_Type(2);
        EXPECT_EQ(platform::input::ClippedCaptions(Panel()), std::vector<std::string>{}) << lang;
    }
    EXPECT_EQ(Panel()->GetDlgItemText(IDC_PANEL_UNDO), "撤销");
    EXPECT_EQ(Panel()->GetDlgItemText(IDC_PANEL_COPY_AB), "复制 A→B");
}

// One click bypasses a channel's EQ (its linked channels' too), shows it, and
// undo takes it back.
TEST_F(HistoryTest, EqBypassIsOneClickAndUndoable) {
    ChannelBlock& block = Channels(*m_editor.Data());
    block.InputLinks[1] = block.InputLinks[3] = 2;
    const Image start = Settings();
    Press(Input(1), IDC_STRIP_EQ_BYPASS);
    EXPECT_EQ(Changed(start, Settings()), (std::vector<std::string>{"in2.eq.bypass", "in4.eq.bypass"}));
    EXPECT_TRUE(Checked(Input(3), IDC_STRIP_EQ_BYPASS));
    Press(Output(0), IDC_STRIP_EQ_BYPASS);
    EXPECT_EQ(Value("out1.eq.bypass"), 1);
    CtrlKey(Panel(), 'Z');
    CtrlKey(Panel(), 'Z');
    EXPECT_EQ(Settings(), start);
    EXPECT_FALSE(Checked(Input(1), IDC_STRIP_EQ_BYPASS));
}

class MatrixTest : public HistoryTest {
protected:
    // Opens the matrix window from the panel (or brings it forward) and runs body in it.
    void InMatrix(const std::function<void(CDialog&)>& body) {
        Press(Panel(), IDC_PANEL_MATRIX);
        ASSERT_NE(Matrix(), nullptr);
        body(*Matrix());
    }
    CDialog* Matrix() const { return static_cast<CDialog*>(Panel()->GetDlgItem(IDC_MATRIX_WND)); }
    static UINT Cell(UINT first, int output, int input) { return first + static_cast<UINT>(output * 8 + input); }
};

TEST_F(MatrixTest, AClickChangesExactlyOneCrosspoint) {
    m_editor.SetMachine_Type(9);  // 4X6
    Image before = Settings(), after;
    std::vector<bool> shown;
    std::vector<std::string> heads;
    InMatrix([&](CDialog& dialog) {
        for (int out = 0; out < 8; ++out) shown.push_back(dialog.GetDlgItem(static_cast<int>(Cell(IDC_MATRIX_ON_FIRST, out, 3)))->IsWindowVisible());
        heads = {dialog.GetDlgItemText(IDC_MATRIX_IN_FIRST + 1), dialog.GetDlgItemText(IDC_MATRIX_OUT_FIRST + 5)};
        EXPECT_FALSE(dialog.GetDlgItem(static_cast<int>(Cell(IDC_MATRIX_GAIN_FIRST, 0, 4)))->IsWindowVisible());
        EXPECT_TRUE(Checked(&dialog, Cell(IDC_MATRIX_ON_FIRST, 2, 2)));  // the diagonal is on
        Press(&dialog, Cell(IDC_MATRIX_ON_FIRST, 1, 2));
        after = Settings();
    });
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, true, true, false, false}));
    EXPECT_EQ(heads, (std::vector<std::string>{"In B", "Out6"}));
    EXPECT_EQ(Changed(before, after), std::vector<std::string>{"out2.mix.in3.on"});
    EXPECT_EQ(Value("out2.mix.in3.on"), 1);
}

TEST_F(MatrixTest, GainsAreTypedAndSteppedAndFollowUndo) {
    const Image start = Settings();
    std::vector<std::string> shown;
    InMatrix([&](CDialog& dialog) {
        const UINT box = Cell(IDC_MATRIX_GAIN_FIRST, 3, 1);
        CWnd* edit = dialog.GetDlgItem(static_cast<int>(box));
        shown.push_back(dialog.GetDlgItemText(static_cast<int>(box)));  // as the channel boxes show 0 dB
        Type(&dialog, box, "-6");
        platform::input::Key(edit, VK_RETURN);
        shown.push_back(dialog.GetDlgItemText(static_cast<int>(box)));
        Type(&dialog, box, "-7.5");
        platform::input::Key(edit, VK_RETURN);
        EXPECT_EQ(Changed(start, Settings()), std::vector<std::string>{"out4.mix.in2.gain"});
        platform::input::Focus(edit);
        platform::input::Key(edit, VK_UP);
        platform::input::Key(edit, VK_DOWN, MK_SHIFT);
        shown.push_back(dialog.GetDlgItemText(static_cast<int>(box)));
        Type(&dialog, box, "99");  // more than a crosspoint takes
        platform::input::Key(edit, VK_RETURN);
        shown.push_back(dialog.GetDlgItemText(static_cast<int>(box)));
        // Undo from inside the window; the window follows.
        CtrlKey(edit, 'Z');
        shown.push_back(dialog.GetDlgItemText(static_cast<int>(box)));
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"0.0", "-6.0", "-8.4", "-8.4", "-7.4"}));
    EXPECT_EQ(Value("out4.mix.in2.gain"), -74);
    EXPECT_EQ(Changed(start, Settings()), std::vector<std::string>{"out4.mix.in2.gain"});
}

TEST_F(MatrixTest, StaysOpenOncePerDeviceFollowsThePanelAndClosesWithAModelChange) {
    m_editor.SetMachine_Type(9);  // 4X6
    const Image start = Settings();
    InMatrix([&](CDialog& dialog) { Press(&dialog, Cell(IDC_MATRIX_ON_FIRST, 1, 2)); });
    CDialog* matrix = Matrix();
    EXPECT_TRUE(matrix->IsWindowVisible());
    EXPECT_TRUE(Checked(matrix, Cell(IDC_MATRIX_ON_FIRST, 1, 2)));
    // Edits elsewhere while it stays open: undo in the panel, a strip's gain.
    CtrlKey(Panel(), 'Z');
    EXPECT_EQ(Settings(), start);
    EXPECT_FALSE(Checked(matrix, Cell(IDC_MATRIX_ON_FIRST, 1, 2)));
    Press(Panel(), IDC_PANEL_REDO);
    EXPECT_TRUE(Checked(matrix, Cell(IDC_MATRIX_ON_FIRST, 1, 2)));
    EXPECT_TRUE(matrix->IsWindowVisible());
    // Opening it again brings the same window forward.
    InMatrix([&](CDialog& dialog) { EXPECT_EQ(&dialog, matrix); });
    // Keys still work in it: Tab moves on, Ctrl+Z undoes.
    CWnd* box = matrix->GetDlgItem(static_cast<int>(Cell(IDC_MATRIX_GAIN_FIRST, 0, 0)));
    platform::input::Focus(box);
    platform::input::Key(box, VK_TAB);
    EXPECT_NE(CWnd::GetFocus(), box);
    EXPECT_EQ(CWnd::GetFocus()->GetParent(), matrix);
    CtrlKey(CWnd::GetFocus(), 'Z');
    EXPECT_FALSE(Checked(matrix, Cell(IDC_MATRIX_ON_FIRST, 1, 2)));
    // Its rows and columns were that model's.
    m_editor.SetMachine_Type(2);
    EXPECT_EQ(Matrix(), nullptr);
}

TEST_F(MatrixTest, CaptionsInBothLanguagesShowWhole) {
    for (const char* lang : {"C.UTF-8", "zh_CN.UTF-8"}) {
        m_env.Set("LANG", lang);
        std::vector<std::string> clipped{"not run"};
        InMatrix([&](CDialog& dialog) { clipped = platform::input::ClippedCaptions(&dialog); });
        EXPECT_EQ(clipped, std::vector<std::string>{}) << lang;
    }
}

}  // namespace
