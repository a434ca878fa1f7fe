// Lines, rectangles, fills, pixels and DC state, read back from a memory bitmap.
#include "Canvas.h"

#include <gtest/gtest.h>

namespace {

TEST(GdiLines, LineToLeavesOutTheEndPointAndMovesThere) {
    struct Case {
        CPoint from, to, lastDrawn;
    };
    const Case cases[] = {
        {{2, 5}, {9, 5}, {8, 5}},  // right
        {{9, 5}, {2, 5}, {3, 5}},  // left
        {{4, 1}, {4, 8}, {4, 7}},  // down
        {{1, 1}, {7, 7}, {6, 6}},  // diagonal
    };
    for (const Case& c : cases) {
        Canvas canvas(12, 12);
        canvas.dc.MoveTo(c.from);
        canvas.dc.LineTo(c.to);
        EXPECT_EQ(canvas.At(c.from.x, c.from.y), kBlack) << c.to.x << "," << c.to.y;
        EXPECT_EQ(canvas.At(c.lastDrawn.x, c.lastDrawn.y), kBlack) << c.to.x << "," << c.to.y;
        EXPECT_EQ(canvas.At(c.to.x, c.to.y), kWhite) << c.to.x << "," << c.to.y;
        EXPECT_EQ(canvas.dc.GetCurrentPosition(), c.to);
    }
}

TEST(GdiLines, PolylineDrawsEveryCornerButTheLast) {
    Canvas canvas(10, 10);
    CPen pen(PS_SOLID, 1, kRed);
    canvas.dc.SelectObject(&pen);
    const CPoint points[] = {{1, 1}, {6, 1}, {6, 6}};
    ASSERT_TRUE(canvas.dc.Polyline(points, 3));
    EXPECT_EQ(canvas.Row(1, 0, 8, kRed), ".######.");
    EXPECT_EQ(canvas.At(6, 5), kRed);
    EXPECT_EQ(canvas.At(6, 6), kWhite);
    EXPECT_EQ(canvas.dc.GetCurrentPosition(), CPoint(0, 0));  // Polyline leaves it alone
    EXPECT_FALSE(canvas.dc.Polyline(points, 1));
}

TEST(GdiLines, DottedPenGapsTakeTheBackgroundOnlyWhenOpaque) {
    Canvas canvas(14, 2);
    CPen dots(PS_DOT, 1, kRed);
    canvas.dc.SelectObject(&dots);
    canvas.dc.SetBkColor(kBlue);
    canvas.dc.MoveTo(0, 0);
    canvas.dc.LineTo(12, 0);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.MoveTo(0, 1);
    canvas.dc.LineTo(12, 1);
    EXPECT_EQ(canvas.Row(0, 0, 12, kRed), "###...###...");
    EXPECT_EQ(canvas.Row(0, 0, 12, kBlue), "...###...###");
    EXPECT_EQ(canvas.Row(1, 0, 12, kRed), "###...###...");
    EXPECT_EQ(canvas.Row(1, 0, 12, kWhite), "...###...###");
}

TEST(GdiLines, BinaryRasterOperationsCombinePenAndScreen) {
    const COLORREF screen = RGB(0x10, 0x20, 0x30), pen = RGB(0xF0, 0x0F, 0x55);
    struct Case {
        int rop;
        COLORREF expected;
    };
    const Case cases[] = {
        {R2_COPYPEN, pen},
        {R2_XORPEN, RGB(0xE0, 0x2F, 0x65)},
        {R2_NOT, RGB(0xEF, 0xDF, 0xCF)},
        {R2_MASKPEN, RGB(0x10, 0x00, 0x10)},
        {R2_MERGEPEN, RGB(0xF0, 0x2F, 0x75)},
        {R2_NOTCOPYPEN, RGB(0x0F, 0xF0, 0xAA)},
        {R2_BLACK, kBlack},
        {R2_WHITE, kWhite},
        {R2_NOP, screen},
    };
    for (const Case& c : cases) {
        for (const int length : {3, 11}) {  // a short line, and one long enough to be filled as a stretch
            Canvas canvas(length + 1, 1, screen);
            CPen p(PS_SOLID, 1, pen);
            canvas.dc.SelectObject(&p);
            EXPECT_EQ(canvas.dc.SetROP2(c.rop), R2_COPYPEN);
            canvas.dc.MoveTo(0, 0);
            canvas.dc.LineTo(length, 0);
            EXPECT_EQ(canvas.At(1, 0), c.expected) << "rop " << c.rop << ", length " << length;
            EXPECT_EQ(canvas.At(length - 1, 0), c.expected) << "rop " << c.rop << ", length " << length;
            EXPECT_EQ(canvas.At(length, 0), screen) << "rop " << c.rop << ", length " << length;
        }
    }
}

TEST(GdiLines, GeometricSquareCapsReachHalfTheWidthPastTheEnds) {
    Canvas canvas(20, 20);
    const LOGBRUSH brush{BS_SOLID, kRed, 0};
    CPen wide(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, 3, &brush);
    canvas.dc.SelectObject(&wide);
    canvas.dc.MoveTo(5, 10);
    canvas.dc.LineTo(15, 10);
    for (int y : {9, 10, 11}) EXPECT_EQ(canvas.Row(y, 2, 19, kRed), "..#############..") << y;
    EXPECT_EQ(canvas.Row(12, 2, 19, kRed), ".................");

    // One pixel wide, the square cap covers the end point the cosmetic pen leaves out.
    CPen thin(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, 1, &brush);
    canvas.dc.SelectObject(&thin);
    canvas.dc.MoveTo(2, 3);
    canvas.dc.LineTo(6, 3);
    EXPECT_EQ(canvas.Row(3, 0, 9, kRed), "..#####..");
}

TEST(GdiShapes, RectangleOutlinesLeftToRightMinusOne) {
    Canvas canvas(10, 8);
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kBlue);
    canvas.dc.SelectObject(&pen);
    canvas.dc.SelectObject(&brush);
    canvas.dc.Rectangle(2, 1, 8, 6);
    EXPECT_EQ(canvas.Row(0, 0, 10, kWhite), "##########");
    EXPECT_EQ(canvas.Row(1, 0, 10, kRed), "..######..");
    EXPECT_EQ(canvas.Row(3, 0, 10, kRed), "..#....#..");
    EXPECT_EQ(canvas.Row(3, 0, 10, kBlue), "...####...");
    EXPECT_EQ(canvas.Row(5, 0, 10, kRed), "..######..");
    EXPECT_EQ(canvas.Row(6, 0, 10, kWhite), "##########");
}

