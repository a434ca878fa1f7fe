// The channel window through real input: the band handles of its graph, its number
// boxes, lists and check boxes, the dynamics curves and the delay's distance, and
// what reaches the device's settings (kinds of change counted by an observer).
#include "Channel_Windows.h"
#include "Channel_Wnd.h"
#include "DataConver.h"
#include "DataConver_Names.h"
#include "NumEdit.h"
#include "core/Settings_Values.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/Input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace input = platform::input;

// Fixture for one device model at a time. Every test gets fresh DeviceData, settings reset to the
// default model, a visible popup that owns the channel windows, and an observer that appends every
// SettingsChange to m_changes. Count then tallies those changes by kind.
class ChannelWindowTest : public ::testing::Test {
protected:
    // Order matters here. The application is set up before GDI+ and before any window is created.
    // LANG is set to C.UTF-8, so the language tests start from the English captions they expect.
    void SetUp() override {
        platform::InitApplication();
        Gdiplus::GdiplusStartupInput startup;
        Gdiplus::GdiplusStartup(&m_gdiplus, &startup, nullptr);
        setenv("LANG", "C.UTF-8", 1);
        m_owner.Create("ChannelWindowOwner", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
        m_settings.Reset(*FindMachineModel(kDefaultMachineCode));
        // The observer is added after Reset, so m_changes starts empty and holds only what the
        // test itself causes; PressAndReleaseWithoutMovingChangesNothing depends on this.
        m_settings.AddObserver([this](const SettingsChange& change) { m_changes.push_back(change); });
    }

    // Teardown runs in reverse order: the channel windows are released while their owner and GDI+
    // still exist, then the owner is destroyed, and only then is GDI+ shut down.
    void TearDown() override {
        m_windows.clear();
        m_owner.DestroyWindow();
        Gdiplus::GdiplusShutdown(m_gdiplus);
    }

    CChannel_Wnd& Open(ChannelDirection direction, int channel) {
        // The windows are held by unique_ptr, so growing the vector never moves a window, and each
        // returned reference stays valid until TearDown.
        m_windows.push_back(std::make_unique<CChannel_Wnd>(m_data, m_settings, direction, channel));
        // Each window gets its own child id, 7300 plus the count so far: 7301 for the first window
        // opened in a test, 7302 for the second.
        m_windows.back()->CreateChannelWnd(&m_owner, 7300 + static_cast<UINT>(m_windows.size()));
        // Activating the new window sends later key and mouse input to it rather than to a window
        // opened earlier.
        input::Activate(m_windows.back().get());
        return *m_windows.back();
    }

    // The parameter's current raw integer as the settings hold it, for example tenths of a dB for
    // gains.
    std::int64_t Raw(const std::string& path) const { return m_settings.Raw(path.c_str()); }

    int Count(ChangeKind kind) const {
        // Counts only the changes recorded since SetUp or since the last m_changes.clear().
        return static_cast<int>(std::ranges::count_if(m_changes, [kind](const auto& c) { return c.Kind == kind; }));
    }

    static std::string Text(CChannel_Wnd& window, const std::string& path) {
        // The text the parameter's control shows right now, read from the window itself rather
        // than from the settings.
        return window.ParamControl(path)->GetWindowText();
    }

    // Replaces a number box's text by typing and leaves it with Tab.
    static void TypeInto(CChannel_Wnd& window, const std::string& path, const std::string& text) {
        // SetSel(0, -1) selects everything, so the typed text replaces the old value instead of
        // joining it, and the Tab press makes the box give up focus.
        CWnd* box = window.ParamControl(path);
        input::Focus(box);
        static_cast<CEdit*>(box)->SetSel(0, -1);
        input::Type(box, text);
        input::Key(box, VK_TAB);
    }

    // m_data must be declared before m_settings, because members are built in declaration order
    // and m_settings is built from m_data.
    DeviceData m_data{};
    CDevice_Settings m_settings{m_data};
    std::vector<SettingsChange> m_changes;
    CWnd m_owner;
    std::vector<std::unique_ptr<CChannel_Wnd>> m_windows;
    // The token returned by GdiplusStartup, which GdiplusShutdown needs in TearDown.
    ULONG_PTR m_gdiplus = 0;
};

std::vector<std::uint8_t> Image(const CDevice_Settings& settings) {
    // The vector copies the bytes, so a snapshot taken before an edit keeps the old values.
    const auto image = settings.Space(SettingSpace::Image);
    return {image.begin(), image.end()};
}

// The image bytes that differ, as the parameters that hold them.
std::vector<std::string> ChangedParams(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after) {
    // Expects after to be at least as long as before, since it is indexed by before's size.
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) continue;
        // Each differing byte is mapped to the setting that holds it; a byte outside every setting
        // is named by its index, as "byte 17".
        const Setting* s = SettingAt(i);
        const std::string path = s ? s->Path : "byte " + std::to_string(i);
        // Neighbouring differing bytes of one parameter collapse into a single entry. The result
        // follows byte offsets, so the expected lists give parameters in image order.
        if (paths.empty() || paths.back() != path) paths.push_back(path);
    }
    return paths;
}

