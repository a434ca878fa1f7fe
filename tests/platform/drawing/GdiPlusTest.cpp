// GDI+-style drawing on memory DCs: start-up guard, origin, clip and transform,
// anti-aliasing, gradients and text outlines.
#include "platform/GdiPlus.h"
#include "Canvas.h"

#include <gtest/gtest.h>

namespace {

using namespace Gdiplus;

class GdiplusTest : public ::testing::Test {
protected:
    void SetUp() override {
        const GdiplusStartupInput input;
        ASSERT_EQ(GdiplusStartup(&m_token, &input, nullptr), Ok);
    }
    void TearDown() override { GdiplusShutdown(m_token); }

private:
    ULONG_PTR m_token = 0;
};

TEST(GdiplusStartup, DrawingNeedsTheLibraryStarted) {
    Canvas canvas(10, 10);
    const SolidBrush brush(Color(255, 0, 0));
    const Rect all(0, 0, 10, 10);
    {
        Graphics early(canvas.dc.m_hDC);
        EXPECT_EQ(early.GetLastStatus(), GdiplusNotInitialized);
        EXPECT_EQ(early.FillRectangle(&brush, all), GdiplusNotInitialized);
        EXPECT_EQ(early.FillRectangle(nullptr, all), GdiplusNotInitialized);
        GraphicsPath path;
        EXPECT_EQ(path.AddLine(0, 0, 5, 5), GdiplusNotInitialized);
    }
    EXPECT_EQ(canvas.InkBounds(kWhite), CRect());

    const GdiplusStartupInput input;
    GdiplusStartupInput wrongVersion;
    wrongVersion.GdiplusVersion = 2;
    ULONG_PTR first = 0, second = 0, unused = 0;
    EXPECT_EQ(GdiplusStartup(&unused, &wrongVersion, nullptr), UnsupportedGdiplusVersion);
    EXPECT_EQ(GdiplusStartup(&unused, nullptr, nullptr), InvalidParameter);
    ASSERT_EQ(GdiplusStartup(&first, &input, nullptr), Ok);
    ASSERT_EQ(GdiplusStartup(&second, &input, nullptr), Ok);
    EXPECT_NE(first, second);
    Graphics graphics(canvas.dc.m_hDC);
    EXPECT_EQ(graphics.GetLastStatus(), Ok);
    GdiplusShutdown(first);
    EXPECT_EQ(graphics.FillRectangle(&brush, Rect(0, 0, 2, 2)), Ok);  // still started once
    GdiplusShutdown(second);
    GdiplusShutdown(second);  // a second shutdown of a token changes nothing
    EXPECT_EQ(graphics.FillRectangle(&brush, all), GdiplusNotInitialized);
    EXPECT_EQ(canvas.InkBounds(kWhite), CRect(0, 0, 2, 2));
}

TEST_F(GdiplusTest, GraphicsFollowsTheWindowOriginClipAndTranslation) {
    // As in a memory surface over a chart's plot: logical (35, 10) is bitmap pixel (0, 0).
    Canvas canvas(40, 30);
    canvas.dc.SetWindowOrg(35, 10);
    const SolidBrush red(Color(255, 0, 0));
    {
        Graphics graphics(canvas.dc.m_hDC);
        EXPECT_EQ(graphics.SetClip(Rect(35, 10, 20, 10)), Ok);
        EXPECT_EQ(graphics.FillRectangle(&red, Rect(0, 0, 200, 200)), Ok);
    }
    canvas.dc.SetWindowOrg(0, 0);
    EXPECT_EQ(canvas.InkBounds(kWhite), CRect(0, 0, 20, 10));

    Canvas moved(40, 30);
    moved.dc.SetWindowOrg(35, 10);
    Graphics graphics(moved.dc.m_hDC);
    graphics.TranslateTransform(5, 3);
    graphics.FillRectangle(&red, RectF(35, 10, 2, 2));
    graphics.ResetTransform();
    graphics.FillRectangle(&red, Rect(60, 30, 2, 2));
    moved.dc.SetWindowOrg(0, 0);
    EXPECT_EQ(moved.Row(3, 4, 8, kRed), ".##.");
    EXPECT_EQ(moved.Row(4, 4, 8, kRed), ".##.");
    EXPECT_EQ(moved.Row(20, 24, 28, kRed), ".##.");
    EXPECT_EQ(moved.Count([](COLORREF c) { return c == kRed; }), 8);
}

TEST_F(GdiplusTest, GraphicsKeepsInsideTheDcClip) {
    Canvas canvas(20, 20);
    canvas.dc.IntersectClipRect(5, 5, 10, 10);
    Graphics graphics(canvas.dc.m_hDC);
    EXPECT_EQ(graphics.Clear(Color(0, 0, 255)), Ok);
    canvas.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(canvas.InkBounds(kWhite), CRect(5, 5, 10, 10));
    EXPECT_EQ(canvas.At(7, 7), kBlue);
}

TEST_F(GdiplusTest, AntiAliasedLineIsSolidInTheMiddleAndBlendedAtItsEdges) {
    Canvas canvas(60, 30, kBlack);
    Graphics graphics(canvas.dc.m_hDC);
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    const Pen pen(Color(255, 0, 255, 0), 2.0f);
    const PointF points[] = {{5, 10}, {30, 10}, {50, 20}};
    EXPECT_EQ(graphics.DrawLines(&pen, points, 3), Ok);
    // Two pixels wide around y = 10: row 10 fully covered, rows 9 and 11 half.
    EXPECT_EQ(canvas.At(15, 10), kGreen);
    for (int y : {9, 11}) {
        const COLORREF edge = canvas.At(15, y);
        EXPECT_GT(GetGValue(edge), 60) << y;
        EXPECT_LT(GetGValue(edge), 200) << y;
        EXPECT_EQ(GetRValue(edge), 0) << y;
    }
    EXPECT_EQ(canvas.At(15, 8), kBlack);
    EXPECT_EQ(canvas.At(40, 15), kGreen);  // on the slanted part
    EXPECT_EQ(graphics.DrawLines(&pen, points, 1), InvalidParameter);
    EXPECT_EQ(graphics.DrawLines(nullptr, points, 3), InvalidParameter);
}

TEST_F(GdiplusTest, OneWidePenOnWholeNumbersCoversExactlyThatPixel) {
    // The colour button's outline of its inner rectangle, anti-aliased, stays crisp.
    Canvas canvas(20, 12);
    Graphics graphics(canvas.dc.m_hDC);
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    const Pen pen(Color(30, 30, 30), 1.0f);
    graphics.DrawRectangle(&pen, Rect(1, 1, 17, 9));
    const COLORREF dark = RGB(30, 30, 30);
    EXPECT_EQ(canvas.Row(1, 0, 20, dark), ".##################.");
    EXPECT_EQ(canvas.Row(5, 0, 20, dark), ".#................#.");
    EXPECT_EQ(canvas.Row(10, 0, 20, dark), ".##################.");
    EXPECT_EQ(canvas.Row(0, 0, 20, kWhite), "####################");
}

TEST_F(GdiplusTest, VerticalGradientRunsFromTopToBottom) {
    Canvas canvas(10, 101);
    Graphics graphics(canvas.dc.m_hDC);
    const LinearGradientBrush brush(Rect(0, 0, 10, 101), Color(240, 248, 255), Color(211, 211, 211),
                                    LinearGradientModeVertical);
    EXPECT_EQ(graphics.FillRectangle(&brush, Rect(0, 0, 10, 101)), Ok);
    auto near = [](COLORREF c, COLORREF expected) {
        return std::abs(GetRValue(c) - GetRValue(expected)) <= 2 &&
               std::abs(GetGValue(c) - GetGValue(expected)) <= 2 &&
               std::abs(GetBValue(c) - GetBValue(expected)) <= 2;
    };
    EXPECT_TRUE(near(canvas.At(5, 0), RGB(240, 248, 255)));
    EXPECT_TRUE(near(canvas.At(5, 50), RGB(225, 229, 233)));
    EXPECT_TRUE(near(canvas.At(5, 100), RGB(211, 211, 211)));
    EXPECT_EQ(canvas.At(0, 50), canvas.At(9, 50));  // no change across

    const LinearGradientBrush across(RectF(0, 0, 10, 10), Color(0, 0, 0), Color(255, 255, 255),
                                     LinearGradientModeHorizontal);
    graphics.FillRectangle(&across, Rect(0, 0, 10, 10));
    EXPECT_LT(GetRValue(canvas.At(1, 5)), GetRValue(canvas.At(8, 5)));
    EXPECT_EQ(canvas.At(5, 1), canvas.At(5, 8));
}

TEST_F(GdiplusTest, TextOutlineWithHaloAndFill) {
    Canvas canvas(200, 100, kBlack);
    Graphics graphics(canvas.dc.m_hDC);
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    GraphicsPath path;
    const FontFamily family(L"Arial");
    const StringFormat format;
    ASSERT_EQ(path.AddString(L"直通", -1, &family, FontStyleRegular, 48, PointF(30, 20), &format), Ok);
    for (int width = 1; width <= 7; ++width) {
        Pen pen(Color(32, 94, 104, 116), static_cast<REAL>(width));
        pen.SetLineJoin(LineJoinRound);
        EXPECT_EQ(graphics.DrawPath(&pen, &path), Ok);
    }
    const SolidBrush fill(Color(255, 155, 155, 155));
    EXPECT_EQ(graphics.FillPath(&fill, &path), Ok);

    const COLORREF grey = RGB(155, 155, 155);
    EXPECT_GT(canvas.Count([&](COLORREF c) { return c == grey; }), 300);
    // Around the glyphs the translucent blue-grey halo lies over the black.
    const int halo = canvas.Count([&](COLORREF c) {
        return c != grey && c != kBlack && GetBValue(c) > GetGValue(c) && GetGValue(c) > GetRValue(c) &&
               GetBValue(c) < 116;
    });
    EXPECT_GT(halo, 100);
    // The text starts at the origin; two ideographs of 48 pixels reach about 96 further.
    const CRect ink = canvas.InkBounds(kBlack);
    EXPECT_GE(ink.left, 30 - 5);
    EXPECT_GE(ink.top, 20);
    EXPECT_LE(ink.right, 30 + 96 + 8);
    EXPECT_LE(ink.bottom, 20 + 60 + 4);
    EXPECT_EQ(path.AddString(nullptr, -1, &family, FontStyleRegular, 48, PointF(), &format),
              InvalidParameter);
}

// A widened path filled paints exactly what the pen paints along the path.
TEST_F(GdiplusTest, WidenedPathFillsWhatThePenDraws) {
    const FontFamily family(L"Arial");
    const StringFormat format;
    Canvas drawn(140, 80, kBlack), filled(140, 80, kBlack);
    Graphics drawing(drawn.dc.m_hDC), filling(filled.dc.m_hDC);
    drawing.SetSmoothingMode(SmoothingModeAntiAlias);
    filling.SetSmoothingMode(SmoothingModeAntiAlias);
    for (int width = 1; width <= 3; ++width) {
        Pen pen(Color(32, 94, 104, 116), static_cast<REAL>(width));
        pen.SetLineJoin(LineJoinRound);
        GraphicsPath text, widened;
        text.AddString(L"低通", -1, &family, FontStyleRegular, 48, PointF(10, 10), &format);
        widened.AddString(L"低通", -1, &family, FontStyleRegular, 48, PointF(10, 10), &format);
        ASSERT_EQ(widened.Widen(&pen), Ok);
        drawing.DrawPath(&pen, &text);
        const SolidBrush brush(Color(32, 94, 104, 116));
        filling.FillPath(&brush, &widened);
    }
    int differing = 0, inked = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 140; ++x) {
            differing += drawn.At(x, y) != filled.At(x, y);
            inked += drawn.At(x, y) != kBlack;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, 300);
    GraphicsPath path;
    EXPECT_EQ(path.Widen(nullptr), InvalidParameter);
}

