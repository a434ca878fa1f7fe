// GDI+-style drawing on a DC: anti-aliased lines and paths, solid and gradient brushes,
// text outlines. Coordinates are floats with pixel centres on whole numbers; a Graphics
// draws into the DC's target through the DC's window origin and clip. Nothing draws
// before GdiplusStartup or after the last GdiplusShutdown: calls answer
// GdiplusNotInitialized instead.
#pragma once

#include "platform/Gdi.h"

#include <cstdint>
#include <memory>
#include <string>

using ULONG_PTR = std::uintptr_t;

namespace Gdiplus {

using REAL = float;
using INT = int;
using UINT32 = std::uint32_t;
using ARGB = std::uint32_t;

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
};

enum SmoothingMode {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
    SmoothingModeAntiAlias8x4 = SmoothingModeAntiAlias,
    SmoothingModeAntiAlias8x8 = 5,
};

enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };

enum LinearGradientMode {
    LinearGradientModeHorizontal = 0,
    LinearGradientModeVertical = 1,
    LinearGradientModeForwardDiagonal = 2,
    LinearGradientModeBackwardDiagonal = 3,
};

enum FontStyle {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};

enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };

enum BrushType {
    BrushTypeSolidColor = 0,
    BrushTypeHatchFill = 1,
    BrushTypeTextureFill = 2,
    BrushTypePathGradient = 3,
    BrushTypeLinearGradient = 4,
};

struct GraphicsState;  // internal
struct PathData;       // internal
struct BitmapData;     // internal

using DebugEventProc = void (*)(int level, char* message);

struct GdiplusStartupInput {
    UINT32 GdiplusVersion = 1;
    DebugEventProc DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

// Version 1 only. Every successful start-up needs its own shutdown with the token.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void* output);
void GdiplusShutdown(ULONG_PTR token);

class Color {
public:
    constexpr Color() = default;
    constexpr Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
    constexpr Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
    constexpr Color(ARGB argb) : m_argb(argb) {}

    constexpr BYTE GetA() const { return static_cast<BYTE>(m_argb >> 24); }
    constexpr BYTE GetR() const { return static_cast<BYTE>(m_argb >> 16); }
    constexpr BYTE GetG() const { return static_cast<BYTE>(m_argb >> 8); }
    constexpr BYTE GetB() const { return static_cast<BYTE>(m_argb); }
    constexpr ARGB GetValue() const { return m_argb; }
    constexpr void SetValue(ARGB argb) { m_argb = argb; }

    static constexpr ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
        return (ARGB{a} << 24) | (ARGB{r} << 16) | (ARGB{g} << 8) | ARGB{b};
    }

private:
    ARGB m_argb = 0xFF000000;
};

struct Point {
    INT X = 0;
    INT Y = 0;
    constexpr Point() = default;
    constexpr Point(INT x, INT y) : X(x), Y(y) {}
};

struct PointF {
    REAL X = 0;
    REAL Y = 0;
    constexpr PointF() = default;
    constexpr PointF(REAL x, REAL y) : X(x), Y(y) {}
};

struct Rect {
    INT X = 0;
    INT Y = 0;
    INT Width = 0;
    INT Height = 0;
    constexpr Rect() = default;
    constexpr Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
};

struct RectF {
    REAL X = 0;
    REAL Y = 0;
    REAL Width = 0;
    REAL Height = 0;
    constexpr RectF() = default;
    constexpr RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
    constexpr RectF(const Rect& r)
        : X(static_cast<REAL>(r.X)), Y(static_cast<REAL>(r.Y)), Width(static_cast<REAL>(r.Width)),
          Height(static_cast<REAL>(r.Height)) {}
};

// Objects made before start-up report GdiplusNotInitialized from GetLastStatus.
class GdiplusBase {
public:
    GdiplusBase(const GdiplusBase&) = delete;
    GdiplusBase& operator=(const GdiplusBase&) = delete;
    Status GetLastStatus() const { return m_status; }

protected:
    GdiplusBase();
    ~GdiplusBase() = default;
    Status m_status;
};

// Lines with flat caps; joins as set (miter by default).
class Pen : public GdiplusBase {
public:
    explicit Pen(const Color& color, REAL width = 1.0f) : m_color(color), m_width(width) {}
    Status SetColor(const Color& color);
    Status GetColor(Color* color) const;
    Status SetWidth(REAL width);
    REAL GetWidth() const { return m_width; }
    Status SetLineJoin(LineJoin join);
    LineJoin GetLineJoin() const { return m_join; }

private:
    Color m_color;
    REAL m_width;
    LineJoin m_join = LineJoinMiter;
};

