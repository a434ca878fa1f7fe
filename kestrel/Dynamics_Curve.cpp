/*
 * Draws a dynamics module's transfer curve in a child window. Every level maps to a pixel of a
 * plot box inset by kMargin, with levels clamped to the scale. OnPaint draws, in order, a grid
 * line every 10 dB, the unity diagonal, the threshold line and the labels, then one OutputLevel
 * sample per pixel column as an antialiased GDI+ polyline. CreateCurve fixes the kind before the
 * window exists, and SetCurve stores the parameters and schedules a repaint.
 */
#include "Dynamics_Curve.h"

#include "platform/GdiPlus.h"
#include "Graph_Paint.h"
#include "platform/WindowDC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr COLORREF kBackground = RGB(14, 16, 19);
constexpr COLORREF kGridLine = RGB(40, 44, 50);
constexpr COLORREF kUnity = RGB(80, 86, 94);
constexpr COLORREF kThreshold = RGB(230, 140, 30);
constexpr COLORREF kText = RGB(190, 196, 204);
const Gdiplus::Color kCurve(255, 80, 200, 255);
const Gdiplus::Color kCurveOff(255, 110, 110, 110);
constexpr int kGridStep = 10;  // dB

CRect Plot(const CRect& client) {
    CRect r = client;
    r.DeflateRect(CDynamics_Curve::kMargin, CDynamics_Curve::kMargin);
    return r;
}

// Clamps to the scale, then maps it to 0..1; for example, -35 dB gives 55/110 = 0.5, and the
// gate's kLowDb lands on 0.
double Fraction(double db) {
    return (std::clamp(db, CDynamics_Curve::kLowDb, CDynamics_Curve::kHighDb) - CDynamics_Curve::kLowDb) /
           (CDynamics_Curve::kHighDb - CDynamics_Curve::kLowDb);
}


}  // namespace

BOOL CDynamics_Curve::CreateCurve(CWnd* parent, const CRect& rect, UINT id, Kind kind) {
    m_kind = kind;
    return Create("KestrelDynamicsCurve", "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CDynamics_Curve::SetCurve(double thresholdDb, double ratio, double makeupDb, bool bypass) {
    m_dThreshold = thresholdDb;
    // A ratio below 1 becomes 1, so the division by it can never expand the signal or divide by
    // zero.
    m_dRatio = std::max(ratio, 1.0);
    m_dMakeup = makeupDb;
    m_bBypass = bypass;
    // FALSE requests no erase, since OnPaint fills the whole client itself.
    Invalidate(FALSE);
}

double CDynamics_Curve::OutputLevel(double inputDb) const {
    switch (m_kind) {
    case Kind::Gate: return inputDb < m_dThreshold ? kLowDb : inputDb;
    case Kind::Limiter: return std::min(inputDb, m_dThreshold);
    case Kind::Compressor: break;
    }
    // With a threshold of -20, a ratio of 4 and make-up of 3, an input of 0 dB is 20 above, giving
    // -20 + 5 + 3 = -12 dB; below the threshold, only the make-up is added.
    const double above = inputDb - m_dThreshold;
    return (above > 0 ? m_dThreshold + above / m_dRatio : inputDb) + m_dMakeup;
}

int CDynamics_Curve::LevelToX(double db, const CRect& client) {
    const CRect p = Plot(client);
    // Scaling by Width - 1 puts +20 dB on the last column inside the plot; with a width of 100,
    // -35 dB gives 49.5, which rounds to left + 50.
    return p.left + static_cast<int>(std::lround(Fraction(db) * (p.Width() - 1)));
}

int CDynamics_Curve::LevelToY(double db, const CRect& client) {
    const CRect p = Plot(client);
    // Up is negative in window coordinates, so the bottom row (bottom - 1) holds kLowDb.
    return p.bottom - 1 - static_cast<int>(std::lround(Fraction(db) * (p.Height() - 1)));
}

// Skipping the erase avoids flicker, and OnPaint covers every pixel anyway.
BOOL CDynamics_Curve::OnEraseBkgnd(CDC*) { return TRUE; }

void CDynamics_Curve::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const CRect plot = Plot(client);
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    dc.FillSolidRect(plot, kBackground);
    // From -90 to +20 in 10 dB steps gives 12 lines each way.
    for (int db = static_cast<int>(kLowDb); db <= static_cast<int>(kHighDb); db += kGridStep) {
        Solid_Line(dc, kGridLine, LevelToX(db, client), plot.top, LevelToX(db, client), plot.bottom);
        Solid_Line(dc, kGridLine, plot.left, LevelToY(db, client), plot.right, LevelToY(db, client));
    }
    Solid_Line(dc, kUnity, LevelToX(kLowDb, client), LevelToY(kLowDb, client), LevelToX(kHighDb, client),
         LevelToY(kHighDb, client));
    const int tx = LevelToX(m_dThreshold, client);
    Solid_Line(dc, kThreshold, tx, plot.top, tx, plot.bottom);

    CFont font;
    font.CreatePointFont(80, "Arial");
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kText);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dB", m_dThreshold);
    dc.TextOut(plot.left + 4, plot.top + 2, text);
    if (m_kind == Kind::Compressor) {
        std::snprintf(text, sizeof text, "%.1f:1", m_dRatio);
        dc.TextOut(plot.left + 4, plot.top + 16, text);
    }
    // The old font goes back before the local CFont is destroyed.
    dc.SelectObject(old);

    // One point per pixel column, so the gate's step and the knee stand where they are.
    std::vector<Gdiplus::PointF> points;
    for (int x = plot.left; x < plot.right; ++x) {
        // This inverts LevelToX for the column, and max(1, …) keeps a one-pixel-wide plot from
        // dividing by zero.
        const double in = kLowDb + (kHighDb - kLowDb) * (x - plot.left) / std::max(1, plot.Width() - 1);
        points.emplace_back(static_cast<float>(x), static_cast<float>(LevelToY(OutputLevel(in), client)));
    }
    Gdiplus::Graphics g(dc.GetSafeHdc());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // The clip keeps the 2-pixel antialiased pen out of the margin.
    g.SetClip(Gdiplus::Rect(plot.left, plot.top, plot.Width(), plot.Height()));
    const Gdiplus::Pen pen(m_bBypass ? kCurveOff : kCurve, 2.0f);
    g.DrawLines(&pen, points.data(), static_cast<int>(points.size()));
}
