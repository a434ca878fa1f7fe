// The bitmap slider as the device card uses it: knob placement, lit track, track
// clicks, drags with their timer reports, keys, wheel, focus, limits, transparency.
#include "BitmapSlider.h"
#include "ControlMessages.h"
#include "NumEdit.h"
#include "Recorder.h"
#include "vantor/VantorResources.h"

#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Input.h"
#include "platform/Pixels.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <unistd.h>

using namespace platform;

namespace {

constexpr UINT kLitTrack = 2001;
constexpr UINT kTrack = 2002;
constexpr UINT kKnob = 2003;
constexpr UINT kLitKnob = 2004;
constexpr UINT kHollowKnob = 2005;      // grey frame around a magenta (transparent) middle
constexpr UINT kHollowTrack = 2006;     // all magenta: a fully transparent track
constexpr UINT kMissing = 2999;
constexpr UINT kSliderId = 1011;

constexpr COLORREF kOrange = RGB(255, 102, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(150, 150, 150);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A PNG image made with the drawing layer, pixel by pixel.
std::vector<unsigned char> MakePng(int width, int height, const std::function<COLORREF(int, int)>& colour) {
    std::vector<unsigned char> bits;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colour(x, y);
            bits.insert(bits.end(),
                        {static_cast<unsigned char>(GetBValue(c)), static_cast<unsigned char>(GetGValue(c)),
                         static_cast<unsigned char>(GetRValue(c)), 0});
        }
    }
    CBitmap bitmap;
    bitmap.CreateBitmap(width, height, 1, 32, bits.data());
    // One file per process: test programs run side by side.
    const std::string path = ::testing::TempDir() + "slider_image_" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(SaveBitmapPng(bitmap, path));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(path.c_str());
    return png;
}

std::function<COLORREF(int, int)> Solid(COLORREF c) {
    return [c](int, int) { return c; };
}

// The card's bitmap sizes: track 104 x 19, knob 16 x 19.
struct SliderImages {
    std::vector<std::vector<unsigned char>> pngs;
    ResourceTable table;

    SliderImages() {
        Add(kLitTrack, MakePng(104, 19, Solid(kOrange)));
        Add(kTrack, MakePng(104, 19, Solid(kBlack)));
        Add(kKnob, MakePng(16, 19, Solid(kGrey)));
        Add(kLitKnob, MakePng(16, 19, Solid(kBlue)));
        Add(kHollowKnob, MakePng(16, 19, [](int x, int y) {
                return x < 2 || x > 13 || y < 2 || y > 16 ? kGrey : kMagenta;
            }));
        Add(kHollowTrack, MakePng(104, 19, Solid(kMagenta)));
        RegisterResources(&table);
    }
    ~SliderImages() { UnregisterResources(&table); }

    void Add(UINT id, std::vector<unsigned char> png) {
        pngs.push_back(std::move(png));
        table.bitmaps.push_back({id, pngs.back().data(), pngs.back().size()});
    }
};

class Slider : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitApplication();
        images = new SliderImages;
    }
    static void TearDownTestSuite() { delete images; }

    void SetUp() override {
        ClockSetManual(true);
        card.Create("VQCard", "card", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200), nullptr, 0);
        slider.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(20, 40, 90, 55), &card, kSliderId);
        other.Create("VQOther", "", WS_CHILD | WS_VISIBLE, CRect(300, 150, 320, 170), &card, 99);
        ASSERT_TRUE(slider.SetTrackBitmaps(kTrack, kLitTrack, FALSE, CBitmapSlider::CLR_FROM_PIXEL, 0, 0));
        ASSERT_TRUE(slider.SetKnobBitmaps(kKnob, kLitKnob, FALSE, CBitmapSlider::CLR_FROM_PIXEL, 0, 0));
        slider.SetRange(0, 750, FALSE);
        input::Activate(&card);
        card.log.clear();
    }
    void TearDown() override {
        ReleaseCapture();
        ClockSetManual(false);
    }

    // Positions posted with the message, in order.
    std::vector<LPARAM> Posted(UINT message) const {
        std::vector<LPARAM> out;
        for (const Received& r : card.log) {
            if (r.message != message) continue;
            EXPECT_EQ(r.wParam, kSliderId);
            out.push_back(r.lParam);
        }
        return out;
    }

    // Row 9 of the slider from x0 to x1 (inclusive) has one colour.
    ::testing::AssertionResult Span(int x0, int x1, COLORREF colour, CBitmapSlider* shown = nullptr) {
        for (int x = x0; x <= x1; ++x) {
            const COLORREF got = input::Pixel(shown ? shown : &slider, x, 9);
            if (got != colour) return ::testing::AssertionFailure() << "x " << x << " is " << std::hex << got;
        }
        return ::testing::AssertionSuccess();
    }

    void Press(int x) { input::MouseDown(&slider, CPoint(x, 9)); }
    void DragTo(int x) { input::MouseMove(&slider, CPoint(x, 9), MK_LBUTTON); }
    void Release(int x) { input::MouseUp(&slider, CPoint(x, 9)); }

    static SliderImages* images;
    RecorderWnd card;
    CBitmapSlider slider;
    RecorderWnd other;
};

