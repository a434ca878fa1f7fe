// Internals shared by the layer's modules: the native window behind an HWND and
// the hooks the drawing code uses to reach a window's backing image.
#pragma once

#include "platform/Types.h"
#include "platform/Wnd.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <vector>
#include <memory>
#include <string>

class CFont;
class CMenu;

// What a window does by default: the behaviour of its window class.
enum class WindowKind { Generic, Dialog, Static, Button, Edit, ComboBox, IpAddress };

class WndWidget;

namespace platform::detail {
class ImagePainter;
}

struct NativeWindow {
    CWnd* wnd = nullptr;                  // the object messages go to
    std::unique_ptr<CWnd> defaultObject;  // the layer's own object for a template control
    WndWidget* widget = nullptr;
    QPointer<QWidget> inner;              // the Qt editor inside edits and lists
    WindowKind kind = WindowKind::Generic;
    HWND parent = nullptr;
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    CFont* font = nullptr;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    QImage surface;
    std::weak_ptr<platform::detail::ImagePainter> surfacePainter;  // open while DCs draw on it
    bool invalid = true;
    bool eraseNeeded = true;
    bool trackLeave = false;
    bool trackHover = false;
    bool destroying = false;
    // Button state kept by the default processing.
    bool pressed = false;
    int check = 0;
    // An IP address control: the digits of its four fields (empty while blank),
    // the field that takes the keys, and whether the next digit replaces that
    // field (it is shown selected) rather than adding to it.
    std::array<std::string, 4> ipFields;
    int ipField = 0;
    bool ipReplace = false;
    std::unique_ptr<CMenu> systemMenu;
    std::unique_ptr<CFont> ownedFont;  // a dialog's template font
};

namespace platform::detail {

// Creates the native window for wnd (already the owner object) as a child of parent
// (or top level when parent is null). Client rectangle in parent client coordinates.
HWND CreateNative(CWnd* wnd, WindowKind kind, const std::string& text, DWORD style, DWORD exStyle,
                  const CRect& rect, HWND parent, UINT id);
void DestroyNative(HWND hWnd);
// hWnd and all its descendants, each before its children.
std::vector<HWND> WindowTree(HWND hWnd);
bool IsValid(HWND hWnd);
// The generation hWnd was made in while it lives, else 0: a handle and generation
// name one window even after its address is reused.
std::uint64_t GenerationOf(HWND hWnd);
WindowKind KindFromClassName(const char* className);

// Runs a message through the pre-translation walk, then to its window. Used for
// input and posted messages, as the message loop does. False when the walk consumed it.
bool DispatchQueued(const MSG& msg);

// The message currently handled on the user-interface thread.
void PushCurrentMessage(const MSG& msg);
void PopCurrentMessage();

// The backing image: client-sized, Format_RGB32 at the window's device pixel ratio, made
// when something first draws on the window (its paint or a DC outside it). Every DC of the window draws here; the
// screen only shows it. A hidden window gives its image back (ReleaseSurface), and a
// window whose painting is all Qt's (an edit, a list) never has one.
QImage& Surface(HWND hWnd);
void ReleaseSurface(HWND hWnd);
// A blank backing image of the logical size at the window's ratio, in its background colour.
QImage BlankSurface(HWND hWnd, QSize logical);
// Ends the painter the window's DCs share, before the backing image is replaced or freed.
void EndSurfacePainter(HWND hWnd);
void SurfaceDrawn(HWND hWnd);
bool BeginPaintState(HWND hWnd);
COLORREF BackgroundColor(HWND hWnd);

// Sends WM_PAINT now when the window is invalid.
void PaintIfInvalid(HWND hWnd);

// The default processing of a window by its kind.
LRESULT DefaultProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Set by the default processing of a key, character or mouse message of an edit or a
// list: the Qt editor inside then handles the event itself.
void MarkPassToNative();
bool TakePassToNative();

// The default processing of the IP address display; -1 for messages it leaves to
// the common processing.
LRESULT IpAddressProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Sends WM_COMMAND with a notification code from a control to its parent.
void NotifyParent(HWND hWnd, UINT code);

// Where a standard control draws its caption (client coordinates) and with which
// DrawText format; false for controls that draw no caption of their own (icons,
// owner-drawn buttons, edits and lists).
bool CaptionRoom(HWND hWnd, CRect& room, UINT& format);

// Pixel sizes of a dialog template font: average character width and height.
CSize BaseUnits(const std::string& face, int pointSize);

// The window with the keyboard focus as the programs see it.
void SetFocusHandle(HWND hWnd);

// Mouse capture as the programs see it.
HWND CaptureHandle();
void SetCaptureHandle(HWND hWnd);

// Sends WM_SETCURSOR to the window the mouse is over, before its mouse message.
void RequestCursor(HWND hWnd, UINT mouseMessage);

// Thrown by a failed data exchange and caught by UpdateData.
struct DataExchangeFailed {};

// The keyboard state of the last input event.
UINT MouseKeyFlags();

}  // namespace platform::detail
