// Bitmaps, block transfers with their raster operations and monochrome conversions, icons.
#include "Canvas.h"
#include "DcInternal.h"
#include "platform/Pixels.h"
#include "platform/Resources.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

BITMAP InfoOf(const CBitmap& bitmap) {
    BITMAP info{};
    EXPECT_NE(bitmap.GetBitmap(&info), 0);
    return info;
}

// A memory DC holding a monochrome bitmap.
struct MonoCanvas {
    MonoCanvas(int width, int height, const void* bits = nullptr) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(width, height, 1, 1, bits);
        dc.SelectObject(&bitmap);
    }
    CDC dc;
    CBitmap bitmap;
};

TEST(GdiBitmaps, CompatibleBitmapsTakeTheKindOfTheSelectedBitmap) {
    CDC fresh;
    fresh.CreateCompatibleDC(nullptr);
    CBitmap mono;
    ASSERT_TRUE(mono.CreateCompatibleBitmap(&fresh, 20, 4));
    const BITMAP monoInfo = InfoOf(mono);
    EXPECT_EQ(monoInfo.bmBitsPixel, 1);
    EXPECT_EQ(monoInfo.bmWidth, 20);
    EXPECT_EQ(monoInfo.bmWidthBytes, 4);

    Canvas canvas(4, 4);
    CBitmap colour;
    ASSERT_TRUE(colour.CreateCompatibleBitmap(&canvas.dc, 5, 3));
    const BITMAP colourInfo = InfoOf(colour);
    EXPECT_EQ(colourInfo.bmBitsPixel, 32);
    EXPECT_EQ(colourInfo.bmHeight, 3);

    CBitmap empty;
    ASSERT_TRUE(empty.CreateCompatibleBitmap(&canvas.dc, 0, 7));
    EXPECT_EQ(InfoOf(empty).bmWidth, 1);
    EXPECT_EQ(InfoOf(empty).bmBitsPixel, 1);

    CBitmap bad;
    EXPECT_FALSE(bad.CreateCompatibleBitmap(&canvas.dc, -1, 3));
    EXPECT_FALSE(bad.CreateBitmap(2, 2, 1, 8, nullptr));
    EXPECT_EQ(bad.GetSafeHandle(), nullptr);
}

TEST(GdiBitmaps, CreateBitmapReadsMonochromeAndColourBits) {
    const unsigned char monoBits[] = {0xA0, 0x00, 0x40, 0x00};  // rows padded to 16 bits: 101, 010
    MonoCanvas mono(3, 2, monoBits);
    EXPECT_EQ(mono.dc.GetPixel(0, 0), kWhite);
    EXPECT_EQ(mono.dc.GetPixel(1, 0), kBlack);
    EXPECT_EQ(mono.dc.GetPixel(2, 0), kWhite);
    EXPECT_EQ(mono.dc.GetPixel(1, 1), kWhite);
    EXPECT_EQ(mono.dc.GetPixel(2, 1), kBlack);

    const unsigned char colourBits[] = {0, 0, 255, 0, 255, 0, 0, 0};  // blue, green, red, unused
    CBitmap colour;
    ASSERT_TRUE(colour.CreateBitmap(2, 1, 1, 32, colourBits));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&colour);
    EXPECT_EQ(dc.GetPixel(0, 0), kRed);
    EXPECT_EQ(dc.GetPixel(1, 0), kBlue);
}

