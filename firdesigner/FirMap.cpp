#include "FirMap.h"

#include "DataConver.h"
#include "FirEngine.h"
#include "QuillonDlg.h"
#include "memdc.h"
#include "platform/WindowDC.h"

#include <cmath>

Gdiplus::PointF CurvePoints[kCurvePointCount];

namespace {

constexpr int kLeftMargin = 35;
constexpr int kTopMargin = 10;
constexpr int kRightMargin = 10;
constexpr int kBottomMargin = 20;

// 10, 20, ..., 90, 100, ..., 900, 1000, ..., 9000, 10000, 20000, 30000 Hz.
constexpr double kGridFrequencies[] = {10,   20,   30,   40,   50,   60,   70,    80,    90,   100,
                                       200,  300,  400,  500,  600,  700,  800,   900,   1000, 2000,
                                       3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000, 30000};

struct Label {
    const char* text;
    double freq;  // 0: the fixed x of the first label
    int shift;
};

constexpr Label kFrequencyLabels[] = {
    {"10", 0, 30},        {"20", 20, -8},       {"50", 50, -8},       {"100", 100, -10},
    {"200", 200, -10},    {"500", 500, -10},    {"1K", 1000, -8},     {"2K", 2000, -8},
    {"5K", 5000, -8},     {"10K", 10000, -10},  {"20K", 20000, -15},  {"30K", 30000, -15},
};

const wchar_t* CaptionOf(int filterType) {
    switch (filterType) {
    case LowPass: return L"低通";
    case HighPass: return L"高通";
    case BandPass: return L"带通";
    case PassThrough: return L"直通";
    default: return L"NULL";
    }
}

constexpr Gdiplus::ARGB kHaloColour = Gdiplus::Color::MakeARGB(32, 94, 104, 116);
constexpr Gdiplus::ARGB kCaptionColour = Gdiplus::Color::MakeARGB(255, 155, 155, 155);

// Whether the curve turns by less than a right angle at b, coming from a and going on to c.
bool TurnsGently(Gdiplus::PointF a, Gdiplus::PointF b, Gdiplus::PointF c) {
    return (b.X - a.X) * (c.X - b.X) + (b.Y - a.Y) * (c.Y - b.Y) > 0;
}

// How far outside the plot a segment of the curve still counts as near it: beyond
// that the 2-pixel pen and its smoothing cannot reach the plot.
constexpr float kCurveBand = 3.0f;

}  // namespace

void CFirMap::InitChart() {
    m_mapCaptions.clear();  // placed by the plot's size
    m_bmpFace.DeleteObject();
    GetClientRect(&m_rcClient);
    m_rcPlot = m_rcClient;
    m_rcPlot.DeflateRect(kLeftMargin, kTopMargin, kRightMargin, kBottomMargin);
    m_nPlotHeight = m_rcPlot.Height();
    m_nPlotWidth = m_rcPlot.Width();
    for (int i = 0; i < kGridCount; ++i) m_nGridX[i] = kLeftMargin + FreqToX(kGridFrequencies[i], m_nPlotWidth);
    for (int i = 0; i < kCurvePointCount; ++i) {
        CurvePoints[i].X = FreqToXF(FrequencyGrid[i], m_nPlotWidth) + static_cast<float>(kLeftMargin);
    }
}

void CFirMap::OnPaint() {
    CPaintDC dc(this);
    m_bmpFace.DeleteObject();
    DrawFrame();
    DrawPlot();
}

