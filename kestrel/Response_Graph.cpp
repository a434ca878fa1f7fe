/*
 * Draws a channel's frequency response and lets the user grab its band handles. OnSize samples one
 * frequency per plot column and builds the response grid. Recompute evaluates the combined curve,
 * the optional total and each band's own curve at those columns, and SetChain stores a new chain
 * and triggers it. Draw copies a cached grid-and-label bitmap, which is rebuilt only after a
 * resize or a view switch, then draws faint band curves with GDI and then the smooth curves and
 * handles with GDI+. Mouse input finds a handle through BandAt and only reports to the listener.
 */
#include "Response_Graph.h"

#include "DataConver.h"
#include "Graph_Paint.h"
#include "platform/WindowDC.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

constexpr COLORREF kFrame = RGB(28, 31, 36);
constexpr COLORREF kPlot = RGB(14, 16, 19);
constexpr COLORREF kMinorLine = RGB(36, 40, 46);
constexpr COLORREF kMajorLine = RGB(62, 68, 76);
constexpr COLORREF kZeroLine = RGB(110, 118, 128);
constexpr COLORREF kLabel = RGB(170, 176, 184);
constexpr double kLowestDb = -100.0;  // an exact zero (a crosspoint off) is drawn at the bottom
// The weight, out of 255, that Faint gives a band colour over the plot background: 90 is about 35
// percent.
constexpr BYTE kBandAlpha = 90;
// The dynamic EQ's curves and handles: the colour of the dynamics' thresholds.
constexpr Gdiplus::Color kDynamicColor(255, 230, 140, 30);
// A bypassed band's curve: dashes and gaps, in pixel columns.
constexpr int kDash = 6;
constexpr int kGap = 4;

// Minor vertical lines at 1 to 9 per decade; DrawBackground redraws the labelled ones over them in
// the major colour.
constexpr double kMinorFreqs[] = {20,   30,   40,   50,   60,   70,   80,   90,   100,   200,   300,   400,   500,
                                  600,  700,  800,  900,  1000, 2000, 3000, 4000, 5000, 6000, 7000,  8000,  9000,
                                  10000, 20000};
struct Labelled {
    double value;
    const char* text;
};
constexpr Labelled kFreqLabels[] = {{20, "20"},     {50, "50"},   {100, "100"}, {200, "200"},  {500, "500"},
                                    {1000, "1k"},   {2000, "2k"}, {5000, "5k"}, {10000, "10k"}, {20000, "20k"}};
constexpr Labelled kDbLabels[] = {{20, "+20"}, {10, "+10"}, {0, "0"}, {-10, "-10"}, {-20, "-20"}};
constexpr Labelled kPhaseLabels[] = {{180, "180"}, {90, "90"}, {0, "0"}, {-90, "-90"}, {-180, "-180"}};
// With the level view's ±20 dB range this gives nine lines: multiples of 10 are major and 0 is the
// zero line.
constexpr int kDbStep = 5;
// Likewise nine lines over ±180 degrees, with multiples of 90 major.
constexpr int kPhaseStep = 45;

constexpr double kFlatDb = 0.05;      // a band's curve closer to 0 dB than this is not drawn
constexpr double kFlatDegrees = 0.05;

// The colour c laid over the plot's background at the band curves' alpha.
COLORREF Faint(Gdiplus::Color c) {
    // Weights sum to 255, so the result stays in a byte; e.g. the dynamic red 230 over the plot's
    // 14 gives (230·90 + 14·165) / 255 = 90.
    const auto mix = [](int over, int under) { return static_cast<BYTE>((over * kBandAlpha + under * (255 - kBandAlpha)) / 255); };
    return RGB(mix(c.GetR(), GetRValue(kPlot)), mix(c.GetG(), GetGValue(kPlot)), mix(c.GetB(), GetBValue(kPlot)));
}


}  // namespace