// A translucent fill drawn into a bitmap and laid over a target gives the pixels the
// same fill gives drawn on the target, over any colour.
TEST_F(GdiplusTest, BitmapLaidOverBlendsAsTheFillItHolds) {
    const COLORREF ground = RGB(21, 100, 21);
    Canvas direct(60, 40, ground), laid(60, 40, ground);
    GraphicsPath path;
    path.AddRectangle(RectF(3.3f, 2.6f, 40.5f, 30.2f));
    const SolidBrush brush(Color(32, 94, 104, 116));
    Graphics onTarget(direct.dc.m_hDC);
    onTarget.SetSmoothingMode(SmoothingModeAntiAlias);
    onTarget.FillPath(&brush, &path);

    Bitmap layer(50, 40);
    {
        Graphics into(&layer);
        into.SetSmoothingMode(SmoothingModeAntiAlias);
        into.TranslateTransform(-2, -1);
        EXPECT_EQ(into.FillPath(&brush, &path), Ok);
    }
    Graphics over(laid.dc.m_hDC);
    EXPECT_EQ(over.DrawImage(&layer, 2, 1), Ok);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) ASSERT_EQ(laid.At(x, y), direct.At(x, y)) << x << "," << y;
    }
    EXPECT_NE(direct.At(20, 20), ground);
    EXPECT_EQ(over.DrawImage(nullptr, 0, 0), InvalidParameter);
    Bitmap empty(0, 5);
    EXPECT_EQ(empty.GetLastStatus(), InvalidParameter);
}

TEST_F(GdiplusTest, PathsOfLinesAndRectangles) {
    Canvas canvas(20, 20);
    Graphics graphics(canvas.dc.m_hDC);
    GraphicsPath path;
    path.AddRectangle(Rect(2, 2, 4, 4));
    path.AddRectangle(RectF(10, 10, 4, 4));
    const SolidBrush blue(Color(0, 0, 255));
    graphics.FillPath(&blue, &path);
    EXPECT_EQ(canvas.Count([](COLORREF c) { return c == kBlue; }), 32);

    path.Reset();
    path.AddLine(1, 18, 10, 18);
    path.AddLine(PointF(10, 18), PointF(10, 15));  // joined to the first line
    const Pen red(Color(255, 0, 0), 1.0f);
    graphics.DrawPath(&red, &path);
    EXPECT_EQ(canvas.At(5, 18), kRed);
    EXPECT_EQ(canvas.At(10, 16), kRed);
    EXPECT_EQ(canvas.At(5, 16), kWhite);
}

}  // namespace