void CFirMap::DrawFrame() {
    CDC* pDC = GetDC();
    CMemDC mem(pDC, &m_rcClient);
    CBrush brush;
    brush.CreateSolidBrush(RGB(0, 0, 0));
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(100, 100, 100));
    CPen* oldPen = mem.SelectObject(&pen);
    CBrush* oldBrush = mem.SelectObject(&brush);
    mem.Rectangle(m_rcClient);

    mem.SetBkColor(RGB(0, 0, 0));
    mem.SetTextColor(RGB(100, 100, 100));
    mem.SetBkMode(OPAQUE);
    const int q = m_nPlotHeight / 14;
    const struct {
        const char* text;
        int y;
    } levels[] = {{"+20", m_rcClient.top + 5}, {"+0", 2 * q + 3},  {"  -20", 4 * q + 3}, {"-40", 6 * q + 5},
                  {"-60", 8 * q + 5},          {"-80", 10 * q + 5}, {"-100", 12 * q + 5}, {"-120", 14 * q + 5}};
    for (const auto& level : levels) mem.TextOut(6, level.y, level.text);
    for (const Label& label : kFrequencyLabels) {
        const int x = label.freq == 0 ? label.shift : kLeftMargin + FreqToX(label.freq, m_nPlotWidth) + label.shift;
        mem.TextOut(x, m_rcPlot.bottom, label.text);
    }

    mem.SelectObject(oldPen);
    mem.SelectObject(oldBrush);
    pen.DeleteObject();
    brush.DeleteObject();
    mem.Flush();
    ReleaseDC(pDC);
}

// Straight into the window's DC: its backing image reaches the screen only when the
// window paints, so nothing half drawn is ever seen, and there is no plot surface to
// copy over. Clipped to the plot, where that surface ended: the frame's pen, wider than
// a device pixel on a high-density screen, and the -120 dB line, on the row below, stay
// off the labels.
void CFirMap::DrawPlot() {
    CDC* pDC = GetDC();
    pDC->IntersectClipRect(m_rcPlot);
    CopyFace(pDC);
    DrawCurve(pDC);
    ReleaseDC(pDC);
}

// The plot without its curve is the same at every design: it is drawn once, after each
// paint of the window (which may have moved to a screen of another pixel density), and
// copied in at each redraw, which costs less than erasing and ruling the plot anew.
void CFirMap::CopyFace(CDC* pDC) {
    CDC face;
    face.CreateCompatibleDC(pDC);
    const bool made = m_bmpFace.GetSafeHandle() != nullptr;
    if (!made) m_bmpFace.CreateCompatibleBitmap(pDC, m_rcPlot.Width(), m_rcPlot.Height());
    CBitmap* oldBitmap = face.SelectObject(&m_bmpFace);
    face.SetViewportOrg(-m_rcPlot.left, -m_rcPlot.top);
    if (!made) DrawFace(&face);
    pDC->BitBlt(m_rcPlot.left, m_rcPlot.top, m_rcPlot.Width(), m_rcPlot.Height(), &face, m_rcPlot.left, m_rcPlot.top, SRCCOPY);
    face.SelectObject(oldBitmap);
}