// The graph keeps only the listener pointer and calls it on every drag, wheel and double-click
// over a handle; CreatePointFont takes tenths of a point, so 80 is 8 pt.
BOOL CResponse_Graph::CreateGraph(CWnd* parent, const CRect& rect, UINT id, Listener* listener) {
    m_pListener = listener;
    m_labelFont.CreatePointFont(80, "Arial");
    return Create("KestrelResponseGraph", "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

// E.g. a 400×200 client gives the plot (38,8)–(390,180).
CRect CResponse_Graph::PlotRect(const CRect& client) {
    return CRect(client.left + kLeftMargin, client.top + kTopMargin, client.right - kRightMargin,
                 client.bottom - kBottomMargin);
}

void CResponse_Graph::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    m_rcClient = CRect(0, 0, cx, cy);
    m_rcPlot = PlotRect(m_rcClient);
    const int w = std::max(1, m_rcPlot.Width());
    // w+1 samples put one on both the left and right edges; the width floor of 1 still yields two
    // samples for an empty plot.
    m_freqs.resize(static_cast<std::size_t>(w) + 1);
    for (int i = 0; i <= w; ++i) m_freqs[static_cast<std::size_t>(i)] = XToFreqF(i, w);
    // The grid exists only after the first resize; until then Recompute does nothing.
    m_grid.emplace(m_freqs);
    m_bBackgroundValid = false;
    Recompute();
}

void CResponse_Graph::SetChain(const Channel_Chain& chain, Gdiplus::Color color, std::optional<Total_Source> total,
                               std::vector<Peq_Band> dynamicBands, std::string note) {
    m_chain = chain;
    m_color = color;
    m_totalSource = std::move(total);
    m_dynamicBands = std::move(dynamicBands);
    m_strNote = std::move(note);
    // The background is left valid: the grid does not depend on the chain.
    Recompute();
    Invalidate(FALSE);
}

void CResponse_Graph::ShowPhase(bool phase) {
    if (phase == m_bPhase) return;
    m_bPhase = phase;
    // Lines and labels differ per view, so the bitmap is rebuilt; the curves are not recomputed,
    // because they hold complex values and ValueY picks magnitude or phase when drawing.
    m_bBackgroundValid = false;
    Invalidate(FALSE);
}

// The combined curve and each band's own at every pixel column.
void CResponse_Graph::Recompute() {
    if (!m_grid) return;
    const std::size_t n = m_freqs.size();
    // Every column starts at 1 (flat). A failed evaluation empties the curve, and DrawCurve draws
    // nothing for fewer than two points.
    m_combined.assign(n, 1.0);
    if (!Channel_Response(m_chain, *m_grid, m_combined)) m_combined.clear();
    m_total.clear();
    if (m_totalSource) {
        m_total.assign(n, 1.0);
        // An empty m_total is how Draw knows to skip the total curve.
        if (!Total_Response(m_totalSource->Input, m_totalSource->Point, m_chain, *m_grid, m_total)) m_total.clear();
    }
    // Each band's curve is its single section alone. A band that Design_Band cannot design stays
    // flat everywhere, and DrawBand skips it.
    const auto curves = [&](const std::vector<Peq_Band>& bands, std::vector<Response>& out) {
        out.resize(bands.size());
        for (std::size_t b = 0; b < bands.size(); ++b) {
            const Peq_Band& band = bands[b];
            out[b].assign(n, 1.0);
            const std::optional<Biquad> section = Design_Band(band.Type, band.Freq, band.Gain, band.Q);
            if (section) m_grid->Apply_Sections(std::span(&*section, 1), out[b]);
        }
    };
    curves(m_chain.Bands, m_bands);
    // Dynamic bands are evaluated at their Gain, which is their full action.
    curves(m_dynamicBands, m_dynamicCurves);
}

// The handles from the bottom up: the dynamic EQ's under the EQ's, so where two
// stand together (both at a band's default) the EQ's is seen and grabbed.
std::vector<int> CResponse_Graph::HandleOrder() const {
    std::vector<int> order;
    const int first = static_cast<int>(m_chain.Bands.size());
    // E.g. 10 EQ and 4 dynamic bands give 10..13 then 0..9. DrawHandles paints in this order and
    // BandAt searches it backwards, so the handle drawn last is the one grabbed.
    for (int b = first; b < HandleCount(); ++b) order.push_back(b);
    for (int b = 0; b < first; ++b) order.push_back(b);
    return order;
}

const Peq_Band& CResponse_Graph::HandleBand(int band) const {
    const auto b = static_cast<std::size_t>(band);
    // Indices past the EQ bands select the dynamic band at the offset; at() throws for any index
    // beyond both.
    return IsDynamic(band) ? m_dynamicBands.at(b - m_chain.Bands.size()) : m_chain.Bands.at(b);
}

CPoint CResponse_Graph::HandlePoint(int band) const {
    const Peq_Band& b = HandleBand(band);
    // Handles are placed on the level scale whatever the view; they are shown and hit-tested only
    // in the level view.
    return CPoint(m_rcPlot.left + static_cast<int>(std::lround(FreqToXF(b.Freq, m_rcPlot.Width()))),
                  m_rcPlot.top + static_cast<int>(std::lround(DbToY40F(b.Gain, m_rcPlot.Height()))));
}

float CResponse_Graph::ValueY(std::complex<double> h) const {
    const int height = m_rcPlot.Height();
    const float offset = m_bPhase ? PhaseToYF(Phase_Deg(h), height)
                                  : DbToY40F(std::max(Magnitude_Db(h), kLowestDb), height);
    return static_cast<float>(m_rcPlot.top) + offset;
}

void CResponse_Graph::Redraw() {
    // Paints straight to the window outside WM_PAINT, so a drag shows at once.
    CClientDC dc(this);
    Draw(dc);
}

void CResponse_Graph::OnPaint() {
    CPaintDC dc(this);
    Draw(dc);
}

// Draw's bitmap copy covers the whole client, so erasing first would only add a second paint.
BOOL CResponse_Graph::OnEraseBkgnd(CDC*) { return TRUE; }

void CResponse_Graph::Draw(CDC& dc) {
    if (!m_bBackgroundValid) DrawBackground();
    dc.BitBlt(0, 0, m_rcClient.Width(), m_rcClient.Height(), &m_backgroundDC, 0, 0, SRCCOPY);
    // A bypassed EQ band's curve is dashed. m_bands matches m_chain.Bands in size after Recompute.
    for (std::size_t b = 0; b < m_bands.size(); ++b) DrawBand(dc, m_bands[b], m_chain.Bands[b].Bypass, Faint(m_color));
    for (std::size_t b = 0; b < m_dynamicCurves.size(); ++b) {
        // Dynamic curves are always dashed; bypassed dynamic bands are not drawn at all.
        if (!m_dynamicBands[b].Bypass) DrawBand(dc, m_dynamicCurves[b], true, Faint(kDynamicColor));
    }
    {
        Gdiplus::Graphics g(dc.GetSafeHdc());
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        // The +1 admits the last column, which sits at m_rcPlot.right, and the bottom edge. Curves
        // beyond the plot are cut rather than drawn over the labels.
        g.SetClip(Gdiplus::Rect(m_rcPlot.left, m_rcPlot.top, m_rcPlot.Width() + 1, m_rcPlot.Height() + 1));
        if (!m_total.empty()) DrawCurve(g, m_total, Gdiplus::Pen(m_totalSource->Color, 2.0f));
        DrawCurve(g, m_combined, Gdiplus::Pen(m_color, 2.0f));
        if (!m_bPhase) DrawHandles(g);
    }
    if (!m_bPhase) DrawHandleNumbers(dc);
    DrawNote(dc);
}

// Each EQ band's number above its handle (below it when the handle is at the top);
// the dynamic EQ's, with a D before it, the other way round, so that the two stay
// apart where their handles meet.
void CResponse_Graph::DrawHandleNumbers(CDC& dc) {
    CFont* old = dc.SelectObject(&m_labelFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kLabel);
    const int dynamicFirst = static_cast<int>(m_chain.Bands.size());
    for (int b = 0; b < HandleCount(); ++b) {
        const CPoint p = HandlePoint(b);
        // Labels are 13 px tall. For a handle at y = 20 in a plot whose top is 8, above = 20 − 7 −
        // 14 = −1, so an EQ label falls below at 28.
        const int above = p.y - kHandleRadius - 14;
        const int below = p.y + kHandleRadius + 1;
        // EQ labels go above when they fit; dynamic labels go below unless they would cross the
        // bottom edge.
        const bool up = IsDynamic(b) ? below + 13 > m_rcPlot.bottom : above >= m_rcPlot.top;
        const int top = up ? above : below;
        // Dynamic numbers restart at 1: with 10 EQ bands, handle 10 reads "D1".
        const std::string text = IsDynamic(b) ? "D" + std::to_string(b - dynamicFirst + 1) : std::to_string(b + 1);
        dc.DrawText(text, CRect(p.x - 12, top, p.x + 12, top + 13), DT_CENTER | DT_TOP | DT_SINGLELINE);
    }
    dc.SelectObject(old);
}

void CResponse_Graph::DrawNote(CDC& dc) {
    if (m_strNote.empty()) return;
    CFont* old = dc.SelectObject(&m_labelFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kLabel);
    // A 14-px strip along the plot's top, right-aligned.
    dc.DrawText(m_strNote, CRect(m_rcPlot.left + 6, m_rcPlot.top + 3, m_rcPlot.right - 6, m_rcPlot.top + 17),
                DT_RIGHT | DT_TOP | DT_SINGLELINE);
    dc.SelectObject(old);
}

void CResponse_Graph::DrawCurve(Gdiplus::Graphics& g, const Response& values, const Gdiplus::Pen& pen) const {
    std::vector<Gdiplus::PointF> points;
    points.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        points.emplace_back(static_cast<float>(m_rcPlot.left) + static_cast<float>(i), ValueY(values[i]));
    }
    // Fewer than two points, as with an empty curve, draw nothing.
    if (points.size() > 1) g.DrawLines(&pen, points.data(), static_cast<int>(points.size()));
}