TEST(GdiBlit, MonochromeConversions) {
    // Colour to monochrome: the source's background colour becomes white, all else black.
    Canvas source(3, 1);
    source.dc.SetPixel(0, 0, kRed);
    source.dc.SetPixel(1, 0, kBlue);
    source.dc.SetBkColor(kRed);
    MonoCanvas mask(3, 1);
    mask.dc.BitBlt(0, 0, 3, 1, &source.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(mask.dc.GetPixel(0, 0), kWhite);
    EXPECT_EQ(mask.dc.GetPixel(1, 0), kBlack);
    EXPECT_EQ(mask.dc.GetPixel(2, 0), kBlack);

    // Monochrome to colour: white takes the target's background colour, black its text colour.
    Canvas target(3, 1);
    target.dc.SetBkColor(kGreen);
    target.dc.SetTextColor(kBlue);
    target.dc.BitBlt(0, 0, 3, 1, &mask.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(target.Row(0, 0, 3, kGreen), "#..");
    EXPECT_EQ(target.Row(0, 0, 3, kBlue), ".##");

    // Brushes on a monochrome target take the nearer of black and white.
    CBrush light(RGB(200, 190, 180));
    mask.dc.SelectObject(&light);
    mask.dc.PatBlt(0, 0, 3, 1, PATCOPY);
    EXPECT_EQ(mask.dc.GetPixel(1, 0), kWhite);
}

// The slider's recipe: a mask from the transparent colour, the image's transparent pixels
// turned black, then mask with AND and image with OR.
TEST(GdiBlit, MaskRecipeDrawsOnlyTheOpaquePixels) {
    const COLORREF key = RGB(255, 0, 255);
    Canvas image(3, 1, key);
    image.dc.SetPixel(1, 0, kRed);

    MonoCanvas mask(3, 1);
    image.dc.SetBkColor(key);
    mask.dc.BitBlt(0, 0, 3, 1, &image.dc, 0, 0, SRCCOPY);
    image.dc.SetTextColor(kWhite);
    image.dc.SetBkColor(kBlack);
    image.dc.BitBlt(0, 0, 3, 1, &mask.dc, 0, 0, SRCAND);
    EXPECT_EQ(image.At(0, 0), kBlack);
    EXPECT_EQ(image.At(1, 0), kRed);

    Canvas target(3, 1, kGreen);
    target.dc.BitBlt(0, 0, 3, 1, &mask.dc, 0, 0, SRCAND);
    target.dc.BitBlt(0, 0, 3, 1, &image.dc, 0, 0, SRCPAINT);
    EXPECT_EQ(target.At(0, 0), kGreen);
    EXPECT_EQ(target.At(1, 0), kRed);
    EXPECT_EQ(target.At(2, 0), kGreen);
}

TEST(GdiBlit, TernaryRasterOperations) {
    const COLORREF src = RGB(0xF0, 0x0F, 0x55), dst = RGB(0x10, 0x20, 0x30), pattern = RGB(0x0F, 0xF0, 0x33);
    struct Case {
        DWORD rop;
        COLORREF expected;
    };
    const Case cases[] = {
        {SRCCOPY, src},
        {SRCPAINT, RGB(0xF0, 0x2F, 0x75)},
        {SRCAND, RGB(0x10, 0x00, 0x10)},
        {SRCINVERT, RGB(0xE0, 0x2F, 0x65)},
        {SRCERASE, RGB(0xE0, 0x0F, 0x45)},
        {NOTSRCCOPY, RGB(0x0F, 0xF0, 0xAA)},
        {MERGECOPY, RGB(0x00, 0x00, 0x11)},
        {DSTINVERT, RGB(0xEF, 0xDF, 0xCF)},
        {PATCOPY, pattern},
        {PATINVERT, RGB(0x1F, 0xD0, 0x03)},
        {BLACKNESS, kBlack},
        {WHITENESS, kWhite},
    };
    Canvas source(2, 2, src);
    for (const Case& c : cases) {
        Canvas target(2, 2, dst);
        CBrush brush(pattern);
        target.dc.SelectObject(&brush);
        EXPECT_TRUE(target.dc.BitBlt(0, 0, 2, 2, &source.dc, 0, 0, c.rop));
        EXPECT_EQ(target.At(1, 1), c.expected) << std::hex << c.rop;
    }
    Canvas target(2, 2);
    EXPECT_FALSE(target.dc.BitBlt(0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));  // needs a source
    EXPECT_TRUE(target.dc.BitBlt(0, 0, 2, 2, nullptr, 0, 0, BLACKNESS));
}

TEST(GdiBlit, StretchBltScalesToTheTargetSize) {
    Canvas source(2, 2);
    source.dc.SetPixel(0, 0, kRed);
    source.dc.SetPixel(1, 0, kGreen);
    source.dc.SetPixel(0, 1, kBlue);
    source.dc.SetPixel(1, 1, kBlack);
    Canvas target(6, 6);
    target.dc.SetStretchBltMode(COLORONCOLOR);
    EXPECT_TRUE(target.dc.StretchBlt(1, 1, 4, 4, &source.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(target.InkBounds(kWhite), CRect(1, 1, 5, 5));
    EXPECT_EQ(target.Row(2, 1, 5, kRed), "##..");
    EXPECT_EQ(target.Row(2, 1, 5, kGreen), "..##");
    EXPECT_EQ(target.Row(3, 1, 5, kBlue), "##..");
    EXPECT_EQ(target.Row(4, 1, 5, kBlack), "..##");
    EXPECT_FALSE(target.dc.StretchBlt(0, 0, -4, 4, &source.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_FALSE(target.dc.StretchBlt(0, 0, 4, 4, &source.dc, 0, 0, 0, 2, SRCCOPY));
}

TEST(GdiBlit, OriginsClipAndSourceBounds) {
    Canvas source(4, 4, kRed);
    source.dc.SetWindowOrg(10, 10);
    source.dc.SetPixel(11, 12, kGreen);
    Canvas target(10, 10);
    target.dc.SetWindowOrg(-2, -2);
    // Six by six asked for, but the source has only four by four.
    target.dc.BitBlt(0, 0, 6, 6, &source.dc, 10, 10, SRCCOPY);
    target.dc.SetWindowOrg(0, 0);
    EXPECT_EQ(target.InkBounds(kWhite), CRect(2, 2, 6, 6));
    EXPECT_EQ(target.At(3, 4), kGreen);
    EXPECT_EQ(target.At(4, 3), kRed);

    Canvas clipped(10, 10);
    clipped.dc.IntersectClipRect(0, 0, 3, 3);
    clipped.dc.BitBlt(0, 0, 10, 10, nullptr, 0, 0, BLACKNESS);
    clipped.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(clipped.InkBounds(kWhite), CRect(0, 0, 3, 3));

    // Overlapping copy within one bitmap, as when scrolling.
    Canvas strip(5, 1);
    strip.dc.SetPixel(0, 0, kRed);
    strip.dc.SetPixel(1, 0, kGreen);
    strip.dc.SetPixel(2, 0, kBlue);
    strip.dc.BitBlt(1, 0, 3, 1, &strip.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(strip.At(1, 0), kRed);
    EXPECT_EQ(strip.At(2, 0), kGreen);
    EXPECT_EQ(strip.At(3, 0), kBlue);
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GdiBitmaps, PngFilesAndBitmapResources) {
    Canvas picture(3, 2);
    picture.dc.SetPixel(0, 0, kRed);
    picture.dc.SetPixel(2, 1, kBlue);
    const std::string path = testing::TempDir() + "gdi_bitmap.png";
    ASSERT_TRUE(SaveBitmapPng(picture.bitmap, path));
    CBitmap nothing;
    EXPECT_FALSE(SaveBitmapPng(nothing, path + ".none"));

    static const std::vector<unsigned char> png = ReadFile(path);
    static platform::ResourceTable table;
    table.bitmaps = {{4001, png.data(), png.size()}};
    platform::RegisterResources(&table);
    CBitmap loaded;
    ASSERT_TRUE(loaded.LoadBitmap(4001));
    EXPECT_EQ(InfoOf(loaded).bmWidth, 3);
    EXPECT_EQ(InfoOf(loaded).bmBitsPixel, 32);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&loaded);
    EXPECT_EQ(dc.GetPixel(0, 0), kRed);
    EXPECT_EQ(dc.GetPixel(2, 1), kBlue);
    EXPECT_EQ(dc.GetPixel(1, 0), kWhite);
    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(4002));
    platform::UnregisterResources(&table);
}

// A square PNG, opaque red on its left half (all of it when whole), transparent elsewhere.
QByteArray RedPng(int size, bool whole) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < (whole ? size : size / 2); ++x) image.setPixel(x, y, qRgb(255, 0, 0));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(GdiIcons, IconsLoadOnceAndDrawAtIconSizeThroughTheirAlpha) {
    static const QByteArray half = RedPng(32, false), small = RedPng(16, true);
    static platform::ResourceTable table;
    table.icons = {
        {4101, reinterpret_cast<const unsigned char*>(half.data()), static_cast<size_t>(half.size())},
        {4102, reinterpret_cast<const unsigned char*>(small.data()), static_cast<size_t>(small.size())}};
    platform::RegisterResources(&table);

    const HICON icon = LoadIconResource(4101);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconResource(4101), icon);
    EXPECT_EQ(platform::detail::IconImage(icon).size(), QSize(32, 32));
    EXPECT_EQ(LoadIconResource(4199), nullptr);

    Canvas canvas(40, 40);
    ASSERT_TRUE(canvas.dc.DrawIcon(4, 4, icon));
    EXPECT_EQ(canvas.InkBounds(kWhite), CRect(4, 4, 20, 36));
    EXPECT_EQ(canvas.At(10, 10), kRed);

    Canvas scaled(40, 40);
    scaled.dc.DrawIcon(CPoint(4, 4), LoadIconResource(4102));
    EXPECT_EQ(scaled.InkBounds(kWhite), CRect(4, 4, 36, 36));
    platform::UnregisterResources(&table);
}

}  // namespace
