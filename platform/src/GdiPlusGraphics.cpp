// GDI+ paths and drawing on a DC's target with QPainter.
#include "GdiState.h"
#include "OutlineFill.h"
#include "PolylineStroke.h"
#include "platform/GdiPlus.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>
#include <optional>
#include <vector>

namespace Gdiplus {

using namespace platform::detail;

struct PathData {
    QPainterPath path;
    bool figureOpen = false;
};

struct BitmapData {
    QImage image;
};

struct GraphicsState {
    HDC dc = nullptr;
    QImage* image = nullptr;  // a bitmap drawn into, instead of a DC
    SmoothingMode smoothing = SmoothingModeNone;
    std::optional<QRect> clip;  // device pixels
    QPointF translation;
};

namespace {

Status Running() { return GdiplusRunning() ? Ok : GdiplusNotInitialized; }

// A missing argument; not being started up counts first.
Status BadArgument() { return GdiplusRunning() ? InvalidParameter : GdiplusNotInitialized; }

QFont PathFont(const FontFamily& family, INT style, int pixelSize) {
    EnsureGuiApp();
    QFont font(MapFaceName(QString::fromStdString(family.Name())));
    font.setPixelSize(pixelSize);
    font.setBold(style & FontStyleBold);
    font.setItalic(style & FontStyleItalic);
    font.setUnderline(style & FontStyleUnderline);
    font.setStrikeOut(style & FontStyleStrikeout);
    return font;
}

QColor ToQColor(const Color& color) { return QColor::fromRgba(color.GetValue()); }

constexpr qreal kMiterLimit = 10;  // times the pen's width

// The area a pen covers along the shape: flat caps, the pen's join, at least a pixel wide.
QPainterPath Outline(const Pen& pen, const QPainterPath& shape) {
    const LineJoin join = pen.GetLineJoin();
    QPainterPathStroker stroker;
    stroker.setWidth(std::max(pen.GetWidth(), 1.0f));
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(join == LineJoinRound   ? Qt::RoundJoin
                         : join == LineJoinBevel ? Qt::BevelJoin
                                                 : Qt::MiterJoin);
    stroker.setMiterLimit(kMiterLimit);
    return stroker.createStroke(shape);
}

QBrush GradientBrush(const LinearGradientBrush& brush) {
    RectF r;
    brush.GetRectangle(&r);
    Color colors[2];
    brush.GetLinearColors(colors);
    const QPointF topLeft(r.X, r.Y), topRight(r.X + r.Width, r.Y);
    const QPointF bottomLeft(r.X, r.Y + r.Height), bottomRight(r.X + r.Width, r.Y + r.Height);
    QLinearGradient gradient;
    switch (brush.GetGradientMode()) {
    case LinearGradientModeHorizontal: gradient = QLinearGradient(topLeft, topRight); break;
    case LinearGradientModeVertical: gradient = QLinearGradient(topLeft, bottomLeft); break;
    case LinearGradientModeForwardDiagonal: gradient = QLinearGradient(topLeft, bottomRight); break;
    case LinearGradientModeBackwardDiagonal: gradient = QLinearGradient(topRight, bottomLeft); break;
    }
    gradient.setColorAt(0, ToQColor(colors[0]));
    gradient.setColorAt(1, ToQColor(colors[1]));
    return gradient;
}

QBrush ToQBrush(const Brush& brush) {
    if (brush.GetType() == BrushTypeLinearGradient) {
        return GradientBrush(static_cast<const LinearGradientBrush&>(brush));
    }
    Color color;
    static_cast<const SolidBrush&>(brush).GetColor(&color);
    return ToQColor(color);
}

bool IsSmooth(SmoothingMode mode) {
    return mode == SmoothingModeHighQuality || mode == SmoothingModeAntiAlias ||
           mode == SmoothingModeAntiAlias8x8;
}

QPointF DeviceTranslation(const GraphicsState& g) {
    return g.dc ? QPointF(DeviceOffset(*g.dc)) + g.translation : g.translation;
}

// A painter on the DC's target through the DC's clip, or on the bitmap; both within
// the Graphics' clip.
class GraphicsPainter {
public:
    explicit GraphicsPainter(const GraphicsState& g) {
        if (g.dc) {
            m_target.emplace(*g.dc, g.clip);
            return;
        }
        m_bitmap.begin(g.image);
        if (g.clip) m_bitmap.setClipRect(*g.clip);
    }
    bool IsActive() const { return m_target ? m_target->IsActive() : m_bitmap.isActive(); }
    QPainter& Painter() { return m_target ? m_target->Painter() : m_bitmap; }

private:
    std::optional<TargetPainter> m_target;
    QPainter m_bitmap;
};

// Where the layer's own rasteriser draws an anti-aliased shape in one opaque colour (the
// same pixels as Qt's, without its cost for tall outlines): the target image and the
// clip, in its pixels; none where only Qt can draw.
struct OwnTarget {
    QImage* image;
    QRect clip;
};

std::optional<OwnTarget> OwnFillTarget(const GraphicsState& g) {
    if (!IsSmooth(g.smoothing) || (g.dc && IsMonoTarget(*g.dc))) return std::nullopt;
    QImage* image = g.dc ? WritableTarget(*g.dc) : g.image;
    if (!image || image->isNull()) return std::nullopt;
    QRect clip = g.dc ? DeviceClipBounds(*g.dc, *image) : image->rect();
    if (g.clip) clip &= *g.clip;
    return OwnTarget{image, clip};
}

// Pixel centres lie on whole numbers: anti-aliased shapes are drawn half a pixel further.
QPointF SmoothOffset(const GraphicsState& g) { return DeviceTranslation(g) + QPointF(0.5, 0.5); }

bool FillOwn(const GraphicsState& g, const QPainterPath& path, const QBrush& brush) {
    if (brush.style() != Qt::SolidPattern) return false;
    const auto target = OwnFillTarget(g);
    return target && FillOutline(*target->image, target->clip, path, SmoothOffset(g), brush.color().rgba());
}

// A polyline stroked and filled by the layer itself, without paths in between; false
// where Qt must draw it.
bool StrokeOwn(const GraphicsState& g, const Pen& pen, const PointF* points, INT count) {
    if (Running() != Ok || pen.GetLineJoin() == LineJoinRound) return false;
    const auto target = OwnFillTarget(g);
    if (!target) return false;
    thread_local std::vector<QPointF> line;
    thread_local PolygonOutline outline;
    line.clear();
    for (INT i = 0; i < count; ++i) line.emplace_back(points[i].X, points[i].Y);
    outline.Clear();
    StrokePolyline(line, std::max(pen.GetWidth(), 1.0f), pen.GetLineJoin() != LineJoinBevel, kMiterLimit, outline);
    Color color;
    pen.GetColor(&color);
    return FillOutline(*target->image, target->clip, outline, SmoothOffset(g), color.GetValue());
}

// Fills the path (world units) through the DC's origin and the translation. Pixel
// centres lie on whole numbers: half a pixel further, or, without anti-aliasing, a hair
// less, so that edges on whole numbers take the pixel right or below them.
Status PaintPath(const GraphicsState& g, const QPainterPath& path, const QBrush& brush) {
    if (const Status status = Running(); status != Ok) return status;
    if (!g.dc && !g.image) return InvalidParameter;
    if (FillOwn(g, path, brush)) return Ok;
    GraphicsPainter painter(g);
    if (!painter.IsActive()) return WrongState;
    QPainter& p = painter.Painter();
    const bool smooth = IsSmooth(g.smoothing);
    p.setRenderHint(QPainter::Antialiasing, smooth);
    const qreal centre = smooth ? 0.5 : 0.5 - 1.0 / 64;
    p.translate(DeviceTranslation(g) + QPointF(centre, centre));
    p.fillPath(path, brush);
    return Ok;
}

Status Stroke(const GraphicsState& g, const Pen* pen, const QPainterPath& shape) {
    if (!pen) return BadArgument();
    Color color;
    pen->GetColor(&color);
    return PaintPath(g, Outline(*pen, shape), ToQColor(color));
}

Status Fill(const GraphicsState& g, const Brush* brush, const QPainterPath& shape) {
    if (!brush) return BadArgument();
    return PaintPath(g, shape, ToQBrush(*brush));
}

QRectF ToQRectF(const RectF& r) { return QRectF(r.X, r.Y, r.Width, r.Height); }

QPainterPath RectanglePath(const RectF& r) {
    QPainterPath path;
    path.addRect(ToQRectF(r));
    return path;
}

QPainterPath EllipsePath(const RectF& r) {
    QPainterPath path;
    path.addEllipse(ToQRectF(r));
    return path;
}

}  // namespace

GraphicsPath::GraphicsPath(FillMode fillMode) : m_data(std::make_unique<PathData>()) {
    m_data->path.setFillRule(fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
}

GraphicsPath::~GraphicsPath() = default;

Status GraphicsPath::AddString(const wchar_t* text, INT length, const FontFamily* family, INT style,
                               REAL emSize, const PointF& origin, const StringFormat*) {
    if (const Status status = Running(); status != Ok) return status;
    if (!text || !family || length < -1 || !(emSize > 0)) return InvalidParameter;
    const QString string = length < 0 ? QString::fromWCharArray(text) : QString::fromWCharArray(text, length);
    // Outlines are taken at a whole pixel size and scaled to the exact em size.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(emSize)));
    const QFont font = PathFont(*family, style, pixelSize);
    QPainterPath glyphs;
    glyphs.addText(QPointF(0, QFontMetricsF(font).ascent()), font, string);
    QTransform place;
    place.translate(origin.X, origin.Y);
    place.scale(emSize / pixelSize, emSize / pixelSize);
    m_data->path.addPath(place.map(glyphs));
    m_data->figureOpen = false;
    return Ok;
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
    if (const Status status = Running(); status != Ok) return status;
    QPainterPath& path = m_data->path;
    m_data->figureOpen ? path.lineTo(x1, y1) : path.moveTo(x1, y1);
    path.lineTo(x2, y2);
    m_data->figureOpen = true;
    return Ok;
}

Status GraphicsPath::AddLine(const PointF& from, const PointF& to) {
    return AddLine(from.X, from.Y, to.X, to.Y);
}

Status GraphicsPath::AddRectangle(const RectF& rect) {
    if (const Status status = Running(); status != Ok) return status;
    m_data->path.addRect(ToQRectF(rect));
    m_data->figureOpen = false;
    return Ok;
}

Status GraphicsPath::AddRectangle(const Rect& rect) { return AddRectangle(RectF(rect)); }

Status GraphicsPath::Widen(const Pen* pen) {
    if (!pen) return BadArgument();
    if (const Status status = Running(); status != Ok) return status;
    m_data->path = Outline(*pen, m_data->path);
    m_data->figureOpen = false;
    return Ok;
}

Status GraphicsPath::GetBounds(RectF* bounds) const {
    if (!bounds) return BadArgument();
    const QRectF r = m_data->path.boundingRect();
    *bounds = RectF(static_cast<REAL>(r.x()), static_cast<REAL>(r.y()), static_cast<REAL>(r.width()),
                    static_cast<REAL>(r.height()));
    return Running();
}

Status GraphicsPath::Reset() {
    m_data->path.clear();
    m_data->figureOpen = false;
    return Ok;
}

Graphics::Graphics(HDC hdc) : m_state(std::make_unique<GraphicsState>()) {
    m_state->dc = hdc;
    if (m_status == Ok && !hdc) m_status = InvalidParameter;
}

Bitmap::Bitmap(INT width, INT height) : m_data(std::make_unique<BitmapData>()) {
    if (width <= 0 || height <= 0) {
        if (m_status == Ok) m_status = InvalidParameter;
        return;
    }
    // At the screen's pixel ratio, so what is drawn on it stays sharp when it is shown.
    const qreal ratio = ScreenRatio();
    m_data->image = QImage(QSize(width, height) * ratio, QImage::Format_ARGB32_Premultiplied);
    m_data->image.setDevicePixelRatio(ratio);
    m_data->image.fill(Qt::transparent);
}

Bitmap::~Bitmap() = default;

UINT32 Bitmap::GetWidth() const { return static_cast<UINT32>(LogicalSize(m_data->image).width()); }

UINT32 Bitmap::GetHeight() const { return static_cast<UINT32>(LogicalSize(m_data->image).height()); }

Graphics::Graphics(Bitmap* image) : m_state(std::make_unique<GraphicsState>()) {
    if (image && !image->m_data->image.isNull()) m_state->image = &image->m_data->image;
    else if (m_status == Ok) m_status = InvalidParameter;
}

Graphics::~Graphics() {
    if (m_state->dc) ReportSurfaceDrawn(*m_state->dc);
}

Graphics* Graphics::FromHDC(HDC hdc) { return new Graphics(hdc); }

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
    if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias8x8) return InvalidParameter;
    m_state->smoothing = mode;
    return Ok;
}