// A band's own curve, thin and faint, only where it leaves the flat line: ten of them
// drawn smooth would cost a drag several milliseconds a move.
void CResponse_Graph::DrawBand(CDC& dc, const Response& values, bool dashed, COLORREF color) const {
    const auto flat = [this](std::complex<double> h) {
        return m_bPhase ? std::abs(Phase_Deg(h)) < kFlatDegrees : std::abs(Magnitude_Db(h)) < kFlatDb;
    };
    const auto first = std::ranges::find_if_not(values, flat);
    if (first == values.end()) return;
    const auto last = std::find_if_not(values.rbegin(), values.rend(), flat).base();
    // The run of non-flat columns is widened by one on each side so the curve meets the flat line.
    // E.g. non-flat columns 5..8 give from = 4, to = 10, clamped to the size.
    const auto from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(first - values.begin() - 1, 0));
    const auto to = std::min(static_cast<std::size_t>(last - values.begin()) + 1, values.size());
    std::vector<CPoint> points;
    points.reserve(to - from);
    const auto top = static_cast<float>(m_rcPlot.top);
    const auto bottom = static_cast<float>(m_rcPlot.bottom);
    for (std::size_t i = from; i < to; ++i) {
        points.emplace_back(m_rcPlot.left + static_cast<int>(i),
                            static_cast<int>(std::lround(std::clamp(ValueY(values[i]), top, bottom))));
    }
    CPen pen(PS_SOLID, 1, color);
    CPen* old = dc.SelectObject(&pen);
    // Dashed: 7 points (6 segments) every 10 columns, leaving a 4-column gap. Solid: a single
    // polyline of all points.
    const std::size_t step = dashed ? kDash + kGap : points.size();
    const std::size_t length = dashed ? kDash + 1 : points.size();
    // Every piece needs at least two points; the last is shortened by the min.
    for (std::size_t start = 0; start + 1 < points.size(); start += step) {
        dc.Polyline(points.data() + start, static_cast<int>(std::min(length, points.size() - start)));
    }
    dc.SelectObject(old);
}

