// Icons from the resource tables, decoded once per process.
#include "GdiState.h"
#include "platform/Resources.h"

#include <map>
#include <memory>

namespace platform::detail {

QImage IconImage(HICON icon) { return icon ? icon->image : QImage(); }

}  // namespace platform::detail

using namespace platform::detail;

// Keyed by the resource bytes, so tables that reuse an id keep their own icons.
HICON LoadIconResource(UINT resourceId) {
    static std::map<const unsigned char*, std::unique_ptr<IconData>> icons;
    const platform::ImageResource* resource = platform::FindIconResource(resourceId);
    if (!resource) return nullptr;
    auto& icon = icons[resource->data];
    if (!icon) {
        QImage image = QImage::fromData(resource->data, static_cast<int>(resource->size));
        if (image.isNull()) return nullptr;
        icon =
            std::make_unique<IconData>(IconData{image.convertToFormat(QImage::Format_ARGB32_Premultiplied)});
    }
    return icon.get();
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    if (!m_hDC || !icon) return FALSE;
    TargetPainter painter(*m_hDC);
    if (!painter.IsActive()) return FALSE;
    QPainter& p = painter.Painter();
    p.translate(DeviceOffset(*m_hDC));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(x, y, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)), icon->image);
    return TRUE;
}

BOOL CDC::DrawIcon(CPoint point, HICON icon) { return DrawIcon(point.x, point.y, icon); }