SmoothingMode Graphics::GetSmoothingMode() const { return m_state->smoothing; }

Status Graphics::SetClip(const RectF& rect) {
    if (!m_state->dc && !m_state->image) return InvalidParameter;
    const QRectF device = ToQRectF(rect).translated(DeviceTranslation(*m_state));
    const QPoint topLeft(std::lround(device.left()), std::lround(device.top()));
    const QPoint end(std::lround(device.right()), std::lround(device.bottom()));
    m_state->clip = QRect(topLeft, end - QPoint(1, 1));
    return Ok;
}

Status Graphics::SetClip(const Rect& rect) { return SetClip(RectF(rect)); }

Status Graphics::ResetClip() {
    m_state->clip.reset();
    return Ok;
}

Status Graphics::TranslateTransform(REAL dx, REAL dy) {
    m_state->translation += QPointF(dx, dy);
    return Ok;
}

Status Graphics::ResetTransform() {
    m_state->translation = QPointF();
    return Ok;
}

// Every pixel inside the clip takes the colour (opaque: the targets have no alpha).
Status Graphics::Clear(const Color& color) {
    constexpr REAL kEverywhere = 1e7f;
    const RectF all(-kEverywhere, -kEverywhere, 2 * kEverywhere, 2 * kEverywhere);
    return PaintPath(*m_state, RectanglePath(all), QColor::fromRgb(color.GetValue()));
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
    const PointF points[] = {{x1, y1}, {x2, y2}};
    return DrawLines(pen, points, 2);
}