SliderImages* Slider::images = nullptr;

TEST_F(Slider, TakesTheTrackSize) {
    CRect rc;
    slider.GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 104, 19));
}

struct KnobPlace {
    int pos;
    int left;  // the knob covers left..left+15
};

class SliderKnob : public Slider, public ::testing::WithParamInterface<KnobPlace> {};

TEST_P(SliderKnob, SitsWhereThePositionMapsWithTheLitTrackToItsLeft) {
    const KnobPlace p = GetParam();
    slider.SetPos(p.pos);
    if (p.left > 0) {
        EXPECT_TRUE(Span(0, p.left - 1, kOrange));
    }
    EXPECT_TRUE(Span(p.left, p.left + 15, kGrey));
    if (p.left + 16 < 104) {
        EXPECT_TRUE(Span(p.left + 16, 103, kBlack));
    }
}

INSTANTIATE_TEST_SUITE_P(Card, SliderKnob,
                         ::testing::Values(KnobPlace{0, 0}, KnobPlace{375, 44}, KnobPlace{750, 88}));

TEST_F(Slider, DisabledShowsThePlainTrackWithoutKnobAndIgnoresMouseKeysAndWheel) {
    slider.SetPos(375);
    slider.Enable(FALSE);
    EXPECT_TRUE(Span(0, 103, kBlack));
    input::Click(&slider, CPoint(90, 9));
    input::Key(&slider, VK_END);
    input::Wheel(&slider, CPoint(50, 9), 120);
    ClockAdvance(200);
    EXPECT_EQ(slider.GetPos(), 375);
    EXPECT_TRUE(Posted(WM_SLIDER_MOVING).empty());
    EXPECT_TRUE(Posted(WM_SLIDER_MOVED).empty());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(Slider, TrackClickMovesOneStepAndTellsOnlyATickOfTheHeldButton) {
    Press(80);  // right of the knob at 0
    EXPECT_EQ(slider.GetPos(), 1);
    ClockAdvance(49);
    Release(80);
    ClockAdvance(200);
    EXPECT_TRUE(Posted(WM_SLIDER_MOVING).empty());  // released within 50 ms: nothing

    Press(80);
    ClockAdvance(50);
    EXPECT_EQ(Posted(WM_SLIDER_MOVING), std::vector<LPARAM>{2});
    ClockAdvance(100);
    Release(80);
    EXPECT_EQ(Posted(WM_SLIDER_MOVING).size(), 1u);
    EXPECT_TRUE(Posted(WM_SLIDER_MOVED).empty());  // a click is no drag

    slider.SetPos(375);
    Press(5);  // left of the knob
    Release(5);
    EXPECT_EQ(slider.GetPos(), 374);
}

TEST_F(Slider, DragReportsAtMostEvery50msAndOnceOnReleaseOutside) {
    Press(8);  // on the knob at 0
    DragTo(30);
    DragTo(52);
    EXPECT_EQ(slider.GetPos(), 375);
    ClockAdvance(50);
    EXPECT_EQ(Posted(WM_SLIDER_MOVING), std::vector<LPARAM>{375});
    DragTo(60);
    ClockAdvance(49);
    EXPECT_EQ(Posted(WM_SLIDER_MOVING).size(), 1u);
    ClockAdvance(1);
    ClockAdvance(150);  // no further move, no further report
    EXPECT_EQ(Posted(WM_SLIDER_MOVING), (std::vector<LPARAM>{375, 443}));

    input::MouseMove(&card, CPoint(300, 120), MK_LBUTTON);  // far right, outside
    EXPECT_EQ(slider.GetPos(), 750);
    input::MouseUp(&card, CPoint(300, 120));
    EXPECT_EQ(Posted(WM_SLIDER_MOVED), std::vector<LPARAM>{750});
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    ClockAdvance(200);
    EXPECT_EQ(Posted(WM_SLIDER_MOVING).size(), 2u);  // the timer ended with the drag
}

TEST_F(Slider, DragKeepsTheGrabOffsetAndLightsTheKnob) {
    slider.SetPos(375);  // knob 44..59, centre 52
    Press(56);
    EXPECT_TRUE(Span(44, 59, kBlue));
    DragTo(60);  // the centre follows to 56
    EXPECT_EQ(slider.GetPos(), 409);
    Release(60);
}

TEST_F(Slider, DragToTheLeftEndReachesMinAndShowsIt) {
    slider.SetPos(5);  // shares the leftmost pixel with 0
    Press(8);
    DragTo(0);
    ClockAdvance(50);
    EXPECT_EQ(slider.GetPos(), 0);
    EXPECT_EQ(Posted(WM_SLIDER_MOVING), std::vector<LPARAM>{0});
    Release(0);
    EXPECT_EQ(Posted(WM_SLIDER_MOVED), std::vector<LPARAM>{0});
}

struct LimitCase {
    int mode;
    int targetX;
    int expected;
};

class SliderLimits : public Slider, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SliderLimits, DragStopsAtTheModesLimits) {
    const LimitCase c = GetParam();
    slider.SetDragLimitMode(c.mode);
    slider.SetDragLimits(100, 600);
    slider.SetPos(375);
    Press(52);
    DragTo(c.targetX);
    Release(c.targetX);
    EXPECT_EQ(slider.GetPos(), c.expected);
    EXPECT_EQ(Posted(WM_SLIDER_MOVED), std::vector<LPARAM>{c.expected});
}

