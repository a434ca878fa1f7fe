// The colour button: delayed click and double click on the layer's manual clock, and
// its colours read from the pixels of its picture.
#include "ColorButton.h"
#include "ControlMessages.h"
#include "ParentRecorder.h"

#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/GdiPlus.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr UINT kLinkId = 1010;
constexpr int kWidth = 66, kHeight = 28;
const CPoint kInside(20, 10);

class ColorButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        Gdiplus::GdiplusStartupInput startup;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplusToken, &startup, nullptr), Gdiplus::Ok);
        ClockSetManual(true);
        parent.Create("VQCard", "card", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 120), nullptr, 0);
        input::Activate(&parent);
    }
    void TearDown() override {
        parent.DestroyWindow();
        ClockSetManual(false);
        Gdiplus::GdiplusShutdown(gdiplusToken);
    }

    void Make(CColorButton& button, DWORD style = BS_PUSHBUTTON, const std::string& caption = "未连接",
              CRect rc = CRect(10, 10, 10 + kWidth, 10 + kHeight)) {
        button.Create(caption, WS_CHILD | WS_VISIBLE | style, rc, &parent, kLinkId);
    }
    int Clicks() const { return parent.Count(WM_BUTTON_CLICKED); }
    int DoubleClicks() const { return parent.Count(WM_BUTTON_DBLCLICKED); }

    ULONG_PTR gdiplusToken = 0;
    ParentRecorder parent;
};

// ---- click reporting ----

