// Lines, rectangles, ellipses, fills and single pixels, with GDI's pixel rules:
// one-pixel cosmetic lines leave out their last pixel, outlines cover left..right-1 and
// top..bottom-1, fills leave out the right and bottom edges.
#include "GdiState.h"

#include <QPainterPath>

#include <array>
#include <span>
#include <utility>
#include <vector>

namespace platform::detail {
namespace {

QPainter::CompositionMode ModeOf(int rop2) {
    switch (rop2) {
    case R2_BLACK: return QPainter::RasterOp_ClearDestination;
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_WHITE: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// A painter in logical units for pens and brushes: no anti-aliasing, the DC's raster
// operation. Inactive when there is no target or the operation leaves it unchanged.
class ShapePainter : public TargetPainter {
public:
    explicit ShapePainter(DcState& dc) : TargetPainter(dc) {
        if (!IsActive()) return;
        if (dc.attr.rop2 == R2_NOP) {
            Finish();
            return;
        }
        Painter().translate(DeviceOffset(dc));
        Painter().setCompositionMode(ModeOf(dc.attr.rop2));
    }
};

// A painter in logical units for plain fills (raster operations do not apply).
class FillPainter : public TargetPainter {
public:
    explicit FillPainter(DcState& dc) : TargetPainter(dc) {
        if (IsActive()) Painter().translate(DeviceOffset(dc));
    }
};

bool IsNullPen(const PenObject& pen) { return (pen.style & PS_STYLE_MASK) == PS_NULL; }

// One-pixel cosmetic pens are drawn pixel by pixel, so styles and the last-pixel rule are exact.
bool IsPixelPen(const PenObject& pen) { return (pen.style & PS_TYPE_MASK) == PS_COSMETIC && pen.width <= 1; }

// On and off runs of the cosmetic styles, in pixels.
std::span<const int> DashPattern(int style) {
    static constexpr std::array<int, 2> dash{18, 6}, dot{3, 3};
    static constexpr std::array<int, 4> dashDot{9, 6, 3, 6};
    static constexpr std::array<int, 6> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style & PS_STYLE_MASK) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return {};
    }
}

int PatternPeriod(std::span<const int> pattern) {
    int period = 0;
    for (int run : pattern) period += run;
    return period;
}

// The pixels of a cosmetic line: on pixels take the pen, off pixels (gaps of a styled
// pen) the background when it is opaque. The pattern runs on across segments.
struct PixelLine {
    std::span<const int> pattern;
    int step = 0;
    QPolygon on, off;

    bool IsOn() const {
        if (pattern.empty()) return true;
        int phase = step % PatternPeriod(pattern);
        size_t run = 0;
        while (phase >= pattern[run]) phase -= pattern[run++];
        return run % 2 == 0;
    }

    void Add(QPoint pixel) {
        (IsOn() ? on : off) << pixel;
        ++step;
    }

