// Measuring the captions of a window's controls against the room they are drawn in.
#include "Native.h"
#include "WndWidget.h"
#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/WindowDC.h"

#include <QFontMetrics>

#include <algorithm>

namespace platform::input {
namespace {

// The caption's size as the control lays it out within the room's width. Of the last
// line of text drawn from the top only the ink counts, not the whole line: a face whose
// line is taller than its glyphs (the stand-in for the song face) shows whole in a
// control sized for the glyphs.
CSize CaptionSize(HWND h, const CRect& room, UINT format) {
    CClientDC dc(h->wnd);
    CFont* old = h->font ? dc.SelectObject(h->font) : nullptr;
    CRect needed(0, 0, room.Width(), 0);
    dc.DrawText(h->text, needed, format | DT_CALCRECT);
    if (old) dc.SelectObject(old);
    const QFontMetrics metrics(h->widget->font());
    const int lines = needed.Height() / metrics.height();
    if (lines == 0 || (format & (DT_VCENTER | DT_BOTTOM))) return {needed.Width(), needed.Height()};
    const int inkBelowBaseline = std::max(0, metrics.tightBoundingRect(QString::fromStdString(h->text)).bottom() + 1);
    return {needed.Width(), (lines - 1) * metrics.height() + metrics.ascent() + inkBelowBaseline};
}

void Measure(HWND h, QWidget* top, std::vector<std::string>& clipped) {
    for (QObject* child : h->widget->children()) {
        auto* w = dynamic_cast<WndWidget*>(child);
        HWND c = w ? w->Handle() : nullptr;
        if (!c || !w->isVisibleTo(top)) continue;
        Measure(c, top, clipped);
        CRect room;
        UINT format = 0;
        if (c->text.empty() || !detail::CaptionRoom(c, room, format)) continue;
        const CSize needed = CaptionSize(c, room, format);
        if (needed.cx <= room.Width() && needed.cy <= room.Height()) continue;
        clipped.push_back("id " + std::to_string(c->id) + " \"" + c->text + "\": needs " + std::to_string(needed.cx) +
                          "x" + std::to_string(needed.cy) + ", has " + std::to_string(room.Width()) + "x" +
                          std::to_string(room.Height()));
    }
}

}  // namespace

std::vector<std::string> ClippedCaptions(CWnd* wnd) {
    std::vector<std::string> clipped;
    Measure(wnd->m_hWnd, wnd->m_hWnd->widget, clipped);
    return clipped;
}

}  // namespace platform::input