TEST(GdiShapes, RectangleWithoutPenFillsOnePixelLess) {
    Canvas canvas(10, 8);
    CBrush brush(kBlue);
    canvas.dc.SelectStockObject(NULL_PEN);
    canvas.dc.SelectObject(&brush);
    canvas.dc.Rectangle(CRect(2, 1, 8, 6));
    EXPECT_EQ(canvas.Row(1, 0, 10, kBlue), "..#####...");
    EXPECT_EQ(canvas.Row(4, 0, 10, kBlue), "..#####...");
    EXPECT_EQ(canvas.Row(5, 0, 10, kBlue), "..........");
}

TEST(GdiShapes, HollowBrushLeavesTheInsideAndEllipseStaysInItsBox) {
    Canvas canvas(12, 12);
    canvas.dc.SelectStockObject(NULL_BRUSH);
    canvas.dc.Rectangle(1, 1, 11, 11);
    EXPECT_EQ(canvas.At(5, 5), kWhite);
    EXPECT_EQ(canvas.At(1, 5), kBlack);

    Canvas round(12, 12);
    CBrush brush(kBlue);
    round.dc.SelectObject(&brush);
    round.dc.Ellipse(1, 1, 11, 11);
    EXPECT_EQ(round.At(5, 5), kBlue);
    EXPECT_EQ(round.At(1, 1), kWhite);  // corners stay outside the ellipse
    EXPECT_EQ(round.InkBounds(kWhite), CRect(1, 1, 11, 11));
}

