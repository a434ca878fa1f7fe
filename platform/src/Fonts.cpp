// Font descriptions to Qt fonts: face names of the original platform map to installed,
// metric-compatible fonts; heights follow the LOGFONT sign convention.
#include "GdiState.h"

#include <QFontMetricsF>

#include <cmath>
#include <cstring>
#include <map>

namespace platform::detail {
namespace {

constexpr int kDefaultCellHeight = 16;

// Cell height (ascent + descent) per pixel of character height, for the face.
double CellRatio(const QFont& font) {
    static std::map<QString, double> ratios;
    const QString key = font.family() + QString::number(font.weight()) + (font.italic() ? "i" : "");
    auto it = ratios.find(key);
    if (it == ratios.end()) {
        constexpr int kProbeSize = 256;
        QFont probe(font);
        probe.setPixelSize(kProbeSize);
        const QFontMetricsF metrics(probe);
        it = ratios.emplace(key, (metrics.ascent() + metrics.descent()) / kProbeSize).first;
    }
    return it->second;
}

QFont BaseFont(const LOGFONT& lf) {
    EnsureGuiApp();
    QFont font(MapFaceName(QString::fromUtf8(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE))));
    font.setWeight(static_cast<QFont::Weight>(
        std::clamp(lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight, FW_THIN, FW_HEAVY)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    // Grey-scale anti-aliasing only, so pixels do not depend on the screen's sub-pixel order.
    font.setStyleStrategy(lf.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias
                                                                 : QFont::NoSubpixelAntialias);
    return font;
}

int PixelHeight(const QFont& base, int lfHeight) {
    if (lfHeight < 0) return -lfHeight;
    const int cell = lfHeight == 0 ? kDefaultCellHeight : lfHeight;
    return std::max(1, static_cast<int>(std::lround(cell / CellRatio(base))));
}

// Copies a UTF-8 face name, cut at a character boundary when it is too long.
void CopyFaceName(char (&target)[LF_FACESIZE], const char* face) {
    std::memset(target, 0, sizeof target);
    if (!face) return;
    size_t length = strnlen(face, LF_FACESIZE);
    if (length == LF_FACESIZE) {
        length = LF_FACESIZE - 1;
        while (length > 0 && (static_cast<unsigned char>(face[length]) & 0xC0) == 0x80) --length;
    }
    std::memcpy(target, face, length);
}

int PointsToPixels(int tenths) { return static_cast<int>((std::abs(tenths) * 96LL + 360) / 720); }

}  // namespace

QString MapFaceName(const QString& face) {
    static const std::map<QString, QString> faces = {
        {"", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"ms shell dlg", "Liberation Sans"},
        {"ms shell dlg 2", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"system", "Liberation Sans"},
        {"simsun", "WenQuanYi Zen Hei"},
        {QString::fromUtf8("宋体"), "WenQuanYi Zen Hei"},
    };
    const auto it = faces.find(face.trimmed().toLower());
    return it == faces.end() ? face : it->second;
}

QFont ToQFont(const LOGFONT& logFont) {
    QFont font = BaseFont(logFont);
    font.setPixelSize(PixelHeight(font, logFont.lfHeight));
    return font;
}

int FontPixelHeight(const LOGFONT& logFont) { return PixelHeight(BaseFont(logFont), logFont.lfHeight); }

const QFont& FontObject::Font() {
    if (!m_font) m_font = ToQFont(logFont);
    return *m_font;
}

QFont TargetFont(const DcState& dc) {
    QFont font = dc.attr.font->Font();
    if (IsMonoTarget(dc)) font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace platform::detail

using platform::detail::FontObject;

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont) {
    if (!logFont) return FALSE;
    auto font = std::make_shared<FontObject>();
    font->logFont = *logFont;
    font->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    Attach(std::move(font));
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, const char* faceName) {
    LOGFONT lf{height,    width,   escapement,   orientation,   weight,  italic,         underline,
               strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily, {}};
    platform::detail::CopyFaceName(lf.lfFaceName, faceName);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSizeTenths, const char* faceName, CDC* dc) {
    LOGFONT lf{};
    lf.lfHeight = pointSizeTenths;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    platform::detail::CopyFaceName(lf.lfFaceName, faceName);
    return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* logFont, CDC*) {
    if (!logFont) return FALSE;
    LOGFONT lf = *logFont;
    lf.lfHeight = -platform::detail::PointsToPixels(lf.lfHeight);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* logFont) const {
    const auto font = platform::detail::GdiAccess::Get<FontObject>(this);
    if (!font || !logFont) return 0;
    *logFont = font->logFont;
    return sizeof(LOGFONT);
}
