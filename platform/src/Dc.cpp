// Device contexts: creation, selected objects, attributes, coordinates and clipping.
#include "GdiState.h"
#include "WndWidget.h"

#include <QGuiApplication>

#include <utility>

namespace platform::detail {
namespace {

DcState* NewState(CDC& owner) {
    auto* dc = new DcState;
    dc->owner = &owner;
    dc->attr.pen = GdiAccess::Get<PenObject>(StockObject(BLACK_PEN));
    dc->attr.brush = GdiAccess::Get<BrushObject>(StockObject(WHITE_BRUSH));
    dc->attr.font = GdiAccess::Get<FontObject>(StockObject(SYSTEM_FONT));
    return dc;
}

// Puts the wrapper's object into the slot and answers the wrapper of the one it replaced
// (null when that wrapper is gone).
template <class Wrapper, class Object> Wrapper* Exchange(std::shared_ptr<Object>& slot, Wrapper* wrapper) {
    auto object = GdiAccess::Get<Object>(wrapper);
    if (!object) return nullptr;
    auto previous = std::exchange(slot, std::move(object));
    return previous ? static_cast<Wrapper*>(previous->wrapper) : nullptr;
}

int RegionType(const std::optional<QRect>& clip) {
    return clip && clip->isEmpty() ? NULLREGION : SIMPLEREGION;
}

void SnapMono(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) line[x] = NearestMono(line[x]);
    }
}

}  // namespace

void AttachWindowSurface(CDC& dc, HWND hWnd) {
    dc.DeleteDC();
    DcState* state = NewState(dc);
    state->window = hWnd;
    dc.m_hDC = state;
}

const QImage* TargetImage(const DcState& dc) {
    if (dc.window) return &Surface(dc.window);
    return dc.attr.bitmap ? &dc.attr.bitmap->image : nullptr;
}

QImage* WritableTarget(DcState& dc) {
    if (dc.window) {
        dc.drawn = true;
        return &Surface(dc.window);
    }
    return dc.attr.bitmap ? &dc.attr.bitmap->image : nullptr;
}

bool IsMonoTarget(const DcState& dc) { return !dc.window && dc.attr.bitmap && dc.attr.bitmap->mono; }

QPoint DeviceOffset(const DcState& dc) {
    return {dc.attr.viewportOrg.x - dc.attr.windowOrg.x, dc.attr.viewportOrg.y - dc.attr.windowOrg.y};
}

QRect DeviceRect(const DcState& dc, const CRect& logical) {
    return QRect(logical.left, logical.top, logical.Width(), logical.Height()).translated(DeviceOffset(dc));
}

QRect DeviceClipBounds(const DcState& dc) {
    const QImage* image = TargetImage(dc);
    return image ? DeviceClipBounds(dc, *image) : QRect();
}

QRect DeviceClipBounds(const DcState& dc, const QImage& target) {
    const QRect all(QPoint(), LogicalSize(target));
    return dc.attr.clip ? all & *dc.attr.clip : all;
}

QSize LogicalSize(const QImage& image) { return image.deviceIndependentSize().toSize(); }

QRect ImagePixels(const QImage& image, const QRect& logical) {
    const qreal ratio = image.devicePixelRatio();
    if (ratio == 1) return logical;
    const auto scaled = [ratio](int v) { return qRound(v * ratio); };
    return QRect(QPoint(scaled(logical.left()), scaled(logical.top())),
                 QPoint(scaled(logical.right() + 1) - 1, scaled(logical.bottom() + 1) - 1));
}

QImage NewImage(QSize logical, qreal ratio, QColor fill) {
    QImage image(logical * ratio, QImage::Format_RGB32);
    if (image.isNull()) return image;
    image.setDevicePixelRatio(ratio);
    image.fill(fill);
    return image;
}

qreal DcRatio(const DcState& dc) { return dc.window ? dc.window->widget->devicePixelRatio() : dc.ratio; }