    // Bresenham from a towards b, b left out.
    void AddSegment(QPoint a, QPoint b) {
        const int dx = std::abs(b.x() - a.x()), dy = -std::abs(b.y() - a.y());
        const int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
        int error = dx + dy;
        for (QPoint p = a; p != b;) {
            Add(p);
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                p.rx() += sx;
            }
            if (twice <= dx) {
                error += dx;
                p.ry() += sy;
            }
        }
    }
};

QPen StrokePen(const PenObject& pen, QRgb color) {
    const bool geometric = (pen.style & PS_TYPE_MASK) == PS_GEOMETRIC;
    QPen stroke(QColor(color), std::max(pen.width, 1));
    const int cap = pen.style & PS_ENDCAP_MASK, join = pen.style & PS_JOIN_MASK;
    stroke.setCapStyle(!geometric || cap == PS_ENDCAP_ROUND ? Qt::RoundCap
                       : cap == PS_ENDCAP_SQUARE            ? Qt::SquareCap
                                                            : Qt::FlatCap);
    stroke.setJoinStyle(!geometric || join == PS_JOIN_ROUND ? Qt::RoundJoin
                        : join == PS_JOIN_BEVEL             ? Qt::BevelJoin
                                                            : Qt::MiterJoin);
    return stroke;
}

// Pixel (x, y) is the square from (x, y) to (x + 1, y + 1): strokes run through centres.
QPointF Centre(QPoint p) { return QPointF(p) + QPointF(0.5, 0.5); }

// The pixels, in the order drawn, as rectangles: pixels that follow each other along a
// row or a column make one.
std::vector<QRect> PixelRuns(const QPolygon& pixels) {
    std::vector<QRect> runs;
    for (const QPoint pixel : pixels) {
        if (!runs.empty()) {
            QRect& run = runs.back();
            const bool inRow = run.height() == 1 && pixel.y() == run.y() &&
                               (pixel.x() == run.right() + 1 || pixel.x() == run.left() - 1);
            const bool inColumn = run.width() == 1 && pixel.x() == run.x() &&
                                  (pixel.y() == run.bottom() + 1 || pixel.y() == run.top() - 1);
            if (inRow || inColumn) {
                run |= QRect(pixel, QSize(1, 1));
                continue;
            }
        }
        runs.emplace_back(pixel, QSize(1, 1));
    }
    return runs;
}

// One-pixel points in the painter's composition: straight stretches as filled
// rectangles, which Qt fills many times faster than it draws their points one by one.
void DrawPixels(QPainter& p, const QPolygon& pixels, QRgb color) {
    const std::vector<QRect> runs = PixelRuns(pixels);
    if (runs.size() * 4 > static_cast<std::size_t>(pixels.size())) {
        p.setPen(QPen(QColor(color), 1));
        p.drawPoints(pixels);
        return;
    }
    for (const QRect& run : runs) p.fillRect(run, QColor(color));
}

// Draws the open path through the points with the DC's pen.
void StrokePath(DcState& dc, std::span<const QPoint> points) {
    const PenObject& pen = *dc.attr.pen;
    if (IsNullPen(pen) || points.size() < 2) return;
    ShapePainter painter(dc);
    if (!painter.IsActive()) return;
    QPainter& p = painter.Painter();
    const QRgb color = TargetColor(dc, pen.color);
    if (!IsPixelPen(pen)) {
        QPainterPath path(Centre(points[0]));
        for (QPoint point : points.subspan(1)) path.lineTo(Centre(point));
        p.strokePath(path, StrokePen(pen, color));
        return;
    }
    PixelLine line;
    line.pattern = DashPattern(pen.style);
    for (size_t i = 1; i < points.size(); ++i) line.AddSegment(points[i - 1], points[i]);
    DrawPixels(p, line.on, color);
    if (dc.attr.bkMode == OPAQUE && !line.off.isEmpty()) DrawPixels(p, line.off, TargetColor(dc, dc.attr.bkColor));
}

QPoint ToQPoint(CPoint p) { return {p.x, p.y}; }

enum class Shape { Rectangle, Ellipse };

void FillShape(DcState& dc, const QRect& inside, Shape shape) {
    ShapePainter painter(dc);
    if (!painter.IsActive()) return;
    QPainter& p = painter.Painter();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(TargetColor(dc, dc.attr.brush->color)));
    shape == Shape::Rectangle ? p.drawRect(inside) : p.drawEllipse(QRectF(inside));
}

// The outline runs through the centres of the pixels on the edge of the area.
void OutlineShape(DcState& dc, const QRect& area, Shape shape) {
    const PenObject& pen = *dc.attr.pen;
    if (shape == Shape::Rectangle && IsPixelPen(pen)) {
        const std::array corners{area.topLeft(), area.topRight(), area.bottomRight(), area.bottomLeft(),
                                 area.topLeft()};
        StrokePath(dc, corners);
        return;
    }
    ShapePainter painter(dc);
    if (!painter.IsActive()) return;
    QPainter& p = painter.Painter();
    p.setBrush(Qt::NoBrush);
    p.setPen(StrokePen(pen, TargetColor(dc, pen.color)));
    const QRectF path(Centre(area.topLeft()), QSizeF(area.width() - 1, area.height() - 1));
    shape == Shape::Rectangle ? p.drawRect(path) : p.drawEllipse(path);
}

// Inside in the brush, outline in the pen, on the pixels left..right-1, top..bottom-1.
// Without a pen the inside covers left..right-2, as the outline would have taken the
// last column and row.
void DrawShape(DcState& dc, CRect rect, Shape shape) {
    rect.NormalizeRect();
    const bool nullPen = IsNullPen(*dc.attr.pen);
    const QRect area(rect.left, rect.top, rect.Width(), rect.Height());
    const QRect inside = nullPen ? area.adjusted(0, 0, -1, -1) : area.adjusted(1, 1, -1, -1);
    if (!dc.attr.brush->hollow) FillShape(dc, inside, shape);
    if (!nullPen) OutlineShape(dc, area, shape);
}