TEST(GdiFills, FillsLeaveOutTheRightAndBottomEdges) {
    Canvas canvas(10, 10);
    CBrush red(kRed);
    canvas.dc.FillRect(CRect(1, 1, 4, 3), &red);
    EXPECT_EQ(canvas.InkBounds(kWhite), CRect(1, 1, 4, 3));

    Canvas frame(10, 10);
    frame.dc.FrameRect(CRect(1, 1, 6, 5), &red);
    EXPECT_EQ(frame.Row(1, 0, 7, kRed), ".#####.");
    EXPECT_EQ(frame.Row(2, 0, 7, kRed), ".#...#.");
    EXPECT_EQ(frame.Row(4, 0, 7, kRed), ".#####.");
    EXPECT_EQ(frame.Row(5, 0, 7, kRed), ".......");
}

TEST(GdiFills, FillSolidRectAndDraw3dRectLeaveTheBackgroundColourSet) {
    Canvas canvas(10, 10);
    canvas.dc.FillSolidRect(CRect(0, 0, 2, 2), kGreen);
    EXPECT_EQ(canvas.At(1, 1), kGreen);
    EXPECT_EQ(canvas.dc.GetBkColor(), kGreen);

    canvas.dc.Draw3dRect(CRect(2, 2, 7, 6), kRed, kBlue);
    EXPECT_EQ(canvas.Row(2, 2, 7, kRed), "####.");  // top-right corner belongs to the bottom-right colour
    EXPECT_EQ(canvas.At(6, 2), kBlue);
    EXPECT_EQ(canvas.At(2, 5), kBlue);  // and so does the bottom-left corner
    EXPECT_EQ(canvas.Row(5, 2, 7, kBlue), "#####");
    EXPECT_EQ(canvas.At(4, 4), kWhite);
    EXPECT_EQ(canvas.dc.GetBkColor(), kBlue);
}

TEST(GdiPixels, ReadsAndWritesStayInsideTheTargetAndTheClip) {
    Canvas canvas(10, 10);
    EXPECT_EQ(canvas.dc.SetPixel(3, 3, kRed), kRed);
    EXPECT_EQ(canvas.At(3, 3), kRed);
    EXPECT_EQ(canvas.At(10, 0), CLR_INVALID);
    EXPECT_EQ(canvas.At(-1, 0), CLR_INVALID);

    EXPECT_EQ(canvas.dc.IntersectClipRect(2, 2, 5, 5), SIMPLEREGION);
    CRect box;
    EXPECT_EQ(canvas.dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(2, 2, 5, 5));
    EXPECT_EQ(canvas.dc.SetPixel(6, 6, kRed), CLR_INVALID);
    CBrush blue(kBlue);
    canvas.dc.FillRect(CRect(0, 0, 10, 10), &blue);
    EXPECT_EQ(canvas.dc.IntersectClipRect(7, 7, 9, 9), NULLREGION);

    canvas.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(canvas.At(6, 6), kWhite);
    EXPECT_EQ(canvas.InkBounds(kWhite), CRect(2, 2, 5, 5));

    CRgn region;
    region.CreateRectRgn(1, 1, 3, 3);
    EXPECT_EQ(canvas.dc.SelectClipRgn(&region), SIMPLEREGION);
    canvas.dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(1, 1, 3, 3));
}

TEST(GdiDc, WindowOriginMapsLogicalToDevicePixels) {
    Canvas canvas(20, 10);
    canvas.dc.SetWindowOrg(35, 10);
    CRect box;
    canvas.dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(35, 10, 55, 20));
    CPoint point(36, 12);
    canvas.dc.LPtoDP(&point);
    EXPECT_EQ(point, CPoint(1, 2));
    canvas.dc.SetPixel(35, 10, kRed);
    CBrush blue(kBlue);
    canvas.dc.FillRect(CRect(40, 15, 42, 16), &blue);

    canvas.dc.SetWindowOrg(0, 0);
    EXPECT_EQ(canvas.At(0, 0), kRed);
    EXPECT_EQ(canvas.InkBounds(kWhite), CRect(0, 0, 7, 6));
    EXPECT_EQ(canvas.Row(5, 4, 8, kBlue), ".##.");
}

