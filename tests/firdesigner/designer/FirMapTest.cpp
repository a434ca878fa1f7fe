// The response chart read from its pixels.
#include "DesignerFixture.h"

#include "DataConver.h"

#include <algorithm>
#include <vector>

using namespace platform;

namespace {

constexpr COLORREF kCaptionFill = RGB(155, 155, 155);

// The curve's bright green, also where anti-aliasing mixes a little black in; the grid
// (21, 100, 21) and the frame (0, 180, 0) are darker.
bool IsCurve(COLORREF c) { return GetGValue(c) > 200 && GetRValue(c) < 60 && GetBValue(c) < 60; }

template <typename Pred>
int Count(CWnd* wnd, const CRect& area, Pred pred) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) n += pred(input::Pixel(wnd, x, y));
    }
    return n;
}

int CountCurve(CWnd* wnd, const CRect& area) { return Count(wnd, area, IsCurve); }
int CountColour(CWnd* wnd, const CRect& area, COLORREF colour) {
    return Count(wnd, area, [colour](COLORREF c) { return c == colour; });
}

void Press(CQuillonDlg& dlg, UINT id) {
    CWnd* button = dlg.GetDlgItem(static_cast<int>(id));
    input::Click(button, CPoint(5, 5));
}

TEST_F(DesignerTest, PassThroughCurveLiesOnTheZeroDecibelLine) {
    Run([&](CQuillonDlg& dlg) {
        Press(dlg, IDC_PASS_THROUGH);
        const CRect plot = dlg.m_chart.PlotRect();
        // +20 dB is the top edge, each grid step 10 dB: 0 dB is the second line.
        const int zeroLine = plot.top + static_cast<int>(plot.Height() / 14.0 * 2);
        for (int x : {plot.left + 5, plot.left + plot.Width() / 10, plot.right - 20}) {
            EXPECT_TRUE(IsCurve(input::Pixel(&dlg.m_chart, x, zeroLine))) << x;
        }
        // Away from it, nothing of the curve.
        EXPECT_EQ(CountCurve(&dlg.m_chart, CRect(plot.left, zeroLine + 4, plot.left + 40, zeroLine + 30)), 0);
    });
}

TEST_F(DesignerTest, CaptionIsWrittenAcrossThePlotWithItsHalo) {
    Run([&](CQuillonDlg& dlg) {
        const CRect plot = dlg.m_chart.PlotRect();
        const CRect caption(plot.Width() / 3, plot.Height() / 3, plot.Width() / 3 + 120, plot.Height() / 3 + 70);
        EXPECT_GT(CountColour(&dlg.m_chart, caption, kCaptionFill), 100);
        // The halo blends its grey-blue into the black plot around the glyphs.
        int halo = 0;
        for (int y = caption.top; y < caption.bottom; ++y) {
            for (int x = caption.left; x < caption.right; ++x) {
                const COLORREF c = input::Pixel(&dlg.m_chart, x, y);
                halo += c != kCaptionFill && c != 0 && GetBValue(c) > GetRValue(c) && GetRValue(c) < 80;
            }
        }
        EXPECT_GT(halo, 20);
    });
}

// A design redraws the plot through the window's DC: the frame's grey labels on black
// around it keep every pixel, and nothing green (grid, frame or curve) spills out.
TEST_F(DesignerTest, RedesignLeavesEverythingOutsideThePlotAlone) {
    Run([&](CQuillonDlg& dlg) {
        const CRect plot = dlg.m_chart.PlotRect();
        CRect client;
        dlg.m_chart.GetClientRect(&client);
        const auto outside = [&] {
            std::vector<COLORREF> pixels;
            for (int y = 0; y < client.bottom; ++y) {
                for (int x = 0; x < client.right; ++x) {
                    if (!plot.PtInRect(CPoint(x, y))) pixels.push_back(input::Pixel(&dlg.m_chart, x, y));
                }
            }
            return pixels;
        };
        const std::vector<COLORREF> before = outside();
        EXPECT_EQ(std::count_if(before.begin(), before.end(), [](COLORREF c) { return GetGValue(c) > GetRValue(c); }), 0);
        for (UINT type : {IDC_HIGH_PASS, IDC_BAND_PASS, IDC_PASS_THROUGH}) {
            Press(dlg, type);
            EXPECT_EQ(outside(), before) << type;
        }
    });
}

TEST_F(DesignerTest, CurveIsClippedToThePlot) {
    Run([&](CQuillonDlg& dlg) {
        Press(dlg, IDC_HIGH_PASS);  // deep stop band at low frequencies
        const CRect plot = dlg.m_chart.PlotRect();
        CRect client;
        dlg.m_chart.GetClientRect(&client);
        EXPECT_EQ(CountCurve(&dlg.m_chart, CRect(0, 0, plot.left, client.bottom)), 0);
        EXPECT_EQ(CountCurve(&dlg.m_chart, CRect(plot.left, plot.bottom, client.right, client.bottom)), 0);
        EXPECT_EQ(CountCurve(&dlg.m_chart, CRect(plot.right, 0, client.right, client.bottom)), 0);
        // The pass band near 20 kHz is drawn (0 dB line).
        const int zeroLine = plot.top + static_cast<int>(plot.Height() / 14.0 * 2);
        EXPECT_TRUE(IsCurve(input::Pixel(&dlg.m_chart, 35 + FreqToX(15000, plot.Width()), zeroLine)));
    });
}

TEST_F(DesignerTest, FrameShowsTheLevelLabels) {
    Run([&](CQuillonDlg& dlg) {
        // Label text is grey (100, 100, 100) on black in the left margin.
        EXPECT_GT(CountColour(&dlg.m_chart, CRect(0, 0, 34, 30), RGB(100, 100, 100)), 5);
    });
}

}  // namespace