qreal ScreenRatio() { return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0; }

void ReportSurfaceDrawn(DcState& dc) {
    if (dc.window && dc.drawn) SurfaceDrawn(dc.window);
    dc.drawn = false;
}

QRgb TargetColor(const DcState& dc, COLORREF c) {
    return IsMonoTarget(dc) ? NearestMono(ToQRgb(c)) : ToQRgb(c);
}

ImagePainter::ImagePainter(QImage* image, std::shared_ptr<const void> keepAlive)
    : m_image(image), m_keepAlive(std::move(keepAlive)) {
    m_painter.begin(m_image);
}

void ImagePainter::End() {
    if (m_painter.isActive()) m_painter.end();
}

QPainter* SharedPainter(DcState& dc) {
    QImage* image = WritableTarget(dc);
    if (!image || image->isNull()) return nullptr;
    if (dc.painter && dc.painter->Paints(image)) return &dc.painter->Painter();
    // Another DC on the same image may have it open already.
    auto& slot = dc.window ? dc.window->surfacePainter : dc.attr.bitmap->painter;
    dc.painter = slot.lock();
    if (!dc.painter || !dc.painter->Paints(image)) {
        std::shared_ptr<const void> owner;
        if (!dc.window) owner = dc.attr.bitmap;
        dc.painter = std::make_shared<ImagePainter>(image, std::move(owner));
        slot = dc.painter;
    }
    return dc.painter->Paints(image) ? &dc.painter->Painter() : nullptr;
}

TargetPainter::TargetPainter(DcState& dc, const std::optional<QRect>& extraClip) {
    if (IsMonoTarget(dc)) {
        m_monoImage = WritableTarget(dc);
        if (m_monoImage->isNull() || !m_own.begin(m_monoImage)) return;
        m_active = &m_own;
    } else {
        m_active = SharedPainter(dc);
        if (!m_active) return;
        m_active->save();
    }
    m_active->setClipRect(extraClip ? DeviceClipBounds(dc) & *extraClip : DeviceClipBounds(dc));
}

void TargetPainter::Finish() {
    if (!m_active) return;
    if (m_active == &m_own) {
        m_own.end();
        SnapMono(*m_monoImage);
    } else {
        m_active->restore();
    }
    m_active = nullptr;
}

}  // namespace platform::detail

using namespace platform::detail;

CDC::~CDC() { DeleteDC(); }

// Bitmaps made compatible with the new DC take the pixel ratio of the DC it is made
// for (the screen's without one).
BOOL CDC::CreateCompatibleDC(CDC* other) {
    const qreal ratio = other && other->m_hDC ? DcRatio(*other->m_hDC) : ScreenRatio();
    DeleteDC();
    DcState* dc = NewState(*this);
    dc->ratio = ratio;
    dc->defaultBitmap = std::make_unique<CBitmap>();
    dc->defaultBitmap->CreateBitmap(1, 1, 1, 1, nullptr);
    dc->attr.bitmap = GdiAccess::Get<BitmapObject>(dc->defaultBitmap.get());
    m_hDC = dc;
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    DcState* dc = std::exchange(m_hDC, nullptr);
    if (dc->owner == this) {
        ReportSurfaceDrawn(*dc);
        delete dc;
    }
    return TRUE;
}

BOOL CDC::Attach(HDC hDC) {
    if (!hDC) return FALSE;
    DeleteDC();
    m_hDC = hDC;
    return TRUE;
}

HDC CDC::Detach() { return std::exchange(m_hDC, nullptr); }

int CDC::SaveDC() {
    if (!m_hDC) return 0;
    m_hDC->saved.push_back(m_hDC->attr);
    return static_cast<int>(m_hDC->saved.size());
}

