#include "Screen_Placement.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform::detail {

namespace {

// The frame's top-left along one axis: as near as it is to `at` while it fits in
// [low, high); at `low` when it cannot fit.
int Within(int at, int extent, int low, int high) { return std::max(low, std::min(at, high - extent)); }

}  // namespace

void KeepOnScreen(QWidget* window) {
    if (!window->isWindow() || !window->screen()) return;
    const QRect area = window->screen()->availableGeometry();
    // The frame's margins are known once the window manager has framed the window;
    // before that the frame is taken as the window itself.
    const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    const QSize outer = window->size().grownBy(frame);
    const QPoint at = window->pos();
    const QPoint kept(Within(at.x(), outer.width(), area.left(), area.left() + area.width()),
                      Within(at.y(), outer.height(), area.top(), area.top() + area.height()));
    if (kept != at) window->move(kept);
}

}  // namespace platform::detail