void CFirMap::DrawFace(CDC* pDC) {
    CBrush brush;
    brush.CreateSolidBrush(RGB(0, 0, 0));
    CPen framePen;
    framePen.CreatePen(PS_SOLID, 1, RGB(0, 180, 0));
    CPen* oldPen = pDC->SelectObject(&framePen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(m_rcPlot);
    DrawGrid(pDC);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

// One-pixel lines as thin fills: the same pixels as a one-pixel pen, without drawing
// them one by one.
void CFirMap::DrawGrid(CDC* pDC) {
    constexpr COLORREF kGridColour = RGB(21, 100, 21);
    for (int i = 1; i <= 28; ++i) pDC->FillSolidRect(m_nGridX[i], m_rcPlot.top, 1, m_nPlotHeight, kGridColour);
    for (int k = 1; k <= 14; ++k) {
        const int y = m_rcPlot.top + static_cast<int>(m_nPlotHeight / 14.0 * k);
        pDC->FillSolidRect(m_rcPlot.left, y, m_nPlotWidth, 1, kGridColour);
    }
}

// The curve is stroked in runs rather than as one polyline: filling the outline of all
// 420 points, with stop-band notches reaching far below the plot, costs many times what
// its runs cost together. A run ends where the curve turns by less than a right angle,
// so neighbouring runs part at once and the curve looks the same but for the blending
// at those joins. Segments that lie wholly above or below the plot, beyond the pen's
// reach, are left out: a run also ends where the curve leaves for them. Segments that
// cross into the plot are kept whole, so every edge the plot shows is the one a whole
// stroke would have (cut short, its end would round onto a slightly other slope).
void CFirMap::DrawCurve(CDC* pDC) {
    const int oldRop = pDC->SetROP2(R2_COPYPEN);
    {
        Gdiplus::Graphics graphics(pDC->m_hDC);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        graphics.SetClip(Gdiplus::Rect(m_rcPlot.left, m_rcPlot.top, m_rcPlot.Width(), m_rcPlot.Height()));
        const Gdiplus::Pen pen(Gdiplus::Color(255, 0, 255, 0), 2.0f);
        const float top = static_cast<float>(m_rcPlot.top) - kCurveBand;
        const float bottom = static_cast<float>(m_rcPlot.bottom) + kCurveBand;
        const auto away = [&](const Gdiplus::PointF& a, const Gdiplus::PointF& b) {
            return (a.Y < top && b.Y < top) || (a.Y > bottom && b.Y > bottom);
        };
        int first = 0;
        const auto strokeTo = [&](int last) {
            if (last > first) graphics.DrawLines(&pen, CurvePoints + first, last - first + 1);
            first = last;
        };
        for (int i = 1; i < kCurvePointCount; ++i) {
            if (away(CurvePoints[i - 1], CurvePoints[i])) {
                strokeTo(i - 1);
                first = i;
            } else if (i == kCurvePointCount - 1 || TurnsGently(CurvePoints[i - 1], CurvePoints[i], CurvePoints[i + 1])) {
                strokeTo(i);
            }
        }
        DrawTypeText(&graphics);
    }
    pDC->SetROP2(oldRop);
}

const CFirMap::CaptionLayers& CFirMap::Caption(int filterType) {
    if (const auto made = m_mapCaptions.find(filterType); made != m_mapCaptions.end()) return made->second;
    const Gdiplus::FontFamily family(L"Arial");
    const Gdiplus::StringFormat format;
    const Gdiplus::PointF origin(static_cast<float>(m_nPlotWidth / 3), static_cast<float>(m_nPlotHeight / 3));
    std::array<Gdiplus::GraphicsPath, kHaloWidths + 1> outlines;
    for (Gdiplus::GraphicsPath& path : outlines) {
        path.AddString(CaptionOf(filterType), -1, &family, Gdiplus::FontStyleRegular, 48, origin, &format);
    }
    for (int width = 1; width <= kHaloWidths; ++width) {
        Gdiplus::Pen pen(kHaloColour, static_cast<float>(width));
        pen.SetLineJoin(Gdiplus::LineJoinRound);
        outlines[width - 1].Widen(&pen);
    }
    // The widest outline holds the others; a pixel more on each side for the smoothing.
    Gdiplus::RectF bounds;
    outlines[kHaloWidths - 1].GetBounds(&bounds);
    CaptionLayers& caption = m_mapCaptions[filterType];
    caption.left = static_cast<int>(std::floor(bounds.X)) - 1;
    caption.top = static_cast<int>(std::floor(bounds.Y)) - 1;
    const int width = static_cast<int>(std::ceil(bounds.X + bounds.Width)) + 2 - caption.left;
    const int height = static_cast<int>(std::ceil(bounds.Y + bounds.Height)) + 2 - caption.top;
    for (int i = 0; i <= kHaloWidths; ++i) {
        caption.layers[i] = std::make_unique<Gdiplus::Bitmap>(width, height);
        Gdiplus::Graphics layer(caption.layers[i].get());
        layer.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        layer.TranslateTransform(static_cast<float>(-caption.left), static_cast<float>(-caption.top));
        const Gdiplus::SolidBrush brush(i < kHaloWidths ? kHaloColour : kCaptionColour);
        layer.FillPath(&brush, &outlines[i]);
    }
    return caption;
}

void CFirMap::DrawTypeText(Gdiplus::Graphics* graphics) {
    const CaptionLayers& caption = Caption(CurrentFilterType());
    for (const auto& layer : caption.layers) graphics->DrawImage(layer.get(), caption.left, caption.top);
}