Status Graphics::DrawLine(const Pen* pen, const PointF& from, const PointF& to) {
    return DrawLine(pen, from.X, from.Y, to.X, to.Y);
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count) {
    if (!points || count < 2) return BadArgument();
    if (pen && StrokeOwn(*m_state, *pen, points, count)) return Ok;
    QPainterPath line(QPointF(points[0].X, points[0].Y));
    for (INT i = 1; i < count; ++i) line.lineTo(points[i].X, points[i].Y);
    return Stroke(*m_state, pen, line);
}

Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count) {
    if (!points || count < 2) return BadArgument();
    std::vector<PointF> real;
    for (INT i = 0; i < count; ++i)
        real.emplace_back(static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y));
    return DrawLines(pen, real.data(), count);
}

Status Graphics::DrawRectangle(const Pen* pen, const RectF& rect) {
    return Stroke(*m_state, pen, RectanglePath(rect));
}

Status Graphics::DrawRectangle(const Pen* pen, const Rect& rect) { return DrawRectangle(pen, RectF(rect)); }

Status Graphics::FillRectangle(const Brush* brush, const RectF& rect) {
    return Fill(*m_state, brush, RectanglePath(rect));
}

Status Graphics::FillRectangle(const Brush* brush, const Rect& rect) {
    return FillRectangle(brush, RectF(rect));
}

