#pragma once

class QWidget;

namespace platform::detail {

// Moves a top-level window, its window manager's frame included, onto the screen it
// is on when part of it would lie off the screen: a window that fits is moved just
// far enough to show whole, one larger than the screen goes to the screen's top-left
// so that its title bar can be reached. Other windows are left where they are.
void KeepOnScreen(QWidget* window);

}  // namespace platform::detail
