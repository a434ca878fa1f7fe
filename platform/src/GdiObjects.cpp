// Pens, brushes, bitmaps, regions and the stock objects.
#include "GdiState.h"
#include "platform/Pixels.h"
#include "platform/Resources.h"

namespace platform::detail {
namespace {

// Zero-sized requests get the 1 x 1 monochrome bitmap the system hands out for them.
// Width and height are logical; the image has ratio times as many pixels.
bool AttachImage(CBitmap& bitmap, int width, int height, bool mono, qreal ratio = 1) {
    if (width < 0 || height < 0) return false;
    if (width == 0 || height == 0) {
        width = height = 1;
        mono = true;
        ratio = 1;
    }
    auto object = std::make_shared<BitmapObject>();
    object->image = NewImage(QSize(width, height), ratio, Qt::black);
    if (object->image.isNull()) return false;
    object->mono = mono;
    GdiAccess::Attach(bitmap, std::move(object));
    return true;
}

// Rows of 16-bit words, most significant bit first; a set bit is white.
void ReadMonoBits(QImage& image, const unsigned char* bits) {
    const int stride = (image.width() + 15) / 16 * 2;
    for (int y = 0; y < image.height(); ++y) {
        const unsigned char* row = bits + y * stride;
        for (int x = 0; x < image.width(); ++x) {
            if (row[x / 8] & (0x80 >> (x % 8))) image.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
}

// Rows of blue, green, red and an unused byte.
void ReadColorBits(QImage& image, const unsigned char* bits) {
    for (int y = 0; y < image.height(); ++y) {
        const unsigned char* pixel = bits + y * image.width() * 4;
        for (int x = 0; x < image.width(); ++x, pixel += 4)
            image.setPixel(x, y, qRgb(pixel[2], pixel[1], pixel[0]));
    }
}

struct StockObjects {
    CBrush brushes[NULL_BRUSH + 1];
    CPen pens[NULL_PEN - WHITE_PEN + 1];
    CFont systemFont;
    CFont guiFont;

    StockObjects() {
        const COLORREF greys[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
                                  RGB(0, 0, 0)};
        for (int i = WHITE_BRUSH; i <= BLACK_BRUSH; ++i) brushes[i].CreateSolidBrush(greys[i]);
        const LOGBRUSH hollow{BS_NULL, 0, 0};
        brushes[NULL_BRUSH].CreateBrushIndirect(&hollow);
        pens[WHITE_PEN - WHITE_PEN].CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        pens[BLACK_PEN - WHITE_PEN].CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        pens[NULL_PEN - WHITE_PEN].CreatePen(PS_NULL, 0, RGB(0, 0, 0));
        // The system font: a bold sans serif with a 16-pixel cell.
        systemFont.CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "System");
        guiFont.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Shell Dlg");
        for (CGdiObject& o : brushes) MarkStock(o);
        for (CGdiObject& o : pens) MarkStock(o);
        MarkStock(systemFont);
        MarkStock(guiFont);
    }

    static void MarkStock(CGdiObject& object) { GdiAccess::Get<GdiObject>(&object)->stock = true; }
};

}  // namespace

CGdiObject* StockObject(int index) {
    static StockObjects* const stock = new StockObjects;  // outlives every DC
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH) return &stock->brushes[index];
    if (index >= WHITE_PEN && index <= NULL_PEN) return &stock->pens[index - WHITE_PEN];
    if (index == SYSTEM_FONT) return &stock->systemFont;
    if (index == DEFAULT_GUI_FONT) return &stock->guiFont;
    return nullptr;
}

}  // namespace platform::detail

using namespace platform::detail;

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::DeleteObject() {
    if (!m_object) return FALSE;
    if (m_object->stock) return TRUE;
    m_object->wrapper = nullptr;
    m_object.reset();
    m_hObject = nullptr;
    return TRUE;
}

void CGdiObject::Attach(std::shared_ptr<GdiObject> object) {
    DeleteObject();
    m_object = std::move(object);
    m_object->wrapper = this;
    m_hObject = m_object.get();
}

CPen::CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

CPen::CPen(int style, int width, const LOGBRUSH* brush) { CreatePen(style, width, brush); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    auto pen = std::make_shared<PenObject>();
    pen->style = style;
    pen->width = std::max(width, 0);
    pen->color = color;
    Attach(std::move(pen));
    return TRUE;
}

BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush) {
    if (!brush) return FALSE;
    const int nullStyle = (style & ~PS_STYLE_MASK) | PS_NULL;
    return CreatePen(brush->lbStyle == BS_NULL ? nullStyle : style, width, brush->lbColor);
}

CBrush::CBrush(COLORREF color) { CreateSolidBrush(color); }

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    const LOGBRUSH solid{BS_SOLID, color, 0};
    return CreateBrushIndirect(&solid);
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL)) return FALSE;
    auto object = std::make_shared<BrushObject>();
    object->hollow = brush->lbStyle == BS_NULL;
    object->color = brush->lbColor;
    Attach(std::move(object));
    return TRUE;
}

BOOL CBrush::CreateSysColorBrush(int index) { return CreateSolidBrush(GetSysColor(index)); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    const bool mono = dc && dc->m_hDC && IsMonoTarget(*dc->m_hDC);
    const qreal ratio = dc && dc->m_hDC ? DcRatio(*dc->m_hDC) : ScreenRatio();
    return AttachImage(*this, width, height, mono, mono ? 1 : ratio);
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) return FALSE;
    if (!AttachImage(*this, width, height, bitsPerPixel == 1)) return FALSE;
    auto object = GdiAccess::Get<BitmapObject>(this);
    if (bits && object->image.size() == QSize(width, height)) {
        const auto* bytes = static_cast<const unsigned char*>(bits);
        bitsPerPixel == 1 ? ReadMonoBits(object->image, bytes) : ReadColorBits(object->image, bytes);
    }
    return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT resourceId) {
    const platform::ImageResource* resource = platform::FindBitmapResource(resourceId);
    if (!resource) return FALSE;
    QImage image = QImage::fromData(resource->data, static_cast<int>(resource->size));
    if (image.isNull()) return FALSE;
    auto object = std::make_shared<BitmapObject>();
    object->image = image.convertToFormat(QImage::Format_RGB32);
    Attach(std::move(object));
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* info) const {
    const auto bitmap = GdiAccess::Get<BitmapObject>(this);
    if (!bitmap || !info) return 0;
    const QSize size = LogicalSize(bitmap->image);
    const int width = size.width();
    *info = BITMAP{0,
                   width,
                   size.height(),
                   bitmap->mono ? (width + 15) / 16 * 2 : width * 4,
                   1,
                   static_cast<WORD>(bitmap->mono ? 1 : 32),
                   nullptr};
    return sizeof(BITMAP);
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    auto region = std::make_shared<RegionObject>();
    region->rect = CRect(left, top, right, bottom);
    region->rect.NormalizeRect();
    Attach(std::move(region));
    return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(const CRect& rect) {
    return CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
}

bool SaveBitmapPng(CBitmap& bitmap, const std::string& path) {
    const auto object = GdiAccess::Get<BitmapObject>(&bitmap);
    return object && object->image.save(QString::fromStdString(path), "PNG");
}
