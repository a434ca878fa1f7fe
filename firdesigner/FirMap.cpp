#include "FirMap.h"

#include "DataConver.h"
#include "FirEngine.h"
#include "QuillonDlg.h"
#include "memdc.h"
#include "platform/WindowDC.h"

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

}  // namespace

void CFirMap::InitChart() {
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

void CFirMap::DrawPlot() {
    CDC* pDC = GetDC();
    CMemDC mem(pDC, &m_rcPlot);
    CBrush brush;
    brush.CreateSolidBrush(RGB(0, 0, 0));
    CPen framePen;
    framePen.CreatePen(PS_SOLID, 1, RGB(0, 180, 0));
    CPen gridPen;
    gridPen.CreatePen(PS_SOLID, 1, RGB(21, 100, 21));
    CPen* oldPen = mem.SelectObject(&framePen);
    CBrush* oldBrush = mem.SelectObject(&brush);
    mem.Rectangle(m_rcPlot);

    mem.SelectObject(&gridPen);
    for (int i = 1; i <= 28; ++i) {
        mem.MoveTo(m_nGridX[i], m_rcPlot.top);
        mem.LineTo(m_nGridX[i], m_rcPlot.bottom);
    }
    for (int k = 1; k <= 14; ++k) {
        const int y = m_rcPlot.top + static_cast<int>(m_nPlotHeight / 14.0 * k);
        mem.MoveTo(m_rcPlot.left, y);
        mem.LineTo(m_rcPlot.right, y);
    }
    DrawCurve(&mem);

    mem.SelectObject(oldPen);
    mem.SelectObject(oldBrush);
    framePen.DeleteObject();
    gridPen.DeleteObject();
    brush.DeleteObject();
    mem.Flush();
    ReleaseDC(pDC);
}

void CFirMap::DrawCurve(CDC* pDC) {
    const int oldRop = pDC->SetROP2(R2_COPYPEN);
    {
        Gdiplus::Graphics graphics(pDC->m_hDC);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        graphics.SetClip(Gdiplus::Rect(m_rcPlot.left, m_rcPlot.top, m_rcPlot.Width(), m_rcPlot.Height()));
        graphics.TranslateTransform(0, 0);
        Gdiplus::Pen pen(Gdiplus::Color(255, 0, 255, 0), 2.0f);
        graphics.DrawLines(&pen, CurvePoints, kCurvePointCount);
        DrawTypeText(&graphics);
    }
    pDC->SetROP2(oldRop);
}

void CFirMap::DrawTypeText(Gdiplus::Graphics* graphics) {
    Gdiplus::GraphicsPath path;
    Gdiplus::FontFamily family(L"Arial");
    Gdiplus::StringFormat format;
    const Gdiplus::PointF origin(static_cast<float>(m_nPlotWidth / 3), static_cast<float>(m_nPlotHeight / 3));
    path.AddString(CaptionOf(CurrentFilterType()), -1, &family, Gdiplus::FontStyleRegular, 48, origin, &format);
    // A soft halo: seven translucent outlines of growing width.
    for (int width = 1; width <= 7; ++width) {
        Gdiplus::Pen pen(Gdiplus::Color(32, 94, 104, 116), static_cast<float>(width));
        pen.SetLineJoin(Gdiplus::LineJoinRound);
        graphics->DrawPath(&pen, &path);
    }
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, 155, 155, 155));
    graphics->FillPath(&brush, &path);
}