// A ring per EQ band and a square per dynamic EQ band, filled while the band is on.
void CResponse_Graph::DrawHandles(Gdiplus::Graphics& g) const {
    const Gdiplus::SolidBrush fill(m_color);
    const Gdiplus::SolidBrush dynamicFill(kDynamicColor);
    // The plot background's colour, so a bypassed handle reads as a hollow ring.
    const Gdiplus::SolidBrush dark(Gdiplus::Color(255, 14, 16, 19));
    const Gdiplus::Pen ring(Gdiplus::Color(255, 235, 235, 235), 1.5f);
    const float r = kHandleRadius;
    for (int b : HandleOrder()) {
        const CPoint p = HandlePoint(b);
        const Gdiplus::RectF box(static_cast<float>(p.x) - r, static_cast<float>(p.y) - r, 2 * r, 2 * r);
        const bool dynamic = IsDynamic(b);
        // Bypass is checked first, so a bypassed handle is dark whatever its kind.
        const Gdiplus::SolidBrush* brush = HandleBand(b).Bypass ? &dark : dynamic ? &dynamicFill : &fill;
        if (dynamic) {
            g.FillRectangle(brush, box);
            g.DrawRectangle(&ring, box);
        } else {
            g.FillEllipse(brush, box);
            g.DrawEllipse(&ring, box);
        }
    }
}

