// The group box's frame and caption, read from the pixels of its picture, and the
// font description record it builds its caption font from.
#include "SxGroupBox.h"
#include "sxlogfont.h"

#include "platform/App.h"
#include "platform/Input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace platform;

namespace {

constexpr int kWidth = 120, kHeight = 60;
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kBlue = RGB(0, 0, 200), kGreen = RGB(0, 160, 0);

class SxGroupBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        card.Create("VQCard", "card", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
        input::Activate(&card);
    }
    void TearDown() override { card.DestroyWindow(); }

    // As in the card's template: a group box, attached with the etched look.
    void Make(CSxGroupBox& box, const std::string& caption = "", DWORD style = 0) {
        box.Create(caption, WS_CHILD | WS_VISIBLE | BS_GROUPBOX | style, CRect(5, 5, 5 + kWidth, 5 + kHeight), &card,
                   1012);
    }
    COLORREF At(CWnd* box, int x, int y) { return input::Pixel(box, x, y); }

    CWnd card;
};

TEST_F(SxGroupBoxTest, CardFrameIsRedWhenSelectedAndNearBlackWhenNot) {
    CSxGroupBox box;
    Make(box);
    const int right = kWidth - 1, bottom = kHeight - 1, mid = kHeight / 2;
    const CPoint lines[] = {{0, 0}, {kWidth / 2, 0}, {right, 0}, {kWidth / 2, 1}, {0, mid},
                            {1, mid}, {right, mid}, {kWidth / 2, bottom}};
    for (COLORREF colour : {RGB(255, 0, 0), RGB(0, 0, 1)}) {
        box.SetSelected(colour == RGB(255, 0, 0));
        for (CPoint p : lines) EXPECT_EQ(At(&box, p.x, p.y), colour) << p.x << "," << p.y;
        EXPECT_EQ(At(&box, kWidth / 2, mid), kFace) << "the inside is not filled";
    }
}

TEST_F(SxGroupBoxTest, EtchedFrameHasFirstPenOutsideTopLeftAndInsideBottomRight) {
    CSxGroupBox box;
    Make(box);
    box.SetLineColors(kBlue, kGreen);
    const int right = kWidth - 1, bottom = kHeight - 1, mid = kHeight / 2;
    EXPECT_EQ(At(&box, kWidth / 2, 0), kBlue);
    EXPECT_EQ(At(&box, 0, mid), kBlue);
    EXPECT_EQ(At(&box, kWidth / 2, 1), kGreen);
    EXPECT_EQ(At(&box, 1, mid), kGreen);
    // The second pen's right and bottom lines lie on the frame's edge, outside the window.
    EXPECT_EQ(At(&box, right, mid), kBlue);
    EXPECT_EQ(At(&box, kWidth / 2, bottom), kBlue);
    EXPECT_EQ(At(&box, right - 1, mid), kFace);
}

TEST_F(SxGroupBoxTest, EmptyCaptionLeavesNoGapInTheTopLine) {
    CSxGroupBox box;
    Make(box);
    box.SetSelected(TRUE);
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(At(&box, x, 0), RGB(255, 0, 0)) << x;
}

// The first column of the top line's gap, or -1 when the line is whole.
int GapStart(CWnd* box) {
    for (int x = 0; x < kWidth; ++x) {
        if (input::Pixel(box, x, 0) != kBlue) return x;
    }
    return -1;
}

TEST_F(SxGroupBoxTest, CaptionSitsInAGapOfTheTopLineByAlignment) {
    CSxGroupBox box;
    Make(box, "Group");
    box.SetLineColors(kBlue, kGreen);
    box.SetCaptionColor(RGB(255, 0, 0));
    EXPECT_EQ(GapStart(&box), 2);
    box.SetAlignment(BS_RIGHT);
    box.Invalidate();
    const int right = GapStart(&box);
    EXPECT_GT(right, kWidth / 2);
    box.SetAlignment(0);  // not an alignment: left
    box.Invalidate();
    EXPECT_EQ(GapStart(&box), 2);

    CSxGroupBox centred;
    Make(centred, "Group", BS_CENTER);
    centred.SetLineColors(kBlue, kGreen);
    const int start = GapStart(&centred);
    EXPECT_GT(start, 2);
    EXPECT_LT(start, right);
}

