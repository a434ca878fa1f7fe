// The chart's pixels against pictures of the same designs taken when the chart drew
// its curve as one stroked polyline and its caption straight from the glyph outlines
// (commit ae5bbdd, read as ReadChart reads). The pictures are kept in chart/ as
// gzip-compressed runs of equal colours.
//
// The caption's glyph outlines come hinted from the font engine, whose face is shared
// by every size and glyph the process has drawn that font with: after other text of
// that face (a message box, the about box) they may lie a few hundredths of a pixel
// off. Within the caption the pixels may then differ a little, but the ink stays: a
// shift moves it, a layer missing or drawn twice adds or takes away thousands.
#include "DesignerFixture.h"

#include "platform/WindowDC.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include <zlib.h>

using namespace platform;

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;  // row by row
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Picture ReadChart(CFirMap& chart) {
    CRect client;
    chart.GetClientRect(&client);
    input::Pixel(&chart, 0, 0);  // paints what is pending
    CClientDC dc(&chart);
    Picture picture{client.Width(), client.Height(), {}};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(dc.GetPixel(x, y));
    }
    return picture;
}

using GzFile = std::unique_ptr<gzFile_s, decltype(&gzclose)>;

// width, height, then (colour, run length) pairs; all 32-bit little-endian.
Picture LoadPicture(const std::string& path) {
    const GzFile in(gzopen(path.c_str(), "rb"), gzclose);
    Picture picture;
    std::uint32_t header[2] = {};
    if (!in || gzread(in.get(), header, sizeof header) != sizeof header) return picture;
    picture.width = static_cast<int>(header[0]);
    picture.height = static_cast<int>(header[1]);
    std::uint32_t run[2];
    while (gzread(in.get(), run, sizeof run) == sizeof run) picture.pixels.insert(picture.pixels.end(), run[1], run[0]);
    return picture;
}

// A join: the pixel's centre within 2 px of a point where two segments of the curve meet.
bool NearJoin(int x, int y) {
    for (int i = 1; i + 1 < kCurvePointCount; ++i) {
        if (std::hypot(CurvePoints[i].X - x, CurvePoints[i].Y - y) <= 2.0) return true;
    }
    return false;
}

// The caption's box in a picture, 2 px wider on each side: the pixels its halo tints
// bluer than the grid, the curve or the background ever are.
CRect CaptionBox(const Picture& picture) {
    CRect box(picture.width, picture.height, 0, 0);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (GetBValue(picture.At(x, y)) <= GetRValue(picture.At(x, y))) continue;
            box = CRect(std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x + 1),
                        std::max<int>(box.bottom, y + 1));
        }
    }
    box.InflateRect(2, 2);
    return box;
}

// A sixteenth of a pixel's shift moves a pixel by at most a sixteenth of the caption's grey.
constexpr int kCaptionPixelDistance = 155 / 16;
constexpr int kCaptionInkDifference = 400;

int ChannelDistance(COLORREF a, COLORREF b) {
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
}

struct Design {
    const char* name;
    UINT typeButton;
};

TEST_F(DesignerTest, ChartPixelsAreTodaysExceptAtTheCurvesJoins) {
    const std::string folder = VQ_CHART_PICTURES;
    for (const Design& design : {Design{"low-pass", IDC_LOW_PASS}, Design{"high-pass", IDC_HIGH_PASS},
                                 Design{"band-pass", IDC_BAND_PASS}, Design{"pass-through", IDC_PASS_THROUGH}}) {
        SCOPED_TRACE(design.name);
        Run([&](CQuillonDlg& dlg) {
            input::Click(dlg.GetDlgItem(static_cast<int>(design.typeButton)), CPoint(5, 5));
            const Picture now = ReadChart(dlg.m_chart);
            const std::string path = folder + "/" + design.name + ".runs.gz";
            const Picture before = LoadPicture(path);
            ASSERT_EQ(now.width, before.width);
            ASSERT_EQ(now.height, before.height);
            ASSERT_EQ(now.pixels.size(), before.pixels.size());
            const CRect caption = CaptionBox(before);
            ASSERT_FALSE(caption.IsRectEmpty());
            int changedAway = 0, worstAway = 0, worstInCaption = 0;
            int inkDifference[3] = {};  // red, green, blue, summed over the caption
            for (int y = 0; y < now.height; ++y) {
                for (int x = 0; x < now.width; ++x) {
                    const COLORREF a = now.At(x, y), b = before.At(x, y);
                    const int distance = ChannelDistance(a, b);
                    if (distance == 0) continue;
                    if (NearJoin(x, y)) continue;
                    if (caption.PtInRect(CPoint(x, y))) {
                        worstInCaption = std::max(worstInCaption, distance);
                        inkDifference[0] += GetRValue(a) - GetRValue(b);
                        inkDifference[1] += GetGValue(a) - GetGValue(b);
                        inkDifference[2] += GetBValue(a) - GetBValue(b);
                        continue;
                    }
                    ++changedAway;
                    worstAway = std::max(worstAway, distance);
                }
            }
            // The runs meet at joins, where the blending differs; elsewhere at most a pixel
            // or two of an edge may round its smoothing the other way.
            EXPECT_LE(changedAway, 4);
            EXPECT_LE(worstAway, 1);
            EXPECT_LE(worstInCaption, kCaptionPixelDistance);
            for (const int ink : inkDifference) EXPECT_LE(std::abs(ink), kCaptionInkDifference);
        });
    }
}

}  // namespace