void CResponse_Graph::DrawBackground() {
    CClientDC screen(this);
    // The memory DC is made once; the bitmap is remade every time because the client size may have
    // changed.
    if (!m_backgroundDC.GetSafeHdc()) m_backgroundDC.CreateCompatibleDC(&screen);
    m_background.DeleteObject();
    m_background.CreateCompatibleBitmap(&screen, std::max(1, m_rcClient.Width()), std::max(1, m_rcClient.Height()));
    m_backgroundDC.SelectObject(&m_background);
    CDC& dc = m_backgroundDC;
    dc.FillSolidRect(m_rcClient, kFrame);
    dc.FillSolidRect(m_rcPlot, kPlot);
    const int w = m_rcPlot.Width();
    const int h = m_rcPlot.Height();
    for (double f : kMinorFreqs) {
        const int x = m_rcPlot.left + static_cast<int>(FreqToXF(f, w));
        Solid_Line(dc, kMinorLine, x, m_rcPlot.top, x, m_rcPlot.bottom);
    }
    const int step = m_bPhase ? kPhaseStep : kDbStep;
    const int top = m_bPhase ? 180 : 20;
    // Level view: 20, 15, …, −20. Phase view: 180, 135, …, −180.
    for (int v = top; v >= -top; v -= step) {
        const int y = m_rcPlot.top + static_cast<int>(m_bPhase ? PhaseToYF(v, h) : DbToY40F(v, h));
        Solid_Line(dc, v == 0 ? kZeroLine : (v % (2 * step) == 0 ? kMajorLine : kMinorLine), m_rcPlot.left, y,
             m_rcPlot.right, y);
    }
    CFont* old = dc.SelectObject(&m_labelFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kLabel);
    for (const Labelled& l : kFreqLabels) {
        const int x = m_rcPlot.left + static_cast<int>(FreqToXF(l.value, w));
        // Labelled frequencies get a major line over their minor one.
        Solid_Line(dc, kMajorLine, x, m_rcPlot.top, x, m_rcPlot.bottom);
        dc.DrawText(l.text, CRect(x - 20, m_rcPlot.bottom + 3, x + 20, m_rcClient.bottom), DT_CENTER | DT_TOP | DT_SINGLELINE);
    }
    for (const Labelled& l : m_bPhase ? std::span(kPhaseLabels) : std::span(kDbLabels)) {
        const int y = m_rcPlot.top + static_cast<int>(m_bPhase ? PhaseToYF(l.value, h) : DbToY40F(l.value, h));
        // Right-aligned into the left margin, on a 16-px box centred on the line.
        dc.DrawText(l.text, CRect(0, y - 8, m_rcPlot.left - 4, y + 8), DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    dc.SelectObject(old);
    m_bBackgroundValid = true;
}

// ---- Input ----

int CResponse_Graph::BandAt(CPoint point) const {
    // The reach is a 9-px radius, compared squared to avoid a square root.
    constexpr int kReach = kHandleRadius + 2;
    const std::vector<int> order = HandleOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const int b = *it;
        const CPoint p = HandlePoint(b);
        const int dx = point.x - p.x;
        const int dy = point.y - p.y;
        if (dx * dx + dy * dy <= kReach * kReach) return b;
    }
    return -1;
}

void CResponse_Graph::OnLButtonDown(UINT, CPoint point) {
    // Handles are neither drawn nor grabbable in the phase view.
    if (m_bPhase) return;
    m_nDragBand = BandAt(point);
    if (m_nDragBand < 0) return;
    const Peq_Band& band = HandleBand(m_nDragBand);
    // The handle keeps where it was grabbed, so the first move does not jump.
    m_grabX = FreqToXF(band.Freq, m_rcPlot.Width()) - static_cast<float>(point.x - m_rcPlot.left);
    // E.g. a handle centred at plot x 100 clicked at 97 gives m_grabX = 3, so later moves keep the
    // centre 3 px right of the pointer.
    m_grabY = DbToY40F(band.Gain, m_rcPlot.Height()) - static_cast<float>(point.y - m_rcPlot.top);
    // A click without a move sends nothing on release.
    m_bMoved = false;
    // Capture keeps moves and the release coming when the pointer leaves the window.
    SetCapture();
}

void CResponse_Graph::OnMouseMove(UINT, CPoint point) {
    if (m_nDragBand < 0) return;
    m_bMoved = true;
    // Each move reports with done = false.
    DragTo(point, false);
}

void CResponse_Graph::OnLButtonUp(UINT, CPoint point) {
    if (m_nDragBand < 0) return;
    if (m_bMoved) DragTo(point, true);
    // Cleared before ReleaseCapture, whose capture-changed notice would otherwise report the drag
    // a second time.
    m_nDragBand = -1;
    ReleaseCapture();
}

// Losing the mouse mid-drag commits where the handle stands.
void CResponse_Graph::OnCaptureChanged(CWnd*) {
    if (m_nDragBand < 0) return;
    const int band = m_nDragBand;
    m_nDragBand = -1;
    // Reports the band's stored position, as last set through SetChain, not the pointer's.
    if (!m_bMoved) return;
    const Peq_Band& b = HandleBand(band);
    m_pListener->OnBandDrag(band, b.Freq, b.Gain, true);
}

void CResponse_Graph::DragTo(CPoint point, bool done) {
    const double x = static_cast<float>(point.x - m_rcPlot.left) + m_grabX;
    const double y = static_cast<float>(point.y - m_rcPlot.top) + m_grabY;
    // The pointer plus the grab offset, converted back to frequency and dB; it is not limited to
    // the plot here.
    m_pListener->OnBandDrag(m_nDragBand, XToFreqF(x, m_rcPlot.Width()), YToDb40F(y, m_rcPlot.Height()), done);
}

void CResponse_Graph::OnLButtonDblClk(UINT, CPoint point) {
    const int band = m_bPhase ? -1 : BandAt(point);
    if (band >= 0) m_pListener->OnBandBypass(band);
}

// The wheel's point comes in screen coordinates.
BOOL CResponse_Graph::OnMouseWheel(UINT, short delta, CPoint point) {
    ScreenToClient(&point);
    const int band = m_bPhase ? -1 : BandAt(point);
    if (band < 0) return FALSE;
    // Deltas add up until they make whole notches, e.g. three of 40 make one. −200 gives −1 notch
    // and keeps −80, since integer division truncates.
    m_nWheelDelta += delta;
    const int notches = m_nWheelDelta / WHEEL_DELTA;
    m_nWheelDelta -= notches * WHEEL_DELTA;
    if (notches != 0) m_pListener->OnBandWheel(band, notches);
    return TRUE;
}