class Brush : public GdiplusBase {
public:
    virtual ~Brush() = default;
    BrushType GetType() const { return m_type; }

protected:
    explicit Brush(BrushType type) : m_type(type) {}

private:
    BrushType m_type;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color) : Brush(BrushTypeSolidColor), m_color(color) {}
    Status GetColor(Color* color) const;
    Status SetColor(const Color& color);

private:
    Color m_color;
};

// From the first colour at the rectangle's start edge (top, left, or the corner the mode
// names) to the second at the opposite one; beyond them the end colours continue.
class LinearGradientBrush : public Brush {
public:
    LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
    LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
    Status GetLinearColors(Color* colors) const;  // two colours
    Status GetRectangle(RectF* rect) const;
    LinearGradientMode GetGradientMode() const { return m_mode; }  // the layer's own addition

private:
    RectF m_rect;
    Color m_colors[2];
    LinearGradientMode m_mode;
};

// A font family by name; "Arial" and the other names of the original platform map to
// installed fonts as GDI fonts do.
class FontFamily : public GdiplusBase {
public:
    explicit FontFamily(const wchar_t* name);
    const std::string& Name() const { return m_name; }  // UTF-8, as given

private:
    std::string m_name;
};

// Default layout only: text starts at the origin, the first line's top on origin.Y.
class StringFormat : public GdiplusBase {};

class GraphicsPath : public GdiplusBase {
public:
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate);
    ~GraphicsPath();

    // The glyph outlines of the text (length -1: up to the terminating NUL); emSize in
    // pixels; the top of the text line at origin.
    Status AddString(const wchar_t* text, INT length, const FontFamily* family, INT style, REAL emSize,
                     const PointF& origin, const StringFormat* format);
    // A line joined to the open figure, if there is one.
    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddLine(const PointF& from, const PointF& to);
    Status AddRectangle(const RectF& rect);
    Status AddRectangle(const Rect& rect);
    Status Reset();
    // Replaces the path with the area the pen covers along it, so that filling it
    // paints what DrawPath with the pen paints. A widened path kept for later draws
    // saves working out the outline each time.
    Status Widen(const Pen* pen);
    // The smallest rectangle holding the path (its control points included).
    Status GetBounds(RectF* bounds) const;

private:
    std::unique_ptr<PathData> m_data;
    friend class Graphics;
};

// A picture with an alpha channel (premultiplied 32 bits a pixel), transparent when
// made; a Graphics made on it draws into it, and DrawImage lays it over a target.
class Bitmap : public GdiplusBase {
public:
    Bitmap(INT width, INT height);
    ~Bitmap();
    UINT32 GetWidth() const;
    UINT32 GetHeight() const;

private:
    std::unique_ptr<BitmapData> m_data;
    friend class Graphics;
};

// Draws through a DC, or into a bitmap; either must outlive it.
class Graphics : public GdiplusBase {
public:
    explicit Graphics(HDC hdc);
    explicit Graphics(Bitmap* image);
    ~Graphics();  // reports the DC's window surface drawn
    static Graphics* FromHDC(HDC hdc);

    Status SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode() const;
    // The clip is fixed in device pixels when set; later transforms do not move it.
    Status SetClip(const Rect& rect);
    Status SetClip(const RectF& rect);
    Status ResetClip();
    Status TranslateTransform(REAL dx, REAL dy);
    Status ResetTransform();

    Status Clear(const Color& color);
    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, const PointF& from, const PointF& to);
    Status DrawLines(const Pen* pen, const PointF* points, INT count);
    Status DrawLines(const Pen* pen, const Point* points, INT count);
    Status DrawRectangle(const Pen* pen, const RectF& rect);
    Status DrawRectangle(const Pen* pen, const Rect& rect);
    Status FillRectangle(const Brush* brush, const RectF& rect);
    Status FillRectangle(const Brush* brush, const Rect& rect);
    Status DrawEllipse(const Pen* pen, const RectF& rect);
    Status DrawEllipse(const Pen* pen, const Rect& rect);
    Status FillEllipse(const Brush* brush, const RectF& rect);
    Status FillEllipse(const Brush* brush, const Rect& rect);
    Status DrawPath(const Pen* pen, const GraphicsPath* path);
    Status FillPath(const Brush* brush, const GraphicsPath* path);
    // The image's top-left pixel on (x, y), blended over what is there.
    Status DrawImage(Bitmap* image, INT x, INT y);

private:
    std::unique_ptr<GraphicsState> m_state;
};

}  // namespace Gdiplus