BOOL CDC::RestoreDC(int savedDC) {
    if (!m_hDC || savedDC == 0) return FALSE;
    const int count = static_cast<int>(m_hDC->saved.size());
    const int index = savedDC > 0 ? savedDC - 1 : count + savedDC;
    if (index < 0 || index >= count) return FALSE;
    if (m_hDC->attr.bitmap != m_hDC->saved[index].bitmap) m_hDC->painter.reset();
    m_hDC->attr = m_hDC->saved[index];
    m_hDC->saved.resize(index);
    return TRUE;
}

CPen* CDC::SelectObject(CPen* pen) { return m_hDC ? Exchange(m_hDC->attr.pen, pen) : nullptr; }

CBrush* CDC::SelectObject(CBrush* brush) { return m_hDC ? Exchange(m_hDC->attr.brush, brush) : nullptr; }

CFont* CDC::SelectObject(CFont* font) { return m_hDC ? Exchange(m_hDC->attr.font, font) : nullptr; }

// Only memory DCs hold bitmaps. Drawing on the bitmap ends when it is deselected.
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    if (!m_hDC || m_hDC->window || !GdiAccess::Get<BitmapObject>(bitmap)) return nullptr;
    m_hDC->painter.reset();
    return Exchange(m_hDC->attr.bitmap, bitmap);
}

CGdiObject* CDC::SelectStockObject(int index) {
    CGdiObject* stock = StockObject(index);
    if (auto* pen = dynamic_cast<CPen*>(stock)) return SelectObject(pen);
    if (auto* brush = dynamic_cast<CBrush*>(stock)) return SelectObject(brush);
    if (auto* font = dynamic_cast<CFont*>(stock)) return SelectObject(font);
    return nullptr;
}

int CDC::SelectClipRgn(CRgn* region) {
    if (!m_hDC) return ERROR;
    if (!region) {
        m_hDC->attr.clip.reset();
        return SIMPLEREGION;
    }
    const auto object = GdiAccess::Get<RegionObject>(region);
    if (!object) return ERROR;
    const CRect& r = object->rect;
    m_hDC->attr.clip = QRect(r.left, r.top, r.Width(), r.Height());
    return RegionType(m_hDC->attr.clip);
}

COLORREF CDC::SetTextColor(COLORREF color) {
    return m_hDC ? std::exchange(m_hDC->attr.textColor, color) : CLR_INVALID;
}

COLORREF CDC::GetTextColor() const { return m_hDC ? m_hDC->attr.textColor : CLR_INVALID; }

COLORREF CDC::SetBkColor(COLORREF color) {
    return m_hDC ? std::exchange(m_hDC->attr.bkColor, color) : CLR_INVALID;
}

COLORREF CDC::GetBkColor() const { return m_hDC ? m_hDC->attr.bkColor : CLR_INVALID; }