bool Near(COLORREF a, COLORREF b, int tolerance = 40) {
    // Each channel is checked on its own rather than as a sum: with the default of 40, RGB(80,
    // 200, 255) and RGB(100, 170, 255) count as near. The BYTE values promote to int, so abs sees
    // negative differences.
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// The plot area inside the graph's client rectangle. The conversion functions work relative to it,
// which is why the tests subtract plot.left and plot.top.
CRect PlotOf(CResponse_Graph& graph) {
    CRect client;
    graph.GetClientRect(&client);
    return CResponse_Graph::PlotRect(client);
}

// Drops the alpha, keeping only red, green and blue for comparison with pixels.
COLORREF ColorOf(Gdiplus::Color c) { return RGB(c.GetR(), c.GetG(), c.GetB()); }

TEST_F(ChannelWindowTest, DraggingAHandleMovesThatBandOnlyAsOneUndoStep) {
    CChannel_Wnd& window = Open(DirectionInput, 0);
    CResponse_Graph& graph = window.Graph();
    const std::vector<std::uint8_t> before = Image(m_settings);
    const CPoint start = graph.HandlePoint(2);  // band 3: 125 Hz, 0 dB
    // Moving right and up means a higher frequency and a higher gain, which is why the test later
    // expects a positive gain.
    const CPoint end = start + CSize(80, -60);

    input::MouseDown(&graph, start);
    for (int step = 1; step <= 4; ++step) {
        // Each move with the button held yields exactly one Live change, so after the fourth move
        // there are four, and still no Edit until the release.
        input::MouseMove(&graph, start + CSize(20 * step, -15 * step), MK_LBUTTON);
        EXPECT_EQ(Count(ChangeKind::Live), step);
        // The number boxes follow while the handle moves.
        EXPECT_EQ(Text(window, "in1.peq3.freq"), std::to_string(Raw("in1.peq3.freq")));
    }
    EXPECT_EQ(Count(ChangeKind::Edit), 0);
    input::MouseUp(&graph, end);
    // This is an ASSERT rather than an EXPECT because m_changes.back() below must be that Edit.
    ASSERT_EQ(Count(ChangeKind::Edit), 1);

    const CRect plot = PlotOf(graph);
    // The release point is converted back to frequency and gain. The frequency may be off by 1%
    // plus 1 Hz, so at 400 Hz that is ±5 Hz.
    const double freq = XToFreqF(end.x - plot.left, plot.Width());
    const double gain = YToDb40F(end.y - plot.top, plot.Height());
    EXPECT_NEAR(static_cast<double>(Raw("in1.peq3.freq")), freq, freq * 0.01 + 1);
    // Gain is raw in tenths of a dB: a raw 60 is 6.0 dB, which is compared within 0.3 dB.
    EXPECT_NEAR(Raw("in1.peq3.gain") / 10.0, gain, 0.3);
    EXPECT_GT(Raw("in1.peq3.gain"), 0);
    // Only band 3's gain and frequency bytes differ from the snapshot, listed in the order of
    // their offsets.
    EXPECT_EQ(ChangedParams(before, Image(m_settings)), (std::vector<std::string>{"in1.peq3.gain", "in1.peq3.freq"}));

    // The one Edit carries the values from before the drag: undoing it restores them.
    const SettingsChange& edit = m_changes.back();
    ASSERT_EQ(edit.Params.size(), 2u);
    for (const ParamChange& p : edit.Params) {
        // Each ParamChange's Before bytes equal the pre-drag snapshot at that parameter's offset,
        // which is what lets undo restore it.
        EXPECT_TRUE(std::equal(p.Before.begin(), p.Before.end(), before.begin() + p.Param->Offset)) << p.Param->Path;
    }
    // The handle is drawn where it went, in the channel's colour.
    EXPECT_TRUE(Near(input::Pixel(&graph, end.x, end.y), ColorOf(ChannelColors[0]))) << std::hex
                                                                                     << input::Pixel(&graph, end.x, end.y);
}

TEST_F(ChannelWindowTest, PressAndReleaseWithoutMovingChangesNothing) {
    CChannel_Wnd& window = Open(DirectionInput, 0);
    // A click on band 6's handle without moving records no change of any kind, not even a Live
    // change or an Edit with unchanged values.
    input::Click(&window.Graph(), window.Graph().HandlePoint(5));
    EXPECT_TRUE(m_changes.empty());
}

TEST_F(ChannelWindowTest, WheelSetsQAndDoubleClickBypassesTheBandUnderThePointer) {
    CChannel_Wnd& window = Open(DirectionOutput, 1);
    CResponse_Graph& graph = window.Graph();
    // Handle index 6 is band 7, peq7, since band numbers start at 1.
    const CPoint handle = graph.HandlePoint(6);
    input::Wheel(&graph, handle, WHEEL_DELTA);
    // Q is raw in hundredths: 141 times 1.12 is 157.9, which rounds to 158.
    EXPECT_EQ(Raw("out2.peq7.q"), 158);  // 1.41 * 1.12
    // One wheel event of two notches divides twice: 158 / 1.12 / 1.12 = 125.96, which rounds to
    // 126.
    input::Wheel(&graph, handle, -2 * WHEEL_DELTA);
    EXPECT_EQ(Raw("out2.peq7.q"), 126);
    EXPECT_EQ(Text(window, "out2.peq7.q"), "1.26");
    // The neighbouring band keeps its 141, so the wheel acts only on the band under the pointer.
    EXPECT_EQ(Raw("out2.peq6.q"), 141);

    input::DoubleClick(&graph, handle);
    EXPECT_EQ(Raw("out2.peq7.bypass"), 1);
    EXPECT_EQ(static_cast<CButton*>(window.ParamControl("out2.peq7.bypass"))->GetCheck(), BST_CHECKED);
    // A bypassed band's handle is hollow.
    EXPECT_FALSE(Near(input::Pixel(&graph, handle.x, handle.y), ColorOf(ChannelColors[1])));
    input::DoubleClick(&graph, handle);
    EXPECT_EQ(Raw("out2.peq7.bypass"), 0);
    // Four Edits: the two wheel events and the two double clicks. None of them passes through a
    // Live change.
    EXPECT_EQ(Count(ChangeKind::Edit), 4);
    EXPECT_EQ(Count(ChangeKind::Live), 0);
}

TEST_F(ChannelWindowTest, TypedValuesMoveTheHandleAndArrowsStepThem) {
    CChannel_Wnd& window = Open(DirectionInput, 2);
    CResponse_Graph& graph = window.Graph();
    TypeInto(window, "in3.peq1.freq", "1000");
    TypeInto(window, "in3.peq1.gain", "-6.5");
    EXPECT_EQ(Raw("in3.peq1.freq"), 1000);
    // Typed -6.5 dB is held as raw -65, in tenths.
    EXPECT_EQ(Raw("in3.peq1.gain"), -65);
    const CRect plot = PlotOf(graph);
    const CPoint handle = graph.HandlePoint(0);
    // The handle sits within one pixel of where 1000 Hz and -6.5 dB map inside the plot.
    EXPECT_NEAR(handle.x, plot.left + FreqToXF(1000, plot.Width()), 1);
    EXPECT_NEAR(handle.y, plot.top + DbToY40F(-6.5, plot.Height()), 1);

    CWnd* freq = window.ParamControl("in3.peq1.freq");
    input::Focus(freq);
    input::Key(freq, VK_UP);
    input::Key(freq, VK_UP);
    // Two Up presses from 1000 reach 1002, one raw step each.
    EXPECT_EQ(Raw("in3.peq1.freq"), 1002);
    // Out of range is held at the range's end; text that is no number changes nothing.
    TypeInto(window, "in3.peq1.gain", "45");
    // 45 dB is above the range, so it is held at raw 200, and the box shows it back as 20.0.
    EXPECT_EQ(Raw("in3.peq1.gain"), 200);
    EXPECT_EQ(Text(window, "in3.peq1.gain"), "20.0");
    TypeInto(window, "in3.peq1.gain", "-");
    // A lone "-" is no number: both the raw value and the shown text stay at 20.0.
    EXPECT_EQ(Raw("in3.peq1.gain"), 200);
    EXPECT_EQ(Text(window, "in3.peq1.gain"), "20.0");
    // Enter takes the text at once, to the nearest step.
    CWnd* q = window.ParamControl("in3.peq1.q");
    input::Focus(q);
    static_cast<CEdit*>(q)->SetSel(0, -1);
    input::Type(q, "2.29");
    input::Key(q, VK_RETURN);
    // Enter commits 2.29 as raw 229 but, unlike Tab, leaves focus in the box.
    EXPECT_EQ(Raw("in3.peq1.q"), 229);
    EXPECT_EQ(CWnd::GetFocus(), q);
}

TEST_F(ChannelWindowTest, ListsAndBypassBoxesSetTheirModule) {
    CChannel_Wnd& window = Open(DirectionInput, 0);
    struct Case {
        const char* path;
        std::int64_t after;
    };
    // The expected values mean every module's bypass box starts checked and mute starts off, so
    // one click gives 0 for the bypasses and 1 for mute.
    for (const Case c : {Case{"in1.gate.bypass", 0}, Case{"in1.comp.bypass", 0}, Case{"in1.fbx.bypass", 0},
                         Case{"in1.deq2.bypass", 0}, Case{"in1.hpf.bypass", 0}, Case{"in1.mute", 1}}) {
        CWnd* box = window.ParamControl(c.path);
        CRect r;
        box->GetClientRect(&r);
        // The click lands 8 pixels in from the left, halfway down, where the box's check mark is.
        input::Click(box, CPoint(8, r.Height() / 2));
        EXPECT_EQ(Raw(c.path), c.after) << c.path;
    }
    CWnd* type = window.ParamControl("in1.lpf.type");
    input::Focus(type);
    input::Key(type, VK_DOWN);
    // One Down press from the focused list gives raw 2, and the list's item at index 2 is checked
    // to read BW_18.
    EXPECT_EQ(Raw("in1.lpf.type"), 2);
    EXPECT_EQ(static_cast<CComboBox*>(type)->GetLBText(2), "BW_18");
}

TEST_F(ChannelWindowTest, DynamicsCurveFollowsThresholdAndBypass) {
    CChannel_Wnd& window = Open(DirectionInput, 0);
    // The curve is reached by its dialog id, since it is not one parameter's control.
    auto* curve = static_cast<CDynamics_Curve*>(window.GetDlgItem(CChannel_Wnd::IDC_CW_COMP_CURVE));
    CRect client;
    curve->GetClientRect(&client);
    // Above a -30 dB threshold at 4:1, +10 dB in comes out at -20 dB.
    TypeInto(window, "in1.comp.threshold", "-30");
    TypeInto(window, "in1.comp.ratio", "4");
    // The compressor starts bypassed, so this click turns it on.
    input::Click(window.ParamControl("in1.comp.bypass"), CPoint(8, 10));
    const int x = CDynamics_Curve::LevelToX(10, client);
    const COLORREF on = input::Pixel(curve, x, CDynamics_Curve::LevelToY(-20, client));
    EXPECT_TRUE(Near(on, RGB(80, 200, 255))) << std::hex << on;
    // Where a straight through line would be, at +10 dB out, the curve's colour is absent, which
    // shows the curve bends.
    EXPECT_FALSE(Near(input::Pixel(curve, x, CDynamics_Curve::LevelToY(10, client)), RGB(80, 200, 255)));
    // The threshold's mark moves with it.
    const int mark = CDynamics_Curve::LevelToX(-30, client);
    // The threshold mark is drawn 10 pixels above the curve's bottom edge, at the threshold's x.
    EXPECT_EQ(input::Pixel(curve, mark, client.Height() - 10), RGB(230, 140, 30));
    TypeInto(window, "in1.comp.threshold", "-50");
    EXPECT_NE(input::Pixel(curve, mark, client.Height() - 10), RGB(230, 140, 30));
    EXPECT_EQ(input::Pixel(curve, CDynamics_Curve::LevelToX(-50, client), client.Height() - 10), RGB(230, 140, 30));
    // With the threshold at -50, +10 dB in gives -50 + (10 + 50) / 4 = -35 dB out.
    EXPECT_TRUE(Near(input::Pixel(curve, x, CDynamics_Curve::LevelToY(-35, client)), RGB(80, 200, 255)));
    // Bypassed, the curve turns grey.
    input::Click(window.ParamControl("in1.comp.bypass"), CPoint(8, 10));
    // A second click bypasses the compressor again, and the blue disappears from that point.
    EXPECT_FALSE(Near(input::Pixel(curve, x, CDynamics_Curve::LevelToY(-35, client)), RGB(80, 200, 255)));
}

TEST_F(ChannelWindowTest, DelayShowsTheDistanceSoundTravels) {
    CChannel_Wnd& window = Open(DirectionOutput, 0);
    TypeInto(window, "out1.delay", "10.01");
    // Delay is raw in hundredths of a millisecond, so 10.01 is 1001.
    EXPECT_EQ(Raw("out1.delay"), 1001);
    // The expected text matches 343 m/s: 10.01 ms is 3.433 m, or 11.26 ft at 0.3048 m per foot.
    EXPECT_EQ(window.GetDlgItemText(CChannel_Wnd::IDC_CW_DISTANCE), "= 3.43 m  /  11.26 ft");
    CWnd* delay = window.ParamControl("out1.delay");
    input::Focus(delay);
    input::Key(delay, VK_DOWN);
    // Down takes one raw step, 0.01 ms. The result, 10.00 ms, is 11.25 ft, while the metres still
    // round to 3.43.
    EXPECT_EQ(Raw("out1.delay"), 1000);
    EXPECT_EQ(window.GetDlgItemText(CChannel_Wnd::IDC_CW_DISTANCE), "= 3.43 m  /  11.25 ft");
}

TEST_F(ChannelWindowTest, LinkedChannelsFollowTheDragAndTheirWindowsShowIt) {
    // Both inputs are linked in a single Edit before either window opens, so each window is built
    // with the link already set.
    m_settings.Change(ChangeKind::Edit, [](ProcessorSettings& s) {
        WriteRaw(*FindSetting("in1.link"), s.Image, 1);
        WriteRaw(*FindSetting("in2.link"), s.Image, 1);
        return true;
    });
    CChannel_Wnd& first = Open(DirectionInput, 0);
    CChannel_Wnd& second = Open(DirectionInput, 1);
    const CPoint start = first.Graph().HandlePoint(4);
    input::MouseDown(&first.Graph(), start);
    input::MouseMove(&first.Graph(), start + CSize(30, -40), MK_LBUTTON);
    input::MouseUp(&first.Graph(), start + CSize(30, -40));
    EXPECT_EQ(Raw("in2.peq5.freq"), Raw("in1.peq5.freq"));
    EXPECT_EQ(Raw("in2.peq5.gain"), Raw("in1.peq5.gain"));
    // A nonzero gain shows the drag really moved band 5, so the equal values above are not just
    // two untouched defaults.
    EXPECT_NE(Raw("in2.peq5.gain"), 0);
    // The second window redraws its handle at the same point as the first.
    EXPECT_EQ(second.Graph().HandlePoint(4), first.Graph().HandlePoint(4));
    EXPECT_EQ(Text(second, "in2.peq5.freq"), std::to_string(Raw("in1.peq5.freq")));
}

TEST_F(ChannelWindowTest, TabReachesEveryControl) {
    for (ChannelDirection direction : {DirectionInput, DirectionOutput}) {
        CChannel_Wnd& window = Open(direction, 0);
        std::vector<CWnd*> reached;
        input::Focus(window.ParamControl(direction == DirectionInput ? "in1.gain" : "out1.gain"));
        // The loop stops at the first control reached twice, so reached holds each control of the
        // Tab cycle once. The cap of 400 ends a cycle that never closes.
        for (int k = 0; k < 400; ++k) {
            CWnd* focus = CWnd::GetFocus();
            if (std::ranges::find(reached, focus) != reached.end()) break;
            reached.push_back(focus);
            input::Key(focus, VK_TAB);
        }
        // Sliders: gain, delay, the two crossover frequencies, and the dynamics' numbers;
        // on an output each crosspoint's level as well.
        const std::size_t sliders = direction == DirectionInput ? 4 + 4 + 5 : 4 + 5 + 3 + 8;
        // The other controls sum to 111 on an input and 88 on an output, so the cycle should hold
        // 124 and 108 controls.
        const std::size_t controls = sliders + (direction == DirectionInput ? 5 * 10 + 3 * 2 + 3 + 1 + 5 + 6 + 3 + 9 * 4 + 1
                                                                            : 5 * 10 + 3 * 2 + 3 + 1 + 6 + 4 + 2 * 8 + 1 + 1);
        EXPECT_EQ(reached.size(), controls) << (direction == DirectionInput ? "input" : "output");
    }
}

TEST_F(ChannelWindowTest, OutputShowsTheTotalResponseFromAChosenInput) {
    CChannel_Wnd& window = Open(DirectionOutput, 0);
    m_settings.Change(ChangeKind::Edit, [](ProcessorSettings& s) {
        // Lowering in1's gain to -10 dB gives the total curve a known level to look for.
        WriteRaw(*FindSetting("in1.gain"), s.Image, -100);  // -10 dB
        return true;
    });
    CResponse_Graph& graph = window.Graph();
    const CRect plot = PlotOf(graph);
    const int x = plot.left + static_cast<int>(FreqToXF(1000, plot.Width()));
    const int y = plot.top + static_cast<int>(DbToY40F(-10, plot.Height()));
    // Before an input is chosen in the list, nothing white stands at 1 kHz, -10 dB.
    EXPECT_FALSE(Near(input::Pixel(&graph, x, y), RGB(255, 255, 255)));
    auto* list = static_cast<CComboBox*>(window.GetDlgItem(CChannel_Wnd::IDC_CW_TOTAL));
    input::Focus(list);
    // Down picks the list's next entry. The white total curve then passes near 1 kHz at -10 dB,
    // checked with a wider tolerance of 60.
    input::Key(list, VK_DOWN);
    EXPECT_TRUE(Near(input::Pixel(&graph, x, y), RGB(255, 255, 255), 60)) << std::hex << input::Pixel(&graph, x, y);
    // The curve follows the crosspoint.
    input::Click(window.ParamControl("out1.mix.in1.on"), CPoint(8, 10));
    EXPECT_EQ(Raw("out1.mix.in1.on"), 0);
    EXPECT_FALSE(Near(input::Pixel(&graph, x, y), RGB(255, 255, 255), 60));
}

// Any pixel of the graph in the rectangle near colour.
bool AnyIn(CResponse_Graph& graph, const CRect& area, COLORREF color) {
    // Scans column by column and stops at the first pixel within 12 of the colour. An empty
    // rectangle gives false.
    for (int x = area.left; x < area.right; ++x) {
        for (int y = area.top; y < area.bottom; ++y) {
            if (Near(input::Pixel(&graph, x, y), color, 12)) return true;
        }
    }
    return false;
}

TEST_F(ChannelWindowTest, DynamicEqBandsShowTheirFullActionAndFeedbackSuppressorItsNotches) {
    CChannel_Wnd& window = Open(DirectionInput, 0);
    CResponse_Graph& graph = window.Graph();
    const CRect plot = PlotOf(graph);
    // deq2 at 500 Hz, +9 dB at full action: its curve, faint orange, rises to its
    // handle there (the flank left of the handle, where no label stands).
    const int x = plot.left + static_cast<int>(FreqToXF(500, plot.Width()));
    const int y = plot.top + static_cast<int>(DbToY40F(9, plot.Height()));
    const int zero = plot.top + static_cast<int>(DbToY40F(0, plot.Height()));
    // A strip from 40 to 12 pixels left of the handle, from the handle's height down to 2 pixels
    // above the 0 dB line.
    const CRect flank(x - 40, y, x - 12, zero - 2);
    // A blend from RGB(14, 16, 19) toward orange RGB(230, 140, 30) by 90/255, with integer
    // division: RGB(90, 59, 22).
    const COLORREF faint = RGB(14 + (230 - 14) * 90 / 255, 16 + (140 - 16) * 90 / 255, 19 + (30 - 19) * 90 / 255);
    const auto set = [this](const char* path, std::int64_t raw) {
        // Each call is one Edit of a single parameter, applied directly to the settings.
        m_settings.ChangeRaw(ChangeKind::Edit, *FindSetting(path), raw);
    };
    set("in1.deq2.gain", 90);
    EXPECT_FALSE(AnyIn(graph, flank, faint)) << "a bypassed band shows no curve";
    set("in1.deq2.bypass", 0);
    EXPECT_TRUE(AnyIn(graph, flank, faint));
    // At rest the band is flat: the combined curve stays at 0 dB there.
    EXPECT_TRUE(AnyIn(graph, CRect(x - 30, zero - 1, x - 28, zero + 2), ColorOf(ChannelColors[0])));
    EXPECT_FALSE(AnyIn(graph, CRect(x - 30, y, x - 28, zero - 3), ColorOf(ChannelColors[0])));
    // Its handle is a filled square in that orange at (500 Hz, +9 dB).
    const CPoint handle = graph.HandlePoint(kEqBands + 1);
    EXPECT_LE(std::abs(handle.x - x), 1);
    EXPECT_LE(std::abs(handle.y - y), 1);
    // The pixel 4 down and 4 right of the handle's centre lies inside the filled square.
    EXPECT_TRUE(Near(input::Pixel(&graph, handle.x + 4, handle.y + 4), RGB(230, 140, 30), 30));

    // The suppressor's note stands in the plot's top right corner while it is on.
    const auto noteShown = [&] {
        // The strip searched for the note: from 120 to 6 pixels left of the plot's right edge, and
        // rows 3 to 15 below its top.
        for (int px = plot.right - 120; px < plot.right - 6; ++px) {
            for (int py = plot.top + 3; py < plot.top + 16; ++py) {
                if (Near(input::Pixel(&graph, px, py), RGB(170, 176, 184), 30)) return true;
            }
        }
        return false;
    };
    set("in1.fbx.bypass", 1);
    EXPECT_FALSE(noteShown());
    set("in1.fbx.bypass", 0);
    EXPECT_TRUE(noteShown());
}

TEST_F(ChannelWindowTest, DraggingADynamicEqHandleSetsThatBandsFrequencyAndGain) {
    CChannel_Wnd& window = Open(DirectionInput, 0);
    CResponse_Graph& graph = window.Graph();
    const std::vector<std::uint8_t> before = Image(m_settings);
    const CPoint start = graph.HandlePoint(kEqBands);  // deq1: 100 Hz, 0 dB, clear of the EQ handles
    // Moving right and down means a higher frequency and a lower gain, so the gain ends below
    // zero.
    const CPoint end = start + CSize(60, 50);
    input::MouseDown(&graph, start);
    input::MouseMove(&graph, start + CSize(30, 25), MK_LBUTTON);
    input::MouseMove(&graph, end, MK_LBUTTON);
    input::MouseUp(&graph, end);
    // Two moves mean two Live changes, then the release makes one Edit.
    EXPECT_EQ(Count(ChangeKind::Live), 2);
    ASSERT_EQ(Count(ChangeKind::Edit), 1);
    EXPECT_EQ(ChangedParams(before, Image(m_settings)), (std::vector<std::string>{"in1.deq1.freq", "in1.deq1.gain"}));
    const CRect plot = PlotOf(graph);
    EXPECT_NEAR(static_cast<double>(Raw("in1.deq1.freq")), XToFreqF(end.x - plot.left, plot.Width()), 5.0);
    EXPECT_NEAR(Raw("in1.deq1.gain") / 10.0, YToDb40F(end.y - plot.top, plot.Height()), 0.3);
    EXPECT_LT(Raw("in1.deq1.gain"), 0);
    // The handle is redrawn exactly at the release pixel, with no rounding drift.
    EXPECT_EQ(graph.HandlePoint(kEqBands), end);
}

// The knob's centre for a position: the skin's caps are 10 pixels wide, no margins.
int KnobX(const CParam_Slider& slider) {
    CRect client;
    slider.GetClientRect(&client);
    // PosOf of the largest int32 stands for the slider's last position.
    const int last = slider.PosOf(std::numeric_limits<std::int32_t>::max());
    // Position 0 maps to x = 5 and the last position to the width minus 5. For example, a width of
    // 210, a last position of 1000 and a position of 500 give 200 * 0.5 + 5 = 105.
    return static_cast<int>((client.Width() - 10) * static_cast<double>(slider.GetPos()) / last) + 5;
}

std::int64_t BoxValue(CChannel_Wnd& window, const std::string& path) {
    return static_cast<CNumEdit*>(window.ParamControl(path))->GetValue();
}

class SliderTest : public ChannelWindowTest {
protected:
    void SetUp() override {
        ChannelWindowTest::SetUp();
        // With the clock manual, time moves only on ClockAdvance, so timed slider updates happen
        // just when a test allows them.
        platform::ClockSetManual(true);
    }
    void TearDown() override {
        // Real time is restored before the base teardown, the reverse of SetUp's order.
        platform::ClockSetManual(false);
        ChannelWindowTest::TearDown();
    }
};

TEST_F(SliderTest, DragIsLiveThenOneEditOfThatParameterAndTheNumberBoxFollows) {
    struct Case {
        ChannelDirection direction;
        const char* path;
        int dx;
    };
    const Case cases[] = {{DirectionInput, "in1.gain", -30},
                          {DirectionInput, "in1.comp.threshold", -25},
                          {DirectionInput, "in1.lpf.freq", -40},
                          {DirectionOutput, "out1.mix.in2.gain", -50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Windows from earlier cases stay open, so clearing makes each case count only its own
        // changes.
        m_changes.clear();
        CChannel_Wnd& window = Open(c.direction, 0);
        CParam_Slider& slider = *window.ParamSlider(c.path);
        const std::vector<std::uint8_t> before = Image(m_settings);
        // The drag starts on the knob's centre, halfway down the slider.
        const CPoint start(KnobX(slider), CParam_Slider::kHeight / 2);
        input::MouseDown(&slider, start);
        for (int step = 1; step <= 3; ++step) {
            // Integer steps of dx / 3: for -25 the moves go to -8, -16, then -25.
            input::MouseMove(&slider, start + CSize(c.dx * step / 3, 0), MK_LBUTTON);
            // The Live count is checked only after 50 ms pass and pending events run.
            platform::ClockAdvance(50);
            platform::ProcessPendingEvents();
            EXPECT_EQ(Count(ChangeKind::Live), step);
            EXPECT_EQ(Count(ChangeKind::Edit), 0);
            // The raw value always matches the slider's current position.
            EXPECT_EQ(Raw(c.path), slider.RawOf(slider.GetPos()));
        }
        // The release falls where the third move ended, at the full dx.
        input::MouseUp(&slider, start + CSize(c.dx, 0));
        platform::ProcessPendingEvents();
        ASSERT_EQ(Count(ChangeKind::Edit), 1);
        // Only the dragged parameter's bytes differ from the snapshot.
        EXPECT_EQ(ChangedParams(before, Image(m_settings)), std::vector<std::string>{c.path});
        // The one Edit carries the value from before the drag: one undo step.
        const SettingsChange& edit = m_changes.back();
        ASSERT_EQ(edit.Params.size(), 1u);
        EXPECT_TRUE(std::equal(edit.Params[0].Before.begin(), edit.Params[0].Before.end(),
                               before.begin() + edit.Params[0].Param->Offset));
        // The number box shows the final value once the drag ends.
        EXPECT_EQ(BoxValue(window, c.path), Raw(c.path));
    }
}

TEST_F(SliderTest, TypedValueAndKeysMoveTheKnob) {
    CChannel_Wnd& window = Open(DirectionInput, 0);
    CParam_Slider& slider = *window.ParamSlider("in1.gain");
    TypeInto(window, "in1.gain", "-20");
    EXPECT_EQ(Raw("in1.gain"), -200);
    EXPECT_EQ(slider.GetPos(), slider.PosOf(-200));
    // The cap stands where the value is, the groove lit left of it and dark right of it.
    const int x = KnobX(slider);
    // The cap is checked 3 pixels left of centre, row 3. The lit groove is 12 pixels left, row 9,
    // and the dark groove 12 pixels right.
    EXPECT_TRUE(Near(input::Pixel(&slider, x - 3, 3), RGB(200, 204, 210), 10)) << std::hex << input::Pixel(&slider, x - 3, 3);
    EXPECT_TRUE(Near(input::Pixel(&slider, x - 12, 9), RGB(0, 120, 215), 10));
    EXPECT_TRUE(Near(input::Pixel(&slider, x + 12, 9), RGB(30, 34, 40), 10));

    struct Key_Case {
        UINT key;
        std::int64_t raw;
    };
    const auto& row = *FindSetting("in1.gain")->Row;
    // Right and Up add one step, Left and Down take one. Page Down (VK_NEXT) adds one twentieth of
    // Max - Min with integer division, while End and Home jump to the range's ends.
    const Key_Case keys[] = {{VK_RIGHT, -199}, {VK_UP, -198}, {VK_LEFT, -199}, {VK_DOWN, -200}, {VK_NEXT, -200 + (row.Max - row.Min) / 20},
                             {VK_END, row.Max},  {VK_HOME, row.Min}};
    input::Focus(&slider);
    for (const Key_Case& k : keys) {
        const int edits = Count(ChangeKind::Edit);
        input::Key(&slider, k.key);
        platform::ProcessPendingEvents();
        EXPECT_EQ(Raw("in1.gain"), k.raw) << k.key;
        // Every key press is exactly one Edit, with the box following.
        EXPECT_EQ(Count(ChangeKind::Edit), edits + 1) << k.key;
        EXPECT_EQ(BoxValue(window, "in1.gain"), k.raw);
    }
}

TEST_F(SliderTest, FrequencySliderIsLogarithmicAndLevelSliderLinear) {
    CChannel_Wnd& window = Open(DirectionInput, 0);
    const CParam_Slider& freq = *window.ParamSlider("in1.hpf.freq");
    ASSERT_TRUE(freq.IsLogarithmic());
    // Each decade takes the same travel; the middle is the geometric middle.
    const int decade = freq.PosOf(200) - freq.PosOf(20);
    EXPECT_GT(decade, 0);
    EXPECT_EQ(freq.PosOf(2000) - freq.PosOf(200), decade);
    EXPECT_EQ(freq.PosOf(20000) - freq.PosOf(2000), decade);
    // The position halfway between 20 and 20000 Hz gives the geometric middle: sqrt(20 * 20000) is
    // about 632 Hz.
    EXPECT_NEAR(static_cast<double>(freq.RawOf((freq.PosOf(20) + freq.PosOf(20000)) / 2)), 632.0, 10.0);
    const CParam_Slider& gain = *window.ParamSlider("in1.gain");
    EXPECT_FALSE(gain.IsLogarithmic());
    // The gain slider is linear: raw -100 to 0 takes the same travel as 0 to 100, which is ±10 dB.
    EXPECT_EQ(gain.PosOf(0) - gain.PosOf(-100), gain.PosOf(100) - gain.PosOf(0));
}

TEST_F(ChannelWindowTest, OpenWindowsCaptionAnewWhenTheLanguageChanges) {
    CChannel_Windows windows(m_data, m_settings, {});
    CChannel_Wnd& input = windows.Open(&m_owner, DirectionInput, 0);
    CChannel_Wnd& output = windows.Open(&m_owner, DirectionOutput, 1);
    // -3.5 dB is set before any language change, so the rebuilt controls must bring it back.
    m_settings.ChangeRaw(ChangeKind::Edit, *FindSetting("in1.gain"), -35);
    struct Case {
        const char* lang;
        const char* bypass;
        const char* phase;
        const char* model;
    };
    const Case cases[] = {{"zh_CN.UTF-8", "旁通", "显示相位", "Chinese"}, {"C.UTF-8", "Bypass", "Show phase", "English"}};
    for (const Case& c : cases) {
        setenv("LANG", c.lang, 1);
        // Refresh is called after LANG changes, and each open window is captioned again.
        windows.Refresh();
        for (CChannel_Wnd* window : {&input, &output}) {
            const std::string prefix = window == &input ? "in1." : "out2.";
            EXPECT_EQ(window->ParamControl(prefix + "comp.bypass")->GetWindowText(), c.bypass) << c.lang;
            EXPECT_EQ(window->GetDlgItemText(CChannel_Wnd::IDC_CW_PHASE_VIEW), c.phase) << c.lang;
            EXPECT_EQ(input::ClippedCaptions(window), std::vector<std::string>{}) << c.lang;
            const MachineModel& model = m_settings.Model();
            // The caption starts with the model's name in that language. c.model only picks which
            // of the two fields to use.
            EXPECT_EQ(window->GetWindowText().find(std::string(c.model) == "Chinese" ? model.Chinese : model.English), 0u);
        }
        // The controls made anew show the settings and still edit them.
        EXPECT_EQ(static_cast<CNumEdit*>(input.ParamControl("in1.gain"))->GetValue(), -35);
        EXPECT_EQ(input.ParamSlider("in1.gain")->GetPos(), input.ParamSlider("in1.gain")->PosOf(-35));
        TypeInto(input, "in1.gate.threshold", "-40");
        EXPECT_EQ(Raw("in1.gate.threshold"), -400);
        // Setting -600 lets the next language's typed -40 start from a different value.
        m_settings.ChangeRaw(ChangeKind::Edit, *FindSetting("in1.gate.threshold"), -600);
    }
}

TEST_F(ChannelWindowTest, CaptionsFitInBothLanguages) {
    // 8X8FIR: eight crosspoints beside the FIR filter's section.
    for (int model : {static_cast<int>(kDefaultMachineCode), 18}) {
        // Each model resets the settings. Windows from earlier loops stay open until TearDown.
        m_settings.Reset(*FindMachineModel(model));
        for (const char* lang : {"C.UTF-8", "zh_CN.UTF-8"}) {
            setenv("LANG", lang, 1);
            for (ChannelDirection direction : {DirectionInput, DirectionOutput}) {
                // Channel 3, the fourth, is opened in each direction for every model and language.
                CChannel_Wnd& window = Open(direction, 3);
                EXPECT_EQ(input::ClippedCaptions(&window), std::vector<std::string>{}) << lang << " model " << model;
            }
        }
    }
    // setenv affects the whole process, so LANG is put back for the tests after this one.
    setenv("LANG", "C.UTF-8", 1);
}

}  // namespace