Status Graphics::DrawEllipse(const Pen* pen, const RectF& rect) {
    return Stroke(*m_state, pen, EllipsePath(rect));
}

Status Graphics::DrawEllipse(const Pen* pen, const Rect& rect) { return DrawEllipse(pen, RectF(rect)); }

Status Graphics::FillEllipse(const Brush* brush, const RectF& rect) {
    return Fill(*m_state, brush, EllipsePath(rect));
}

Status Graphics::FillEllipse(const Brush* brush, const Rect& rect) { return FillEllipse(brush, RectF(rect)); }

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path) {
    if (!path) return BadArgument();
    return Stroke(*m_state, pen, path->m_data->path);
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path) {
    if (!path) return BadArgument();
    return Fill(*m_state, brush, path->m_data->path);
}

Status Graphics::DrawImage(Bitmap* image, INT x, INT y) {
    if (const Status status = Running(); status != Ok) return status;
    if (!image || image->m_data->image.isNull()) return InvalidParameter;
    if (!m_state->dc && !m_state->image) return InvalidParameter;
    GraphicsPainter painter(*m_state);
    if (!painter.IsActive()) return WrongState;
    painter.Painter().drawImage(DeviceTranslation(*m_state) + QPointF(x, y), image->m_data->image);
    return Ok;
}

}  // namespace Gdiplus
