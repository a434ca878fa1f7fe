// The editor panel through real input.
#include "Channel_Params.h"
#include "KestrelFixture.h"

namespace {

// The id is cast because GetDlgItemText takes an int here.
std::string Text(CWnd* parent, UINT id) { return parent->GetDlgItemText(static_cast<int>(id)); }

// The panel's windows are made the first time it shows, not when it is bound.
TEST_F(KestrelTest, PanelFillsTheMainWindowRightOfTheCardsAndShowsOnRequest) {
    // Once made, the panel keeps the main window's top, right and bottom edges, and its left edge
    // sits 200 pixels right of the main window's, leaving that column to the cards. SW_HIDE only
    // hides it: Panel() stays non-null.
    MyClass editor;
    Bind(editor);
    EXPECT_EQ(Panel(), nullptr);
    editor.Shwo_Window(SW_SHOW);
    ASSERT_NE(Panel(), nullptr);
    CRect panel, main;
    Panel()->GetWindowRect(&panel);
    m_main.GetWindowRect(&main);
    EXPECT_EQ(panel.left - main.left, 200);
    EXPECT_EQ(panel.top, main.top);
    EXPECT_EQ(panel.right, main.right);
    EXPECT_EQ(panel.bottom, main.bottom);
    EXPECT_TRUE(Panel()->IsWindowVisible());
    editor.Shwo_Window(SW_HIDE);
    EXPECT_FALSE(Panel()->IsWindowVisible());
}

// With code 9 (4 in, 6 out), strips exist for all eight channels of each kind, and those past the
// model's counts are hidden, not destroyed. Gain is shown in dB with one decimal. The input's
// first and third strip lines show the PEQ count and the high-pass state, and the output's sixth
// line shows the limiter.
TEST_F(KestrelTest, PanelShowsModelLinkStateAndOneStripPerChannel) {
    MyClass editor;
    Bind(editor);
    editor.SetMachine_Type(9);  // 4X6
    editor.Shwo_Window(SW_SHOW);
    EXPECT_EQ(Text(Panel(), IDC_PANEL_TITLE), "4X6");
    EXPECT_EQ(Text(Panel(), IDC_PANEL_LINK), "Offline");
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(Input(c)->IsWindowVisible(), c < 4) << c;
        EXPECT_EQ(Output(c)->IsWindowVisible(), c < 6) << c;
    }
    EXPECT_EQ(Text(Input(1), IDC_STRIP_NAME), "In B");
    EXPECT_EQ(Text(Output(5), IDC_STRIP_NAME), "Out6");
    EXPECT_EQ(Text(Input(0), IDC_STRIP_GAIN), "0.0");
    EXPECT_EQ(Text(Input(0), IDC_STRIP_LINE_FIRST), "PEQ 0/10");
    EXPECT_EQ(Text(Input(0), IDC_STRIP_LINE_FIRST + 2), "HPF off");
    EXPECT_EQ(Text(Output(0), IDC_STRIP_LINE_FIRST + 5), "Limit off");

    // Changing LANG alone is not enough: the texts are rebuilt when the model is set, so the same
    // code is set once more to refill them in Chinese.
    m_env.Set("LANG", "zh_CN.UTF-8");
    editor.SetMachine_Type(9);
    EXPECT_EQ(Text(Panel(), IDC_PANEL_TITLE), "4进6出");
    EXPECT_EQ(Text(Panel(), IDC_PANEL_LINK), "未连接");
    EXPECT_EQ(Text(Input(0), IDC_STRIP_MUTE), "静音");
}

// Selection draws a coloured bar at the panel's top. The pixel at (300, 1) takes that colour when
// the panel is selected and loses it when it is deselected.
TEST_F(KestrelTest, SelectedPanelCarriesABlueBar) {
    MyClass editor;
    Bind(editor);
    editor.Shwo_Window(SW_SHOW);
    editor.SetSel_Device_Static(1);
    EXPECT_EQ(platform::input::Pixel(Panel(), 300, 1), RGB(0, 120, 215));
    editor.SetSel_Device_Static(0);
    EXPECT_NE(platform::input::Pixel(Panel(), 300, 1), RGB(0, 120, 215));
}