INSTANTIATE_TEST_SUITE_P(Modes, SliderLimits,
                         ::testing::Values(LimitCase{0, 103, 750}, LimitCase{0, 0, 0}, LimitCase{1, 103, 600},
                                           LimitCase{1, 0, 100}, LimitCase{2, 103, 600}, LimitCase{2, 0, 0},
                                           LimitCase{3, 103, 750}, LimitCase{3, 0, 100}));

struct KeyCase {
    int from;
    UINT key;
    int to;
};

class SliderKeys : public Slider, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SliderKeys, MoveAndPostOneMoved) {
    const KeyCase c = GetParam();
    slider.SetPos(c.from);
    input::Key(&slider, c.key);
    EXPECT_EQ(slider.GetPos(), c.to);
    EXPECT_EQ(Posted(WM_SLIDER_MOVED), std::vector<LPARAM>{c.to});
}

INSTANTIATE_TEST_SUITE_P(Card, SliderKeys,
                         ::testing::Values(KeyCase{740, VK_NEXT, 750}, KeyCase{375, VK_NEXT, 395},
                                           KeyCase{10, VK_PRIOR, 0}, KeyCase{375, VK_HOME, 0},
                                           KeyCase{375, VK_END, 750}, KeyCase{375, VK_UP, 376},
                                           KeyCase{375, VK_DOWN, 374}, KeyCase{375, VK_LEFT, 375},
                                           KeyCase{375, VK_RIGHT, 375}));

TEST_F(Slider, OtherKeysPostNothingAndArrowsAreWanted) {
    input::Key(&slider, 'A');
    EXPECT_TRUE(Posted(WM_SLIDER_MOVED).empty());
    EXPECT_EQ(slider.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTARROWS));
}

