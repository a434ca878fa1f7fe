// Real input for tests and tools: the events a person's mouse and keyboard would make,
// delivered through the windowing system to the window under the layer.
#pragma once

#include "platform/Wnd.h"

#include <string>

namespace platform::input {

enum class Button { Left, Right, Middle };

// Shows the top-level window of wnd and makes it the active window.
void Activate(CWnd* wnd);

void MouseMove(CWnd* wnd, CPoint client, UINT buttons = 0);
void MouseDown(CWnd* wnd, CPoint client, Button button = Button::Left);
void MouseUp(CWnd* wnd, CPoint client, Button button = Button::Left);
void Click(CWnd* wnd, CPoint client, Button button = Button::Left);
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

// The colour of a pixel of the window's backing image.
COLORREF Pixel(CWnd* wnd, int x, int y);
// Writes what the window shows to a PNG file: its backing image, or the picture of the
// Qt editor inside an edit or a list.
bool SaveSurface(CWnd* wnd, const std::string& path);

}  // namespace platform::input