void Fill(DcState& dc, const CRect& rect, QRgb color) {
    CRect normal = rect;
    normal.NormalizeRect();
    FillPainter painter(dc);
    if (painter.IsActive()) {
        painter.Painter().fillRect(QRect(normal.left, normal.top, normal.Width(), normal.Height()),
                                   QColor(color));
    }
}

}  // namespace
}  // namespace platform::detail

using namespace platform::detail;

BOOL CDC::LineTo(int x, int y) { return LineTo(CPoint(x, y)); }

BOOL CDC::LineTo(CPoint point) {
    if (!m_hDC) return FALSE;
    const std::array points{ToQPoint(m_hDC->attr.position), ToQPoint(point)};
    StrokePath(*m_hDC, points);
    m_hDC->attr.position = point;
    return TRUE;
}

BOOL CDC::Polyline(const CPoint* points, int count) {
    if (!m_hDC || !points || count < 2) return FALSE;
    std::vector<QPoint> path;
    for (int i = 0; i < count; ++i) path.push_back(ToQPoint(points[i]));
    StrokePath(*m_hDC, path);
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    return Rectangle(CRect(left, top, right, bottom));
}

BOOL CDC::Rectangle(const CRect& rect) {
    if (!m_hDC) return FALSE;
    DrawShape(*m_hDC, rect, Shape::Rectangle);
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    return Ellipse(CRect(left, top, right, bottom));
}

BOOL CDC::Ellipse(const CRect& rect) {
    if (!m_hDC) return FALSE;
    DrawShape(*m_hDC, rect, Shape::Ellipse);
    return TRUE;
}

void CDC::FillRect(const CRect& rect, CBrush* brush) {
    const auto object = GdiAccess::Get<BrushObject>(brush);
    if (m_hDC && object && !object->hollow) Fill(*m_hDC, rect, TargetColor(*m_hDC, object->color));
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color) {
    if (!m_hDC) return;
    SetBkColor(color);
    Fill(*m_hDC, rect, TargetColor(*m_hDC, color));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    FillSolidRect(CRect(x, y, x + cx, y + cy), color);
}

void CDC::FrameRect(const CRect& rect, CBrush* brush) {
    CRect r = rect;
    r.NormalizeRect();
    if (r.IsRectEmpty()) return;
    FillRect(CRect(r.left, r.top, r.right, r.top + 1), brush);
    FillRect(CRect(r.left, r.bottom - 1, r.right, r.bottom), brush);
    FillRect(CRect(r.left, r.top, r.left + 1, r.bottom), brush);
    FillRect(CRect(r.right - 1, r.top, r.right, r.bottom), brush);
}

void CDC::Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight) {
    Draw3dRect(rect.left, rect.top, rect.Width(), rect.Height(), topLeft, bottomRight);
}

// Top and left edges stop one pixel short; right and bottom edges run the full length.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    if (!m_hDC) return CLR_INVALID;
    const QPoint device = QPoint(x, y) + DeviceOffset(*m_hDC);
    if (!DeviceClipBounds(*m_hDC).contains(device)) return CLR_INVALID;
    const QRgb stored = TargetColor(*m_hDC, color);
    QImage& image = *WritableTarget(*m_hDC);
    const QRect pixels = ImagePixels(image, QRect(device, QSize(1, 1)));
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) image.setPixel(x, y, stored);
    }
    return ToColorRef(stored);
}

COLORREF CDC::SetPixel(CPoint point, COLORREF color) { return SetPixel(point.x, point.y, color); }

COLORREF CDC::GetPixel(int x, int y) const {
    if (!m_hDC) return CLR_INVALID;
    const QPoint device = QPoint(x, y) + DeviceOffset(*m_hDC);
    if (!DeviceClipBounds(*m_hDC).contains(device)) return CLR_INVALID;
    const QImage& image = *TargetImage(*m_hDC);
    return ToColorRef(image.pixel(ImagePixels(image, QRect(device, QSize(1, 1))).topLeft()));
}

COLORREF CDC::GetPixel(CPoint point) const { return GetPixel(point.x, point.y); }