int CDC::SetBkMode(int mode) {
    if (!m_hDC || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(m_hDC->attr.bkMode, mode);
}

int CDC::GetBkMode() const { return m_hDC ? m_hDC->attr.bkMode : 0; }

int CDC::SetROP2(int mode) {
    if (!m_hDC || mode < R2_BLACK || mode > R2_WHITE) return 0;
    return std::exchange(m_hDC->attr.rop2, mode);
}

int CDC::GetROP2() const { return m_hDC ? m_hDC->attr.rop2 : 0; }

int CDC::SetStretchBltMode(int mode) {
    if (!m_hDC || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return std::exchange(m_hDC->attr.stretchMode, mode);
}

int CDC::GetStretchBltMode() const { return m_hDC ? m_hDC->attr.stretchMode : 0; }

int CDC::SetMapMode(int mode) {
    if (!m_hDC || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    return std::exchange(m_hDC->attr.mapMode, mode);
}

int CDC::GetMapMode() const { return m_hDC ? m_hDC->attr.mapMode : 0; }

CPoint CDC::SetWindowOrg(int x, int y) { return SetWindowOrg(CPoint(x, y)); }

CPoint CDC::SetWindowOrg(CPoint point) {
    return m_hDC ? std::exchange(m_hDC->attr.windowOrg, point) : CPoint();
}

CPoint CDC::GetWindowOrg() const { return m_hDC ? m_hDC->attr.windowOrg : CPoint(); }

CPoint CDC::SetViewportOrg(int x, int y) { return SetViewportOrg(CPoint(x, y)); }

CPoint CDC::SetViewportOrg(CPoint point) {
    return m_hDC ? std::exchange(m_hDC->attr.viewportOrg, point) : CPoint();
}

CPoint CDC::GetViewportOrg() const { return m_hDC ? m_hDC->attr.viewportOrg : CPoint(); }

CSize CDC::SetWindowExt(int cx, int cy) { return SetWindowExt(CSize(cx, cy)); }

CSize CDC::SetWindowExt(CSize size) { return m_hDC ? std::exchange(m_hDC->attr.windowExt, size) : CSize(); }

CSize CDC::GetWindowExt() const { return m_hDC ? m_hDC->attr.windowExt : CSize(); }

CSize CDC::SetViewportExt(int cx, int cy) { return SetViewportExt(CSize(cx, cy)); }

CSize CDC::SetViewportExt(CSize size) {
    return m_hDC ? std::exchange(m_hDC->attr.viewportExt, size) : CSize();
}

CSize CDC::GetViewportExt() const { return m_hDC ? m_hDC->attr.viewportExt : CSize(); }

void CDC::LPtoDP(CPoint* points, int count) const {
    if (!m_hDC || !points) return;
    const QPoint offset = DeviceOffset(*m_hDC);
    for (int i = 0; i < count; ++i) points[i] = points[i] + CSize(offset.x(), offset.y());
}

void CDC::LPtoDP(CRect* rect) const {
    if (!m_hDC || !rect) return;
    const QPoint offset = DeviceOffset(*m_hDC);
    rect->OffsetRect(offset.x(), offset.y());
}

void CDC::DPtoLP(CPoint* points, int count) const {
    if (!m_hDC || !points) return;
    const QPoint offset = DeviceOffset(*m_hDC);
    for (int i = 0; i < count; ++i) points[i] = points[i] - CSize(offset.x(), offset.y());
}

void CDC::DPtoLP(CRect* rect) const {
    if (!m_hDC || !rect) return;
    const QPoint offset = DeviceOffset(*m_hDC);
    rect->OffsetRect(-offset.x(), -offset.y());
}

int CDC::GetClipBox(CRect* rect) const {
    if (!m_hDC || !rect) return ERROR;
    const QRect bounds = DeviceClipBounds(*m_hDC);
    if (bounds.isEmpty()) {
        rect->SetRectEmpty();
        return NULLREGION;
    }
    *rect = CRect(bounds.x(), bounds.y(), bounds.x() + bounds.width(), bounds.y() + bounds.height());
    DPtoLP(rect);
    return SIMPLEREGION;
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    return IntersectClipRect(CRect(left, top, right, bottom));
}

int CDC::IntersectClipRect(const CRect& rect) {
    if (!m_hDC) return ERROR;
    CRect normal = rect;
    normal.NormalizeRect();
    const QRect area = DeviceRect(*m_hDC, normal);
    auto& clip = m_hDC->attr.clip;
    clip = clip ? *clip & area : area;
    return RegionType(clip);
}

int CDC::GetDeviceCaps(int index) const {
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
    case BITSPIXEL: return m_hDC && IsMonoTarget(*m_hDC) ? 1 : 32;
    case PLANES: return 1;
    default: return 0;
    }
}

CPoint CDC::MoveTo(int x, int y) { return MoveTo(CPoint(x, y)); }

CPoint CDC::MoveTo(CPoint point) { return m_hDC ? std::exchange(m_hDC->attr.position, point) : CPoint(); }

CPoint CDC::GetCurrentPosition() const { return m_hDC ? m_hDC->attr.position : CPoint(); }