TEST(GdiDc, SaveAndRestoreBringBackAttributesAndObjects) {
    Canvas canvas(10, 10);
    CPen red(PS_SOLID, 1, kRed);
    CPen blue(PS_SOLID, 1, kBlue);
    canvas.dc.SelectObject(&red);
    canvas.dc.SetTextColor(kGreen);
    const int first = canvas.dc.SaveDC();
    canvas.dc.SelectObject(&blue);
    canvas.dc.SetTextColor(kBlue);
    canvas.dc.SetWindowOrg(5, 5);
    canvas.dc.SaveDC();
    canvas.dc.SetTextColor(kWhite);

    EXPECT_TRUE(canvas.dc.RestoreDC(-1));
    EXPECT_EQ(canvas.dc.GetTextColor(), kBlue);
    EXPECT_TRUE(canvas.dc.RestoreDC(first));
    EXPECT_EQ(canvas.dc.GetTextColor(), kGreen);
    EXPECT_EQ(canvas.dc.GetWindowOrg(), CPoint(0, 0));
    EXPECT_FALSE(canvas.dc.RestoreDC(first));  // used up
    canvas.dc.MoveTo(0, 0);
    canvas.dc.LineTo(3, 0);
    EXPECT_EQ(canvas.At(1, 0), kRed);
}

TEST(GdiDc, SelectObjectAnswersWhatItReplaced) {
    Canvas canvas(10, 10);
    CPen red(PS_SOLID, 1, kRed);
    CPen* stock = canvas.dc.SelectObject(&red);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(canvas.dc.SelectObject(stock), &red);
    EXPECT_EQ(canvas.dc.SelectStockObject(WHITE_PEN), stock);
    EXPECT_EQ(canvas.dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);
    CPen empty;
    EXPECT_EQ(canvas.dc.SelectObject(&empty), nullptr);  // nothing created yet

    // A pen deleted while selected keeps drawing; its wrapper is no longer handed out.
    {
        CPen green(PS_SOLID, 1, kGreen);
        canvas.dc.SelectObject(&green);
    }
    canvas.dc.MoveTo(0, 0);
    canvas.dc.LineTo(3, 0);
    EXPECT_EQ(canvas.At(1, 0), kGreen);
    EXPECT_EQ(canvas.dc.SelectObject(&red), nullptr);
}

TEST(GdiDc, CallsOnAnEmptyDcFailQuietly) {
    CDC dc;
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), ERROR);
    EXPECT_FALSE(dc.LineTo(3, 3));
    EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
    EXPECT_FALSE(dc.BitBlt(0, 0, 1, 1, nullptr, 0, 0, WHITENESS));
    EXPECT_EQ(dc.DrawText("x", box, DT_CALCRECT), 0);
    EXPECT_FALSE(dc.DeleteDC());
}

TEST(GdiDc, AttachedDcIsLetGoWithoutClosingIt) {
    Canvas canvas(4, 4);
    {
        CDC borrowed;
        borrowed.Attach(canvas.dc.m_hDC);
        borrowed.SetPixel(1, 1, kRed);
    }
    EXPECT_EQ(canvas.At(1, 1), kRed);
    EXPECT_NE(canvas.dc.m_hDC, nullptr);
}

TEST(GdiSystem, ColoursAndMetricsHaveTheClassicValues) {
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
    EXPECT_EQ(GetSysColor(COLOR_3DFACE), RGB(240, 240, 240));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(160, 160, 160));
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), kWhite);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 120, 215));
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    CBrush face;
    face.CreateSysColorBrush(COLOR_BTNFACE);
    Canvas canvas(2, 2);
    canvas.dc.FillRect(CRect(0, 0, 1, 1), &face);
    EXPECT_EQ(canvas.At(0, 0), RGB(240, 240, 240));
    EXPECT_EQ(canvas.dc.GetDeviceCaps(LOGPIXELSY), 96);
}

}  // namespace
