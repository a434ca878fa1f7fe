// Real input for tests and tools: the events a person's mouse and keyboard would make,
// delivered through the windowing system to the window under the layer.
#pragma once

#include "platform/Wnd.h"

#include <string>
#include <vector>

namespace platform::input {

enum class Button { Left, Right, Middle };

// Shows the top-level window of wnd and makes it the active window.
void Activate(CWnd* wnd);

void MouseMove(CWnd* wnd, CPoint client, UINT buttons = 0);
void MouseDown(CWnd* wnd, CPoint client, Button button = Button::Left);
void MouseUp(CWnd* wnd, CPoint client, Button button = Button::Left);
void Click(CWnd* wnd, CPoint client, Button button = Button::Left);
// A click where a person's pointer lands: at a client point of wnd, received by the
// window that shows there (the topmost child under the point, or wnd itself).
void ClickAt(CWnd* wnd, CPoint client, Button button = Button::Left);
void DoubleClick(CWnd* wnd, CPoint client);
void MouseLeave(CWnd* wnd);
void Wheel(CWnd* wnd, CPoint client, int delta, UINT modifiers = 0);
// A key press and release; text is what the key types (empty for keys that type nothing).
void Key(CWnd* wnd, UINT vk, UINT modifiers = 0);
void KeyDown(CWnd* wnd, UINT vk, UINT modifiers = 0);
void KeyUp(CWnd* wnd, UINT vk, UINT modifiers = 0);
// Types the text into the window with the keyboard focus (one key per character).
void Type(CWnd* wnd, const std::string& text);
// Moves the keyboard focus as a click or the Tab key would.
void Focus(CWnd* wnd);
// Puts the text on the clipboard, as copying it in another program would; Ctrl+V
// pastes it.
void SetClipboardText(const std::string& text);

// The colour of a pixel of the window's backing image, painted first when the
// window is invalid (a window without an image gets one for this).
COLORREF Pixel(CWnd* wnd, int x, int y);
// The colour shown at a client point of the window, its children drawn over it as on
// the screen.
COLORREF ShownPixel(CWnd* wnd, int x, int y);
// Writes what the window shows to a PNG file: its backing image, or the picture of the
// Qt editor inside an edit or a list.
bool SaveSurface(CWnd* wnd, const std::string& path);
// Writes what the window shows on the screen to a PNG file, its children drawn over it,
// in the screen's pixels (twice the client size on a screen of pixel ratio 2).
bool SaveShown(CWnd* wnd, const std::string& path);

// The captions inside the window (its child controls, theirs, and so on) that do not
// show whole: each shown static text and standard button's caption measured with its
// font against the room its control leaves it (a check box's beside the box, a push
// button's inside its frame, a static's lines within its rectangle). One line per
// caption cut off: "id 1016 "Input": needs 38x15, has 30x20". Owner-drawn controls,
// icons, edits and lists are not measured.
std::vector<std::string> ClippedCaptions(CWnd* wnd);

}  // namespace platform::input
