// The off-screen surface: what it starts with, where its drawing lands, when it is copied.
#include "memdc.h"
#include "platform/GdiPlus.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// A 60 x 40 target, white, with a blue background colour set.
class MemDcTest : public ::testing::Test {
protected:
    MemDcTest() {
        target.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(60, 40, 1, 32, nullptr);
        target.SelectObject(&bitmap);
        target.PatBlt(0, 0, 60, 40, WHITENESS);
        target.SetBkColor(kBlue);
    }

    // Bounds of the target's pixels that are not white.
    CRect Changed() {
        CRect bounds(60, 40, 0, 0);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 60; ++x) {
                if (target.GetPixel(x, y) == kWhite) continue;
                bounds = CRect(std::min(bounds.left, x), std::min(bounds.top, y),
                               std::max(bounds.right, x + 1), std::max(bounds.bottom, y + 1));
            }
        }
        return bounds.IsRectEmpty() ? CRect() : bounds;
    }

    CDC target;
    CBitmap bitmap;
};

TEST_F(MemDcTest, StartsInTheTargetBackgroundAndCopiesItsAreaBackWhenClosed) {
    const CRect area(10, 5, 30, 25);
    {
        CMemDC mem(&target, &area);
        EXPECT_EQ(mem.GetWindowOrg(), CPoint(10, 5));
        CRect box;
        mem.GetClipBox(&box);
        EXPECT_EQ(box, area);
        EXPECT_EQ(mem.GetPixel(12, 7), kBlue);
        mem.SetPixel(10, 5, kRed);
        EXPECT_EQ(Changed(), CRect());  // nothing reaches the target before the close
    }
    EXPECT_EQ(Changed(), area);
    EXPECT_EQ(target.GetPixel(10, 5), kRed);
    EXPECT_EQ(target.GetPixel(29, 24), kBlue);
}

TEST_F(MemDcTest, CopyFirstStartsFromTheTargetPixels) {
    target.SetPixel(12, 7, kGreen);
    const CRect area(10, 5, 30, 25);
    {
        CMemDC mem(&target, &area, TRUE);
        EXPECT_EQ(mem.GetPixel(12, 7), kGreen);
        EXPECT_EQ(mem.GetPixel(13, 7), kWhite);
        mem.SetPixel(20, 20, kRed);
    }
    EXPECT_EQ(Changed(), CRect(12, 7, 21, 21));
}

TEST_F(MemDcTest, WithoutARectangleItCoversTheTargetClipBox) {
    target.IntersectClipRect(5, 6, 15, 16);
    { CMemDC mem(&target); }
    target.SelectClipRgn(nullptr);
    EXPECT_EQ(Changed(), CRect(5, 6, 15, 16));
}

TEST_F(MemDcTest, AreaFollowsTheTargetWindowOrigin) {
    target.SetWindowOrg(100, 100);
    const CRect area(110, 105, 120, 115);
    {
        CMemDC mem(&target, &area);
        EXPECT_EQ(mem.GetWindowOrg(), CPoint(110, 105));
        mem.SetPixel(110, 105, kRed);
    }
    target.SetWindowOrg(0, 0);
    EXPECT_EQ(Changed(), CRect(10, 5, 20, 15));
    EXPECT_EQ(target.GetPixel(10, 5), kRed);
}

TEST_F(MemDcTest, FlushCopiesOnceAndLaterDrawingIsDropped) {
    const CRect area(0, 0, 20, 10);
    {
        CMemDC mem(&target, &area);
        mem.SetPixel(3, 3, kRed);
        mem.Flush();
        EXPECT_EQ(target.GetPixel(3, 3), kRed);
        mem.SetPixel(4, 4, kRed);
        target.SetPixel(5, 5, kGreen);
    }
    EXPECT_EQ(target.GetPixel(4, 4), kBlue);
    EXPECT_EQ(target.GetPixel(5, 5), kGreen);  // the close copied nothing over it
}

TEST_F(MemDcTest, ChartPlotThroughTheSurfaceLandsInPlace) {
    // The chart's plot: a surface over the plot rectangle, GDI+ clipped to it.
    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    const CRect plot(35, 10, 50, 20);
    {
        CMemDC mem(&target, &plot);
        Gdiplus::Graphics graphics(mem.m_hDC);
        graphics.SetClip(Gdiplus::Rect(plot.left, plot.top, plot.Width(), plot.Height()));
        const Gdiplus::SolidBrush red(Gdiplus::Color(255, 0, 0));
        graphics.FillRectangle(&red, Gdiplus::Rect(0, 0, 60, 40));
        mem.Flush();
    }
    Gdiplus::GdiplusShutdown(token);
    EXPECT_EQ(Changed(), plot);
    EXPECT_EQ(target.GetPixel(35, 10), kRed);
    EXPECT_EQ(target.GetPixel(49, 19), kRed);
}

TEST(MemDcDeathTest, NullTargetIsAProgrammingError) {
    // Debug builds stop at the assertion; release builds get an inert surface.
    EXPECT_DEBUG_DEATH({ CMemDC mem(nullptr); }, "target DC");
}

}  // namespace