// Gain is kept in tenths of a dB: "-6.5" becomes -65. Entries are clamped to 12.0 dB (120) and
// -60.0 dB (-600). Text that is no number, such as "abc", keeps the previous value, 120 from "99",
// and the field shows it again. The cases run in order, so each one starts from the last. After
// Enter, focus goes to the panel.
TEST_F(KestrelTest, TypedGainTakesEffectWhenEnterIsPressed) {
    MyClass editor;
    Bind(editor);
    editor.Shwo_Window(SW_SHOW);
    const ChannelBlock& block = Channels(*editor.Data());
    struct Case {
        const char* typed;
        int gain;
        const char* shown;
    };
    const Case cases[] = {{"-6.5", -65, "-6.5"}, {"99", 120, "12.0"}, {"abc", 120, "12.0"}, {"-80", -600, "-60.0"}};
    for (const Case& c : cases) {
        Type(Input(2), IDC_STRIP_GAIN, c.typed);
        platform::input::Key(Input(2)->GetDlgItem(IDC_STRIP_GAIN), VK_RETURN);
        EXPECT_EQ(int{block.Inputs[2].Core.Gain}, c.gain) << c.typed;
        EXPECT_EQ(Text(Input(2), IDC_STRIP_GAIN), c.shown) << c.typed;
        EXPECT_EQ(CWnd::GetFocus(), Panel());
    }
    // Only input 2 was typed into, so its neighbours stay at 0.
    EXPECT_EQ(int{block.Inputs[1].Core.Gain}, 0);
    EXPECT_EQ(int{block.Inputs[3].Core.Gain}, 0);

    // Keys of windows outside the panel, and other keys, are left to the main window.
    MSG outside{m_card.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    MSG other{Input(2)->m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    // A return of 0 means the message was not taken, so the main window processes it. A null
    // message pointer also gets 0.
    EXPECT_EQ(DllPreTranslateMessage(&outside), 0);
    EXPECT_EQ(DllPreTranslateMessage(&other), 0);
    EXPECT_EQ(DllPreTranslateMessage(nullptr), 0);
}

TEST_F(KestrelTest, MuteAndPhaseBoxesSetTheirChannel) {
    MyClass editor;
    Bind(editor);
    editor.Shwo_Window(SW_SHOW);
    const ChannelBlock& block = Channels(*editor.Data());
    // Each press toggles one box on one channel. A second press on output 1's mute sets it back to
    // 0, and the same box on other channels stays 0.
    Press(Output(1), IDC_STRIP_MUTE);
    Press(Input(0), IDC_STRIP_PHASE);
    EXPECT_EQ(block.Outputs[1].Core.Mute, 1);
    EXPECT_EQ(block.Inputs[0].Core.Phase, 1);
    EXPECT_EQ(block.Outputs[0].Core.Mute, 0);
    EXPECT_EQ(block.Inputs[1].Core.Phase, 0);
    Press(Output(1), IDC_STRIP_MUTE);
    EXPECT_EQ(block.Outputs[1].Core.Mute, 0);
}

// Puts channels 0 and 2 into group 1 and channel 3 into group 2 in the link window.
void LinkChannels(CDialog& dialog) {
    // Each group list starts at 0, no group, so pressing Down `group` times selects that group. A
    // channel's list is IDC_LINK_GROUP_FIRST plus the channel index.
    const std::pair<int, int> choices[] = {{0, 1}, {2, 1}, {3, 2}};
    for (auto [channel, group] : choices) {
        CWnd* list = dialog.GetDlgItem(static_cast<int>(IDC_LINK_GROUP_FIRST) + channel);
        platform::input::Focus(list);
        for (int step = 0; step < group; ++step) platform::input::Key(list, VK_DOWN);
    }
    Press(&dialog, IDOK);
}

TEST_F(KestrelTest, LinkedInputsMoveTogether) {
    MyClass editor;
    Bind(editor);
    editor.Shwo_Window(SW_SHOW);
    ChannelBlock& block = Channels(*editor.Data());
    // Input 0 gets -3.0 dB and mute before linking, so the test can see what a joining channel
    // takes over.
    block.Inputs[0].Core.Gain = -30;
    block.Inputs[0].Core.Mute = 1;
    std::string title;
    WithNextDialog([&](CDialog& dialog) {
        title = dialog.GetWindowText();
        LinkChannels(dialog);
    });
    // Returns 1 when the window closes with OK. InputLinks holds one group number per input, 0
    // meaning unlinked.
    EXPECT_EQ(editor.Show_InPut_Link(), 1);
    EXPECT_EQ(title, "Input Link");
    EXPECT_EQ((std::vector<int>(block.InputLinks, block.InputLinks + 8)), (std::vector<int>{1, 0, 1, 2, 0, 0, 0, 0}));
    // Joining a group takes the gain and mute of its first channel.
    EXPECT_EQ(int{block.Inputs[2].Core.Gain}, -30);
    EXPECT_EQ(block.Inputs[2].Core.Mute, 1);
    // Channel 3 is the first in group 2, so it keeps its own gain.
    EXPECT_EQ(int{block.Inputs[3].Core.Gain}, 0);

    // After linking, a gain typed on channel 2 and a mute press on channel 0 both reach every
    // member of group 1. -12 becomes -120 on channels 0 and 2, the mute goes from 1 to 0 on both,
    // and both strips redraw. Channels 1 and 3 and the outputs are untouched.
    Type(Input(2), IDC_STRIP_GAIN, "-12");
    platform::input::Key(Input(2)->GetDlgItem(IDC_STRIP_GAIN), VK_RETURN);
    Press(Input(0), IDC_STRIP_MUTE);
    for (int c : {0, 2}) {
        EXPECT_EQ(int{block.Inputs[c].Core.Gain}, -120) << c;
        EXPECT_EQ(block.Inputs[c].Core.Mute, 0) << c;
        EXPECT_EQ(Text(Input(c), IDC_STRIP_GAIN), "-12.0") << c;
    }
    for (int c : {1, 3}) EXPECT_EQ(int{block.Inputs[c].Core.Gain}, 0) << c;
    EXPECT_EQ(int{block.Outputs[0].Core.Gain}, 0);
}

TEST_F(KestrelTest, OutputLinkWindowOffersOnlyTheModelsOutputs) {
    MyClass editor;
    Bind(editor);
    // Code 3 has four outputs, so only the first four group rows are visible, and each row is
    // labelled by its output's name.
    editor.SetMachine_Type(3);  // 2X4
    std::vector<bool> shown;
    WithNextDialog([&](CDialog& dialog) {
        for (int c = 0; c < 8; ++c) shown.push_back(dialog.GetDlgItem(static_cast<int>(IDC_LINK_GROUP_FIRST) + c)->IsWindowVisible());
        EXPECT_EQ(dialog.GetWindowText(), "Output Link");
        EXPECT_EQ(dialog.GetDlgItemText(static_cast<int>(IDC_LINK_ROW_FIRST) + 3), "Out4");
    });
    // The body presses no button, and without OK the call returns 0.
    EXPECT_EQ(editor.Show_OutPut_Link(), 0);  // cancelled
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, false, false, false, false}));
}

}  // namespace
