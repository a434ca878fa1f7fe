// GDI+ start-up and the plain objects: pens, brushes, font families.
#include "platform/GdiPlus.h"
#include "GdiState.h"

#include <mutex>
#include <set>

namespace {

std::mutex g_lock;
std::set<ULONG_PTR> g_tokens;
ULONG_PTR g_lastToken = 0;

}  // namespace

namespace platform::detail {

bool GdiplusRunning() {
    std::lock_guard lock(g_lock);
    return !g_tokens.empty();
}

}  // namespace platform::detail

namespace Gdiplus {

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void*) {
    if (!token || !input) return InvalidParameter;
    if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
    std::lock_guard lock(g_lock);
    *token = ++g_lastToken;
    g_tokens.insert(*token);
    return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
    std::lock_guard lock(g_lock);
    g_tokens.erase(token);
}

GdiplusBase::GdiplusBase() : m_status(platform::detail::GdiplusRunning() ? Ok : GdiplusNotInitialized) {}

Status Pen::SetColor(const Color& color) {
    m_color = color;
    return Ok;
}

Status Pen::GetColor(Color* color) const {
    if (!color) return InvalidParameter;
    *color = m_color;
    return Ok;
}

Status Pen::SetWidth(REAL width) {
    m_width = width;
    return Ok;
}

Status Pen::SetLineJoin(LineJoin join) {
    m_join = join;
    return Ok;
}

Status SolidBrush::GetColor(Color* color) const {
    if (!color) return InvalidParameter;
    *color = m_color;
    return Ok;
}

Status SolidBrush::SetColor(const Color& color) {
    m_color = color;
    return Ok;
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : LinearGradientBrush(RectF(rect), color1, color2, mode) {}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : Brush(BrushTypeLinearGradient), m_rect(rect), m_colors{color1, color2}, m_mode(mode) {}

Status LinearGradientBrush::GetLinearColors(Color* colors) const {
    if (!colors) return InvalidParameter;
    colors[0] = m_colors[0];
    colors[1] = m_colors[1];
    return Ok;
}

Status LinearGradientBrush::GetRectangle(RectF* rect) const {
    if (!rect) return InvalidParameter;
    *rect = m_rect;
    return Ok;
}

FontFamily::FontFamily(const wchar_t* name)
    : m_name(name ? QString::fromWCharArray(name).toStdString() : std::string()) {
    if (m_status == Ok && !name) m_status = InvalidParameter;
}

}  // namespace Gdiplus
