// Fonts, text metrics and text layout (TextOut, DrawText).
#include "Canvas.h"
#include "DcInternal.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

using platform::detail::FontPixelHeight;
using platform::detail::ToQFont;

LOGFONT LogFontOf(const CFont& font) {
    LOGFONT lf{};
    EXPECT_EQ(font.GetLogFont(&lf), static_cast<int>(sizeof(LOGFONT)));
    return lf;
}

// Black text, transparent background, in a 24-pixel bold Arial.
class TextCanvas : public Canvas {
public:
    TextCanvas(int width, int height) : Canvas(width, height) {
        font.CreateFont(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.GetTextMetrics(&tm);
    }
    // Lines DrawText lays the text out in, measured with DT_CALCRECT.
    int Lines(const std::string& text, int width, UINT format) {
        CRect rect(0, 0, width, 0);
        return dc.DrawText(text, rect, format | DT_CALCRECT) / tm.tmHeight;
    }
    CFont font;
    TEXTMETRIC tm{};
};

TEST(GdiFonts, LogFontKeepsTheSystemLayout) {
    static_assert(sizeof(LOGFONT) == 60);
    EXPECT_EQ(offsetof(LOGFONT, lfWeight), 16u);
    EXPECT_EQ(offsetof(LOGFONT, lfItalic), 20u);
    EXPECT_EQ(offsetof(LOGFONT, lfPitchAndFamily), 27u);
    EXPECT_EQ(offsetof(LOGFONT, lfFaceName), 28u);
}

TEST(GdiFonts, FaceNamesMapToInstalledFonts) {
    struct Case {
        const char* face;
        const char* family;
    };
    const Case cases[] = {
        {"Arial", "Liberation Sans"},    {"宋体", "WenQuanYi Zen Hei"},
        {"SimSun", "WenQuanYi Zen Hei"}, {"MS Shell Dlg", "Liberation Sans"},
        {"System", "Liberation Sans"},   {"Liberation Serif", "Liberation Serif"},
    };
    for (const Case& c : cases) {
        CFont font;
        font.CreatePointFont(90, c.face);
        EXPECT_EQ(QFontInfo(ToQFont(LogFontOf(font))).family().toStdString(), c.family) << c.face;
    }
}

TEST(GdiFonts, PointSizesAndHeightsFollowTheLogFontConvention) {
    for (auto [tenths, height] : {std::pair{100, -13}, {90, -12}, {80, -11}}) {
        CFont font;
        font.CreatePointFont(tenths, "Arial");
        const LOGFONT lf = LogFontOf(font);
        EXPECT_EQ(lf.lfHeight, height) << tenths;
        EXPECT_EQ(FontPixelHeight(lf), -height) << tenths;
        EXPECT_EQ(lf.lfWeight, FW_NORMAL);
        EXPECT_STREQ(lf.lfFaceName, "Arial");
    }

    // A positive height is the cell: ascent plus descent, leading included.
    CFont cell;
    cell.CreateFont(32, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    EXPECT_LT(FontPixelHeight(LogFontOf(cell)), 32);
    Canvas canvas(4, 4);
    canvas.dc.SelectObject(&cell);
    TEXTMETRIC tm{};
    canvas.dc.GetTextMetrics(&tm);
    EXPECT_NEAR(tm.tmHeight, 32, 1);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GT(tm.tmInternalLeading, 0);
}

TEST(GdiFonts, WeightAndLongFaceNames) {
    CFont bold;
    bold.CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    EXPECT_TRUE(QFontInfo(ToQFont(LogFontOf(bold))).bold());
    CFont normal;
    normal.CreatePointFont(90, "Arial");
    EXPECT_FALSE(QFontInfo(ToQFont(LogFontOf(normal))).bold());

    // Too long for the 32-byte field: cut at a character boundary, NUL-terminated.
    CFont longName;
    longName.CreatePointFont(90, "宋体宋体宋体宋体宋体宋体");  // 36 bytes
    EXPECT_STREQ(LogFontOf(longName).lfFaceName, "宋体宋体宋体宋体宋体");
}

TEST(GdiText, DefaultFontIsTheBoldSystemFont) {
    Canvas canvas(4, 4);
    TEXTMETRIC tm{};
    ASSERT_TRUE(canvas.dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_NEAR(tm.tmHeight, 16, 1);
    EXPECT_EQ(canvas.dc.GetTextExtent("").cy, tm.tmHeight);
    EXPECT_GT(canvas.dc.GetTextExtent("Wide").cx, canvas.dc.GetTextExtent("i").cx);
}

TEST(GdiText, SingleLineAlignment) {
    struct Case {
        UINT format;
        int left, right;    // where the ink's horizontal extent must lie
        bool top, vcentre;  // vertical placement
    };
    const Case cases[] = {
        {DT_LEFT | DT_TOP | DT_SINGLELINE, 0, 100, true, false},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 50, 150, false, true},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 100, 200, false, false},
    };
    for (const Case& c : cases) {
        TextCanvas canvas(200, 80);
        CRect rect(0, 0, 200, 80);
        const int bottom = canvas.dc.DrawText("Hello", rect, c.format);
        const CRect ink = canvas.InkBounds(kWhite);
        const int width = canvas.dc.GetTextExtent("Hello").cx;
        const int cellTop = c.top ? 0 : c.vcentre ? (80 - canvas.tm.tmHeight) / 2 : 80 - canvas.tm.tmHeight;
        EXPECT_EQ(bottom, cellTop + canvas.tm.tmHeight) << c.format;
        EXPECT_GE(ink.top, cellTop) << c.format;
        EXPECT_LE(ink.bottom, cellTop + canvas.tm.tmHeight) << c.format;
        EXPECT_GE(ink.left, c.left) << c.format;
        EXPECT_LE(ink.right, c.right) << c.format;
        if (c.format & DT_CENTER) {
            EXPECT_NEAR((ink.left + ink.right) / 2, 100, 3);
        }
        if (c.format & DT_RIGHT) {
            EXPECT_GE(ink.right, 200 - 3);
        }
        EXPECT_GT(ink.Width(), width / 2) << c.format;
    }
}

TEST(GdiText, CalcRectMeasuresWithoutDrawing) {
    TextCanvas canvas(300, 200);
    const int word = canvas.dc.GetTextExtent("wwww").cx;
    CRect rect(10, 10, 10 + word + 5, 10);
    const int height = canvas.dc.DrawText("wwww wwww wwww", rect, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(height, 3 * canvas.tm.tmHeight);
    EXPECT_EQ(rect, CRect(10, 10, 10 + word, 10 + height));

    CRect single(10, 10, 11, 11);
    EXPECT_EQ(canvas.dc.DrawText("wwww", single, DT_SINGLELINE | DT_CALCRECT), canvas.tm.tmHeight);
    EXPECT_EQ(single, CRect(10, 10, 10 + word, 10 + canvas.tm.tmHeight));
    EXPECT_EQ(canvas.InkBounds(kWhite), CRect());
}

TEST(GdiText, LineBreaking) {
    TextCanvas canvas(10, 10);
    const int threeLetters = canvas.dc.GetTextExtent("abc").cx;
    // A word wider than the line stays whole unless the edit-control rule breaks it.
    EXPECT_EQ(canvas.Lines("abcdefghi", threeLetters, DT_WORDBREAK), 1);
    EXPECT_GE(canvas.Lines("abcdefghi", threeLetters, DT_WORDBREAK | DT_EDITCONTROL), 3);
    CRect broken(0, 0, threeLetters, 0);
    canvas.dc.DrawText("abcdefghi", broken, DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT);
    EXPECT_LE(broken.Width(), threeLetters);
    // Ideographs break anywhere.
    EXPECT_EQ(canvas.Lines("联调设备预设", canvas.dc.GetTextExtent("联调").cx, DT_WORDBREAK), 3);
    // Line ends break lines unless the text is a single line.
    EXPECT_EQ(canvas.Lines("a\nb\r\nc", 200, 0), 3);
    EXPECT_EQ(canvas.Lines("a\nb\r\nc", 200, DT_SINGLELINE), 1);
    EXPECT_EQ(canvas.Lines("", 200, DT_WORDBREAK), 0);
}

TEST(GdiText, EditControlHidesAPartlyVisibleLastLine) {
    for (UINT extra : {0u, DT_EDITCONTROL}) {
        TextCanvas canvas(200, 100);
        const int word = canvas.dc.GetTextExtent("wwww").cx;
        CRect rect(0, 0, word + 2, canvas.tm.tmHeight * 3 / 2);
        canvas.dc.DrawText("wwww wwww", rect, DT_WORDBREAK | extra);
        const CRect ink = canvas.InkBounds(kWhite);
        EXPECT_LE(ink.bottom, rect.bottom);
        EXPECT_EQ(ink.bottom > canvas.tm.tmHeight, extra == 0) << extra;
    }
}

TEST(GdiText, OpaqueBackgroundFillsTheTextCell) {
    Canvas canvas(100, 40);
    canvas.dc.SetBkColor(kBlue);
    const CSize cell = canvas.dc.GetTextExtent("   ");
    canvas.dc.TextOut(5, 5, "   ");
    EXPECT_EQ(canvas.InkBounds(kWhite), CRect(CPoint(5, 5), cell));
    EXPECT_EQ(canvas.Count([](COLORREF c) { return c == kBlue; }), cell.cx * cell.cy);

    Canvas clear(100, 40);
    clear.dc.SetBkColor(kBlue);
    clear.dc.SetBkMode(TRANSPARENT);
    clear.dc.TextOut(5, 5, "   ");
    EXPECT_EQ(clear.InkBounds(kWhite), CRect());

    // DrawText fills the lines' cells, not the whole rectangle.
    Canvas lines(100, 40);
    lines.dc.SetBkColor(kBlue);
    CRect rect(0, 0, 100, 40);
    lines.dc.DrawText("   ", rect, DT_SINGLELINE);
    EXPECT_EQ(lines.InkBounds(kWhite), CRect(CPoint(0, 0), cell));
}

TEST(GdiText, TextTakesTheTextColour) {
    TextCanvas canvas(60, 40);
    canvas.dc.SetTextColor(kRed);
    canvas.dc.TextOut(5, 5, "W");
    EXPECT_GT(canvas.Count([](COLORREF c) { return c == kRed; }), 20);
    EXPECT_EQ(canvas.Count([](COLORREF c) { return c == kBlack; }), 0);
}

TEST(GdiText, PrefixesAndEllipsis) {
    TextCanvas canvas(200, 40);
    auto width = [&](const std::string& text, UINT format) {
        CRect rect;
        canvas.dc.DrawText(text, rect, format | DT_SINGLELINE | DT_CALCRECT);
        return rect.Width();
    };
    EXPECT_EQ(width("A&&B", 0), canvas.dc.GetTextExtent("A&B").cx);
    EXPECT_EQ(width("&File", 0), canvas.dc.GetTextExtent("File").cx);
    EXPECT_EQ(width("&File", DT_NOPREFIX), canvas.dc.GetTextExtent("&File").cx);

    CRect rect(0, 0, 80, 40);
    canvas.dc.DrawText("The quick brown fox jumps", rect, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    const CRect ink = canvas.InkBounds(kWhite);
    EXPECT_LE(ink.right, 80);
    EXPECT_GT(ink.right, 40);
}

TEST(GdiText, NoClipDrawsAroundAnEmptyRectangle) {
    // The group box centres its caption on its top line with an empty-height rectangle.
    for (UINT clip : {0u, DT_NOCLIP}) {
        TextCanvas canvas(120, 60);
        CRect line(10, 30, 10 + canvas.dc.GetTextExtent("Cap").cx, 30);
        canvas.dc.DrawText("Cap", line, DT_SINGLELINE | DT_VCENTER | clip);
        const CRect ink = canvas.InkBounds(kWhite);
        if (clip) {
            EXPECT_LT(ink.top, 30);
            EXPECT_GT(ink.bottom, 30);
        } else {
            EXPECT_EQ(ink, CRect());
        }
    }
}

TEST(GdiText, TextOnAMonochromeBitmapIsBlackAndWhite) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap mask;
    mask.CreateBitmap(60, 30, 1, 1, nullptr);
    dc.SelectObject(&mask);
    dc.PatBlt(0, 0, 60, 30, WHITENESS);
    dc.SetTextColor(RGB(90, 90, 90));  // nearer black
    dc.TextOut(2, 2, "Mask");
    int black = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 60; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            ASSERT_TRUE(c == kBlack || c == kWhite) << x << "," << y;
            black += c == kBlack;
        }
    }
    EXPECT_GT(black, 10);
}

}  // namespace
