// Block transfers: any ternary raster operation of pattern (the brush), source and
// destination, with the monochrome conversions between source and destination.
#include "GdiState.h"

#include <algorithm>
#include <cmath>

namespace platform::detail {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

constexpr unsigned RopCode(DWORD rop) { return (rop >> 16) & 0xFF; }
constexpr bool UsesSource(unsigned code) { return (((code >> 2) ^ code) & 0x33) != 0; }
constexpr unsigned kSourceCopy = RopCode(SRCCOPY);

// Bit i of the code is the result for pattern, source and destination bits (i >> 2, (i >> 1) & 1, i & 1).
constexpr QRgb Rop3(unsigned code, QRgb p, QRgb s, QRgb d) {
    QRgb result = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if ((code >> i) & 1) result |= (i & 4 ? p : ~p) & (i & 2 ? s : ~s) & (i & 1 ? d : ~d);
    }
    return result | kBlack;
}
static_assert(Rop3(RopCode(SRCAND), 0, 0xFF00FF00, 0xFF0F0F0F) == 0xFF000F00);
static_assert(Rop3(RopCode(SRCPAINT), 0, 0xFF00FF00, 0xFF0F0F0F) == 0xFF0FFF0F);

template <class F> void MapPixels(QImage& image, F map) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::transform(line, line + image.width(), line, map);
    }
}

// Colour to monochrome: the source's background colour becomes white, everything else
// black. Monochrome to colour: white becomes the target's background colour, black its
// text colour.
void ConvertSource(QImage& image, const DcState& src, const DcState& dst) {
    const bool fromMono = IsMonoTarget(src), toMono = IsMonoTarget(dst);
    if (toMono && !fromMono) {
        const QRgb white = ToQRgb(src.attr.bkColor) & RGB_MASK;
        MapPixels(image, [white](QRgb c) { return (c & RGB_MASK) == white ? kWhite : kBlack; });
    } else if (fromMono && !toMono) {
        const QRgb bk = ToQRgb(dst.attr.bkColor), text = ToQRgb(dst.attr.textColor);
        MapPixels(image, [bk, text](QRgb c) { return NearestMono(c) == kWhite ? bk : text; });
    } else if (toMono) {
        MapPixels(image, NearestMono);  // smoothing may have left greys
    }
}

bool IsWhole(qreal v) { return v == std::floor(v); }

// The source area (device units) scaled to the target's pixels and converted to its kind.
// Between images of different pixel ratios (a bitmap from the resources shown on a
// screen of ratio 2), a whole multiple keeps the pixels sharp, as pixel art needs; other
// ratios are smoothed, as uneven pixel widths would show.
QImage SourcePixels(const DcState& src, const DcState& dst, const QRect& from, QSize size) {
    const QImage& image = *TargetImage(src);
    QImage pixels = image.copy(ImagePixels(image, from));
    pixels.setDevicePixelRatio(1);
    if (pixels.size() != size) {
        const qreal rescale = TargetImage(dst)->devicePixelRatio() / image.devicePixelRatio();
        const bool smooth = dst.attr.stretchMode == HALFTONE || !IsWhole(rescale);
        const auto mode = smooth ? Qt::SmoothTransformation : Qt::FastTransformation;
        pixels = pixels.scaled(size, Qt::IgnoreAspectRatio, mode).convertToFormat(QImage::Format_RGB32);
    }
    ConvertSource(pixels, src, dst);
    return pixels;
}

// The source image itself, where its pixels need no scaling or conversion and it is not
// the target (whose pixels the transfer changes as it reads them); null otherwise.
const QImage* DirectSource(const DcState& src, const DcState& dst, const QRect& from, const QRect& destPixels) {
    const QImage* image = TargetImage(src);
    if (IsMonoTarget(src) || IsMonoTarget(dst) || image == TargetImage(dst)) return nullptr;
    return ImagePixels(*image, from).size() == destPixels.size() ? image : nullptr;
}

QRgb PatternColor(const DcState& dc) {
    const BrushObject& brush = *dc.attr.brush;
    return brush.hollow ? kBlack : TargetColor(dc, brush.color);
}

// Combines the area of the target (device units); source pixel (0, 0) lies at origin.
void Combine(QImage& target, const QRect& area, const QImage* source, QPoint origin, QRgb pattern,
             unsigned code) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* d = reinterpret_cast<QRgb*>(target.scanLine(y)) + area.left();
        const QRgb* s = source ? reinterpret_cast<const QRgb*>(source->constScanLine(y - origin.y())) +
                                     (area.left() - origin.x())
                               : nullptr;
        if (code == kSourceCopy) {
            std::copy(s, s + area.width(), d);
            continue;
        }
        for (int x = 0; x < area.width(); ++x) d[x] = Rop3(code, pattern, s ? s[x] : 0, d[x]);
    }
}

BOOL Blit(DcState& dst, const CRect& to, CDC* srcDC, const CRect& from, DWORD rop) {
    const unsigned code = RopCode(rop);
    const DcState* src = srcDC ? srcDC->m_hDC : nullptr;
    if (UsesSource(code) && (!src || !TargetImage(*src))) return FALSE;
    const QRect dest = DeviceRect(dst, to);
    if (dest.isEmpty()) return TRUE;
    QRect area = dest & DeviceClipBounds(dst);
    const QImage* target = TargetImage(dst);
    if (!target) return TRUE;
    const QRect destPixels = ImagePixels(*target, dest);
    std::optional<QImage> converted;
    const QImage* source = nullptr;
    QPoint sourceOrigin = destPixels.topLeft();
    if (UsesSource(code)) {
        const QRect origin = DeviceRect(*src, from);
        if ((source = DirectSource(*src, dst, origin, destPixels))) {
            sourceOrigin -= ImagePixels(*source, origin).topLeft();
        } else {
            converted = SourcePixels(*src, dst, origin, destPixels.size());
            source = &*converted;
        }
        // Without stretching, pixels from outside the source are left alone.
        if (origin.size() == dest.size()) {
            const QRect inside(QPoint(), LogicalSize(*TargetImage(*src)));
            area &= (origin & inside).translated(dest.topLeft() - origin.topLeft());
        }
    }
    if (area.isEmpty()) return TRUE;
    Combine(*WritableTarget(dst), ImagePixels(*target, area), source, sourceOrigin, PatternColor(dst), code);
    return TRUE;
}

}  // namespace
}  // namespace platform::detail

using namespace platform::detail;

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* srcDC, int xSrc, int ySrc, DWORD rop) {
    if (!m_hDC) return FALSE;
    return Blit(*m_hDC, CRect(x, y, x + width, y + height), srcDC,
                CRect(xSrc, ySrc, xSrc + width, ySrc + height), rop);
}

// Mirroring through negative sizes is not supported.
BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* srcDC, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop) {
    if (!m_hDC || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return FALSE;
    return Blit(*m_hDC, CRect(x, y, x + width, y + height), srcDC,
                CRect(xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight), rop);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    if (!m_hDC) return FALSE;
    return Blit(*m_hDC, CRect(x, y, x + width, y + height), nullptr, CRect(), rop);
}