TEST_F(ColorButtonTest, ClickIsReportedFiveHundredMillisecondsAfterThePress) {
    CColorButton button;
    Make(button);
    input::Click(&button, kInside);
    EXPECT_EQ(parent.commands.size(), 0u);
    ClockAdvance(499);
    EXPECT_EQ(Clicks(), 0);
    ClockAdvance(1);
    EXPECT_EQ(parent.Params(WM_BUTTON_CLICKED), std::vector<WPARAM>{kLinkId});
    ClockAdvance(2000);  // the timer fires once
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(ColorButtonTest, DoubleClickGivesOneDoubleClickAndNoClick) {
    CColorButton button;
    Make(button);
    input::DoubleClick(&button, kInside);
    EXPECT_EQ(parent.Params(WM_BUTTON_DBLCLICKED), std::vector<WPARAM>{kLinkId});
    ClockAdvance(2000);
    EXPECT_EQ(DoubleClicks(), 1);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(parent.commands.size(), 0u);
}

TEST_F(ColorButtonTest, SecondPressWithinTheDelayRestartsIt) {
    CColorButton button;
    Make(button);
    input::Click(&button, kInside);
    ClockAdvance(300);
    input::Click(&button, kInside);  // two single presses, not a double click
    ClockAdvance(499);
    EXPECT_EQ(Clicks(), 0);
    ClockAdvance(1);
    EXPECT_EQ(Clicks(), 1);
    ClockAdvance(2000);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(ColorButtonTest, PressesFurtherApartThanTheDelayGiveTwoClicks) {
    CColorButton button;
    Make(button);
    input::Click(&button, kInside);
    ClockAdvance(600);
    input::Click(&button, kInside);
    ClockAdvance(600);
    EXPECT_EQ(Clicks(), 2);
}

TEST_F(ColorButtonTest, PressDraggedOffAndReleasedOutsideStillClicks) {
    CColorButton button;
    Make(button);
    input::MouseDown(&button, kInside);
    input::MouseMove(&button, CPoint(150, 90), MK_LBUTTON);
    input::MouseUp(&button, CPoint(150, 90));
    ClockAdvance(500);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(ColorButtonTest, WheelStopsAtTheButton) {
    CColorButton button;
    Make(button);
    input::Wheel(&button, kInside, 120);
    EXPECT_EQ(parent.Count(WM_MOUSEWHEEL), 0);
}

// ---- pictures ----

// The fill near the top and the bottom, inside the outline (the outermost rows and
// columns are half covered by the anti-aliased fill), and the outline on the left.
struct Look {
    COLORREF top, bottom, outline;
};

Look LookOf(CWnd* button) {
    return {input::Pixel(button, kWidth / 2, 2), input::Pixel(button, kWidth / 2, kHeight - 3),
            input::Pixel(button, 1, kHeight / 2)};
}

bool ShowsColour(CWnd* wnd, COLORREF colour, int tolerance) {
    for (COLORREF c : Picture(wnd)) {
        if (Near(c, colour, tolerance)) return true;
    }
    return false;
}

constexpr int kShade = 6;  // a row near an end of the gradient is a few steps off its colour

TEST_F(ColorButtonTest, MouseOverChangesFillAndOutlineAndLeavingRestoresThem) {
    CColorButton button;
    Make(button);
    Look look = LookOf(&button);
    EXPECT_TRUE(Near(look.top, RGB(225, 225, 225), kShade));
    EXPECT_TRUE(Near(look.bottom, RGB(211, 211, 211), kShade));
    EXPECT_EQ(look.outline, RGB(30, 30, 30));

    input::MouseMove(&button, kInside);
    look = LookOf(&button);
    EXPECT_TRUE(Near(look.top, RGB(200, 200, 200), kShade));
    EXPECT_EQ(look.outline, RGB(120, 120, 120));

    input::MouseLeave(&button);
    look = LookOf(&button);
    EXPECT_TRUE(Near(look.top, RGB(225, 225, 225), kShade));
    EXPECT_EQ(look.outline, RGB(30, 30, 30));
}

TEST_F(ColorButtonTest, ActiveButtonHasPaleGradientDarkOutlineAndRedText) {
    CColorButton button;
    Make(button);
    EXPECT_FALSE(ShowsColour(&button, RGB(200, 0, 0), 40));
    button.SetActive(TRUE);
    EXPECT_TRUE(button.GetActive());
    Look look = LookOf(&button);
    EXPECT_TRUE(Near(look.top, RGB(240, 248, 255), kShade));
    EXPECT_TRUE(Near(look.bottom, RGB(211, 211, 211), kShade));
    EXPECT_EQ(look.outline, RGB(60, 60, 60));
    EXPECT_TRUE(ShowsColour(&button, RGB(200, 0, 0), 40));

    input::MouseMove(&button, kInside);
    look = LookOf(&button);
    EXPECT_TRUE(Near(look.top, RGB(240, 248, 255), kShade));
    EXPECT_EQ(look.outline, RGB(100, 100, 100));
}

TEST_F(ColorButtonTest, PressedFocusedAndDisabledLookLikeTheReleasedButton) {
    CColorButton button;
    Make(button);
    const std::vector<COLORREF> released = Picture(&button);
    input::MouseDown(&button, kInside);
    EXPECT_EQ(Picture(&button), released);
    input::MouseUp(&button, kInside);
    ASSERT_EQ(CWnd::GetFocus(), &button);
    EXPECT_EQ(Picture(&button), released);
    button.EnableWindow(FALSE);
    EXPECT_EQ(Picture(&button), released);
}

TEST_F(ColorButtonTest, PaletteLookColoursFollowSelectedActiveAndMouse) {
    struct Case {
        BOOL selected, active, hover;
        COLORREF fill, outline;
    };
    const Case cases[] = {
        {FALSE, FALSE, FALSE, RGB(248, 248, 255), RGB(30, 30, 30)},
        {FALSE, FALSE, TRUE, RGB(245, 255, 250), RGB(30, 30, 30)},
        {FALSE, TRUE, FALSE, RGB(248, 248, 255), RGB(255, 69, 0)},
        {TRUE, FALSE, FALSE, RGB(175, 238, 238), RGB(30, 30, 30)},
        {TRUE, FALSE, TRUE, RGB(224, 255, 255), RGB(30, 30, 30)},
        {TRUE, TRUE, TRUE, RGB(224, 255, 255), RGB(255, 69, 0)},
    };
    for (const Case& c : cases) {
        CColorButton button;
        Make(button, BS_PUSHBUTTON, "");
        button.SetDrawStyle(CColorButton::DRAW_PALETTE);
        button.SetSelected(c.selected);
        button.SetActive(c.active);
        if (c.hover) input::MouseMove(&button, kInside);
        const Look look = LookOf(&button);
        EXPECT_EQ(look.top, c.fill) << c.selected << c.active << c.hover;
        EXPECT_EQ(look.bottom, c.fill) << "solid fill";
        EXPECT_EQ(look.outline, c.outline) << c.selected << c.active << c.hover;
        button.DestroyWindow();
    }
}

TEST_F(ColorButtonTest, CheckLookIgnoresTheMouseWhileActive) {
    CColorButton button;
    Make(button, BS_AUTOCHECKBOX);
    button.SetActive(TRUE);
    input::MouseMove(&button, kInside);
    const Look look = LookOf(&button);
    EXPECT_TRUE(Near(look.top, RGB(240, 248, 255), kShade));
    EXPECT_EQ(look.outline, RGB(60, 60, 60));
}

TEST_F(ColorButtonTest, CheckLookCentresWrappedTextVertically) {
    CColorButton button;
    Make(button, BS_AUTOCHECKBOX, "Word wrapped caption", CRect(10, 10, 60, 90));
    int first = -1, last = -1;
    for (int y = 2; y < 78; ++y) {
        for (int x = 2; x < 48; ++x) {
            if (GetRValue(input::Pixel(&button, x, y)) < 100) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    }
    ASSERT_GE(first, 0);
    EXPECT_GT(last - first, 20) << "more than one line";
    EXPECT_NEAR((first + last) / 2.0, 40.0, 4.0);
}

TEST_F(ColorButtonTest, LevelBecomesTheCaption) {
    struct Case {
        int level;
        const char* caption;
    };
    CColorButton button;
    Make(button);
    for (const Case& c : {Case{0, "-60.0"}, Case{600, "0.0"}, Case{750, "15.0"}, Case{599, "-0.1"}}) {
        button.SetLevel(c.level);
        EXPECT_EQ(button.GetWindowText(), c.caption);
        EXPECT_EQ(button.GetLevel(), c.level);
    }
}

}  // namespace
