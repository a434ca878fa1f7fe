// Internals of the drawing modules: the state behind HDC and the GDI objects, and the
// painter that draws on a DC's target image.
#pragma once

#include "DcInternal.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct IconData {
    QImage image;  // Format_ARGB32_Premultiplied
};

namespace platform::detail {

struct GdiObject {
    virtual ~GdiObject() = default;
    CGdiObject* wrapper = nullptr;  // the wrapper that owns it, null once that is gone
    bool stock = false;
};

struct PenObject final : GdiObject {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct BrushObject final : GdiObject {
    bool hollow = false;
    COLORREF color = 0;
};

struct FontObject final : GdiObject {
    LOGFONT logFont{};
    const QFont& Font();  // made on first use

private:
    std::optional<QFont> m_font;
};

class ImagePainter;

// Monochrome bitmaps are kept as Format_RGB32 holding only black and white.
struct BitmapObject final : GdiObject {
    QImage image;
    bool mono = false;
    std::weak_ptr<ImagePainter> painter;  // open while DCs draw on it
};

struct RegionObject final : GdiObject {
    CRect rect;  // device units
};

struct GdiAccess {
    static void Attach(CGdiObject& wrapper, std::shared_ptr<GdiObject> object) {
        wrapper.Attach(std::move(object));
    }
    template <class T> static std::shared_ptr<T> Get(const CGdiObject* object) {
        return object ? std::dynamic_pointer_cast<T>(object->m_object) : nullptr;
    }
};

// What SaveDC keeps and RestoreDC brings back.
struct DcAttributes {
    std::shared_ptr<PenObject> pen;
    std::shared_ptr<BrushObject> brush;
    std::shared_ptr<FontObject> font;
    std::shared_ptr<BitmapObject> bitmap;  // memory DCs only
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int mapMode = MM_TEXT;
    CPoint windowOrg;
    CPoint viewportOrg;
    CSize windowExt{1, 1};
    CSize viewportExt{1, 1};
    std::optional<QRect> clip;  // device units
    CPoint position;
};

struct DcState {
    CDC* owner = nullptr;
    HWND window = nullptr;                   // window DCs draw into the window's surface
    qreal ratio = 1;                         // memory DCs: the device pixel ratio of their bitmaps
    bool drawn = false;                      // the window surface changed since it was last reported
    std::unique_ptr<CBitmap> defaultBitmap;  // memory DCs: the 1 x 1 bitmap they start with
    DcAttributes attr;
    std::vector<DcAttributes> saved;
    std::shared_ptr<ImagePainter> painter;  // the target's painter, once the DC drew on it
};

// The one painter open on a target image while DCs draw on it. Qt lets one painter at a
// time paint on an image, and opening one for every call cost more than most of the
// draws; so every DC (and GDI+ Graphics on a DC) on the image shares this one, each draw
// saving and restoring its state. The raster engine writes straight into the image, so
// pixel reads and block transfers see what it drew while it is open.
class ImagePainter {
public:
    // keepAlive owns the image (a bitmap object) and lives as long as the painter.
    ImagePainter(QImage* image, std::shared_ptr<const void> keepAlive);
    ~ImagePainter() { End(); }
    ImagePainter(const ImagePainter&) = delete;
    ImagePainter& operator=(const ImagePainter&) = delete;

    bool Paints(const QImage* image) const { return m_image == image && m_painter.isActive(); }
    QPainter& Painter() { return m_painter; }
    void End();

private:
    QImage* m_image;
    std::shared_ptr<const void> m_keepAlive;
    QPainter m_painter;
};

// The process's stock objects (never deleted).
CGdiObject* StockObject(int index);

// ---- DC helpers (Dc.cpp) ----
const QImage* TargetImage(const DcState& dc);
QImage* WritableTarget(DcState& dc);  // marks a window surface drawn
bool IsMonoTarget(const DcState& dc);
QPoint DeviceOffset(const DcState& dc);  // logical + offset = device
QRect DeviceRect(const DcState& dc, const CRect& logical);
// The drawable device area: the target's bounds within the clip.
QRect DeviceClipBounds(const DcState& dc);
// The same, for the DC's target image already at hand.
QRect DeviceClipBounds(const DcState& dc, const QImage& target);
// The device pixel ratio that bitmaps compatible with the DC take.
qreal DcRatio(const DcState& dc);
qreal ScreenRatio();  // the primary screen's
void ReportSurfaceDrawn(DcState& dc);

// ---- Colours ----
constexpr QRgb ToQRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
constexpr COLORREF ToColorRef(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }
// Black or white, whichever is nearer.
constexpr QRgb NearestMono(QRgb c) {
    return qRed(c) + qGreen(c) + qBlue(c) > 382 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
}
// The colour as the target stores it.
QRgb TargetColor(const DcState& dc, COLORREF c);

// ---- GDI+ (GdiPlus.cpp) ----
bool GdiplusRunning();  // between a start-up and the last shutdown

// ---- Fonts (Fonts.cpp) ----
QString MapFaceName(const QString& face);
QFont TargetFont(const DcState& dc);  // the selected font, not anti-aliased on monochrome targets

// The target's shared painter, opened on the DC's first draw; null without a target.
QPainter* SharedPainter(DcState& dc);

// One draw on a DC's target in device units, inside the DC's clip (and the extra clip):
// the target's shared painter with its state saved, restored when the draw ends.
// Monochrome targets get a painter of their own, and are snapped to black and white
// when it ends.
class TargetPainter {
public:
    explicit TargetPainter(DcState& dc, const std::optional<QRect>& extraClip = std::nullopt);
    ~TargetPainter() { Finish(); }
    TargetPainter(const TargetPainter&) = delete;
    TargetPainter& operator=(const TargetPainter&) = delete;

    bool IsActive() const { return m_active != nullptr; }
    QPainter& Painter() { return *m_active; }
    // Ends the draw early; nothing more is drawn.
    void Finish();

private:
    QImage* m_monoImage = nullptr;
    QPainter m_own;               // monochrome targets only
    QPainter* m_active = nullptr;
};

}  // namespace platform::detail