TEST_F(SxGroupBoxTest, DisabledBoxUsesSystemColoursAndShowsNoCaption) {
    CSxGroupBox box;
    Make(box, "Group");
    box.SetSelected(TRUE);
    box.SetCaptionColor(kBlue);
    auto showsCaption = [&] {
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (GetBValue(At(&box, x, y)) > 150 && GetRValue(At(&box, x, y)) < 100) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(showsCaption());
    box.EnableWindow(FALSE);
    EXPECT_FALSE(showsCaption());
    EXPECT_EQ(At(&box, 0, kHeight / 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(At(&box, 1, kHeight / 2), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(SxGroupBoxTest, ZeroLineColourMeansTheDisabledColourEvenWhileEnabled) {
    CSxGroupBox box;
    Make(box);
    box.SetLineColors(0, kGreen);
    COLORREF first = 1, second = 1;
    box.GetLineColors(&first, &second);
    EXPECT_EQ(first, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(second, kGreen);
    EXPECT_EQ(At(&box, 0, kHeight / 2), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(SxGroupBoxTest, FrameStyleDecidesWhetherTheSecondPenDrawsInside) {
    struct Case {
        int style;
        COLORREF innerLine;
    };
    for (const Case& c : {Case{CSxGroupBox::FRAME_SINGLE, kFace}, Case{CSxGroupBox::FRAME_DOUBLE, kFace},
                          Case{CSxGroupBox::FRAME_ETCHED, kGreen}, Case{5, kGreen}}) {
        CSxGroupBox box;
        Make(box);
        box.SetLineColors(kBlue, kGreen);
        box.SetFrameStyle(c.style);
        box.Invalidate();
        EXPECT_EQ(At(&box, kWidth / 2, 0), kBlue) << c.style;
        EXPECT_EQ(At(&box, kWidth / 2, 1), c.innerLine) << c.style;
        box.DestroyWindow();
    }
}

TEST_F(SxGroupBoxTest, CaptionFontIsTenPointArialAndFollowsTheSize) {
    CSxGroupBox box;
    LOGFONT lf{};
    ASSERT_TRUE(box.GetFont()->GetLogFont(&lf));
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    const int tenPoint = lf.lfHeight;
    box.SetFontSize(200);
    ASSERT_TRUE(box.GetFont()->GetLogFont(&lf));
    EXPECT_NEAR(lf.lfHeight, 2 * tenPoint, 1);
}

TEST(SxLogFont, FillsTheRecordForStrokeFonts) {
    const CSxLogFont font(100, FW_BOLD, TRUE, "Arial");
    EXPECT_EQ(font.lfHeight, 100);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfUnderline, 0);
    EXPECT_EQ(font.lfCharSet, 0);
    EXPECT_EQ(font.lfOutPrecision, OUT_STROKE_PRECIS);
    EXPECT_EQ(font.lfClipPrecision, CLIP_STROKE_PRECIS);
    EXPECT_EQ(font.lfQuality, PROOF_QUALITY);
    EXPECT_EQ(font.lfPitchAndFamily, 0);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(font.lfFaceName[LF_FACESIZE - 1], '\0');
}

TEST(SxLogFontDeathTest, FaceNameOfThirtyTwoCharactersIsRefusedOrCut) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string longName(40, 'F');
    EXPECT_DEBUG_DEATH(
        {
            const CSxLogFont font(100, FW_NORMAL, FALSE, longName.c_str());
            // Without assertions the name is cut and stays terminated.
            EXPECT_EQ(std::string(font.lfFaceName), std::string(LF_FACESIZE - 1, 'F'));
        },
        "face name too long");
}

}  // namespace