TEST_F(Slider, WheelStepsOncePerNotchAndAccumulatesSmallDeltas) {
    slider.SetPos(375);
    input::Wheel(&slider, CPoint(50, 9), 120);
    EXPECT_EQ(slider.GetPos(), 376);
    input::Wheel(&slider, CPoint(50, 9), -120);
    EXPECT_EQ(slider.GetPos(), 375);
    input::Wheel(&slider, CPoint(50, 9), -40);
    input::Wheel(&slider, CPoint(50, 9), -40);
    EXPECT_EQ(slider.GetPos(), 375);
    input::Wheel(&slider, CPoint(50, 9), -40);
    EXPECT_EQ(slider.GetPos(), 374);
    EXPECT_EQ(Posted(WM_SLIDER_MOVED), (std::vector<LPARAM>{376, 375, 374}));
}

TEST_F(Slider, FocusLightsTheKnob) {
    slider.SetPos(375);
    slider.SetFocus();
    ProcessPendingEvents();
    EXPECT_TRUE(Span(44, 59, kBlue));
    other.SetFocus();
    ProcessPendingEvents();
    EXPECT_TRUE(Span(44, 59, kGrey));
}

TEST_F(Slider, DisablingGivesTheMouseBackAndEndsTheTimerAfterItsReport) {
    Press(80);  // track click: holds the mouse without dragging
    slider.Enable(FALSE);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    Release(80);
    ClockAdvance(50);
    EXPECT_EQ(Posted(WM_SLIDER_MOVING), std::vector<LPARAM>{1});  // the pending move
    ClockAdvance(500);
    EXPECT_EQ(Posted(WM_SLIDER_MOVING).size(), 1u);
    slider.Enable(TRUE);

    Press(8);
    DragTo(52);
    slider.Enable(FALSE);
    Release(52);
    EXPECT_TRUE(Posted(WM_SLIDER_MOVED).empty());
}

TEST_F(Slider, MissingTrackResourceFailsAndDrawsNoTrack) {
    EXPECT_FALSE(slider.SetTrackBitmaps(kMissing, 0, FALSE, CBitmapSlider::CLR_FROM_PIXEL, 0, 0));
    slider.SetPos(750);
    EXPECT_NE(input::Pixel(&slider, 20, 9), kBlack);
    EXPECT_NE(input::Pixel(&slider, 20, 9), kOrange);
    EXPECT_FALSE(slider.SetTrackBitmaps(kTrack, kMissing, FALSE, CBitmapSlider::CLR_FROM_PIXEL, 0, 0));
    slider.Invalidate();
    EXPECT_NE(input::Pixel(&slider, 20, 9), kOrange);
    EXPECT_TRUE(slider.SetTrackBitmaps(0, 0, FALSE, 0, 0, 0));
}

struct TransparentKnob {
    COLORREF key;
};

class SliderTransparentKnob : public Slider, public ::testing::WithParamInterface<TransparentKnob> {};

TEST_P(SliderTransparentKnob, ShowsTheTrackThroughItsMiddle) {
    ASSERT_TRUE(slider.SetKnobBitmaps(kHollowKnob, 0, TRUE, GetParam().key, 5, 5));
    slider.SetPos(375);  // knob 44..59, lit track left of 52
    EXPECT_TRUE(Span(44, 45, kGrey));
    EXPECT_TRUE(Span(46, 51, kOrange));
    EXPECT_TRUE(Span(52, 57, kBlack));
    EXPECT_TRUE(Span(58, 59, kGrey));
}

INSTANTIATE_TEST_SUITE_P(Keys, SliderTransparentKnob,
                         ::testing::Values(TransparentKnob{CBitmapSlider::CLR_FROM_PIXEL},
                                           TransparentKnob{kMagenta}));

TEST_F(Slider, KnobOverATransparentTrackLeavesNoTrailWhenItMoves) {
    // Set up before its first paint, as a window shows through the track from the start.
    CBitmapSlider glass;
    glass.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(20, 80, 90, 95), &card, 1020);
    ASSERT_TRUE(glass.SetTrackBitmaps(kHollowTrack, 0, TRUE, CBitmapSlider::CLR_FROM_PIXEL, 0, 0));
    ASSERT_TRUE(glass.SetKnobBitmaps(kKnob, 0, FALSE, 0, 0, 0));
    glass.SetRange(0, 750);
    const COLORREF background = GetSysColor(COLOR_BTNFACE);
    EXPECT_TRUE(Span(0, 15, kGrey, &glass));
    EXPECT_TRUE(Span(16, 103, background, &glass));
    glass.SetPos(750);
    EXPECT_TRUE(Span(0, 87, background, &glass));
    EXPECT_TRUE(Span(88, 103, kGrey, &glass));
}

