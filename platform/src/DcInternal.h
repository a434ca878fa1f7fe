// What the window modules need from the drawing modules: DCs on window surfaces,
// fonts as Qt fonts, icon images, and the Qt application object.
#pragma once

#include "Native.h"
#include "platform/Gdi.h"

#include <QFont>
#include <QImage>

namespace platform::detail {

// Creates the Qt application object (a QApplication) unless one exists; it lives until
// the process ends. Fonts and text need it.
void EnsureGuiApp();

// Images carry the device pixel ratio of the screen they are shown on: they are sized in
// device pixels, so text and lines are drawn at the screen's resolution, while everything
// that draws on them or reads them works in logical pixels.
QSize LogicalSize(const QImage& image);
// The image's pixels that cover a logical area (edges rounded to whole pixels).
QRect ImagePixels(const QImage& image, const QRect& logical);
// A new image of the logical size at the ratio, in one colour.
QImage NewImage(QSize logical, qreal ratio, QColor fill);

// Makes dc draw into the window's surface, origin (0, 0), nothing clipped. The surface
// is looked up on every operation, so a resize while the DC lives is harmless. When the
// DC is deleted (DeleteDC or its destructor) and it drew something, SurfaceDrawn is called.
void AttachWindowSurface(CDC& dc, HWND hWnd);

// The icon's picture at its own size (ARGB32 premultiplied); a null image for null.
QImage IconImage(HICON icon);

// The Qt font for a font description: face mapped to an installed font, pixel size from
// the height (FontPixelHeight), weight, italic, underline, strike-out.
QFont ToQFont(const LOGFONT& logFont);

// Character height in pixels (Qt pixel size) of a font description: -lfHeight for a
// negative height, the cell height less the face's internal leading for a positive one,
// and a 16-pixel cell for 0.
int FontPixelHeight(const LOGFONT& logFont);

}  // namespace platform::detail