TEST_F(Slider, BuddyEditFollowsThePositionAndMovesIt) {
    CNumEdit edit;
    edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(130, 40, 180, 60), &card, 1005);
    edit.SetType(CNumEdit::NUMTYPE_LINEAR, "");
    edit.SetRange(0, 750, 1);
    edit.SetScale(0.1);
    edit.SetOffset(60.0);
    slider.SetBuddy(&edit);
    edit.SetBuddy(&slider);
    slider.SetPos(600);
    EXPECT_EQ(edit.GetWindowText(), "0.0");
    edit.SetValue(22);
    EXPECT_EQ(slider.GetPos(), 22);
}

struct FrequencyCase {
    int pos;
    int hz;
};

class SliderFrequency : public Slider, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(SliderFrequency, ReadsTheLogarithmicScale) {
    slider.SetRange(0, 240);
    slider.SetPos(GetParam().pos);
    EXPECT_EQ(slider.GetFrequency(), GetParam().hz);
}

INSTANTIATE_TEST_SUITE_P(Steps, SliderFrequency,
                         ::testing::Values(FrequencyCase{0, 20}, FrequencyCase{56, 100},
                                           FrequencyCase{135, 973}, FrequencyCase{159, 1943},
                                           FrequencyCase{191, 4881}, FrequencyCase{239, 20000},
                                           FrequencyCase{240, 20000}));

TEST_F(Slider, SetFrequencyTakesTheStepBelowAndStaysInTheRange) {
    slider.SetRange(0, 240);
    slider.SetFrequency(1000);
    EXPECT_EQ(slider.GetPos(), 135);
    slider.SetFrequency(50000);
    EXPECT_EQ(slider.GetPos(), 240);
    slider.SetFrequency(0);
    EXPECT_EQ(slider.GetPos(), 0);
}

// The card's own bitmaps: the orange bar shows left of the knob and the black bar right
// of it, with the knob where the position maps.
class CardBitmaps : public ::testing::TestWithParam<KnobPlace> {
protected:
    void SetUp() override {
        InitApplication();
        RegisterResources(&VantorResources());
        card.Create("VQCard", "card", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
        slider.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(20, 40, 90, 55), &card, kSliderId);
        ASSERT_TRUE(slider.SetTrackBitmaps(IDB_SLIDER_TRACK, IDB_SLIDER_LIT, FALSE,
                                           CBitmapSlider::CLR_FROM_PIXEL, 0, 0));
        ASSERT_TRUE(slider.SetKnobBitmaps(IDB_SLIDER_KNOB, IDB_SLIDER_KNOB_LIT, FALSE,
                                          CBitmapSlider::CLR_FROM_PIXEL, 0, 0));
        slider.SetRange(0, 750);
    }
    void TearDown() override { UnregisterResources(&VantorResources()); }

    RecorderWnd card;
    CBitmapSlider slider;
};

TEST_P(CardBitmaps, ShowTheLitBarUpToTheKnob) {
    const KnobPlace p = GetParam();
    slider.SetPos(p.pos);
    if (p.left > 0) {
        EXPECT_EQ(input::Pixel(&slider, p.left - 2, 9), kOrange);
    }
    if (p.left + 16 < 104) {
        EXPECT_EQ(input::Pixel(&slider, p.left + 18, 9), kBlack);
    }
    const COLORREF knobCentre = input::Pixel(&slider, p.left + 8, 9);
    EXPECT_NE(knobCentre, kOrange);
    EXPECT_NE(knobCentre, kBlack);
}

INSTANTIATE_TEST_SUITE_P(Card, CardBitmaps,
                         ::testing::Values(KnobPlace{0, 0}, KnobPlace{375, 44}, KnobPlace{750, 88}));

}  // namespace
