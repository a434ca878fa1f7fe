// The response chart of the designer: magnitude over a logarithmic frequency axis,
// with grid, labels, the curve and the filter type written large across the plot.
#pragma once

#include "platform/Controls.h"
#include "platform/GdiPlus.h"

class CDC;

constexpr int kCurvePointCount = 420;

// One point per entry of the frequency grid, in grid order: x from InitChart, y from
// the designer's design cycle. Client coordinates of the chart.
extern Gdiplus::PointF CurvePoints[kCurvePointCount];

class CFirMap : public CStatic {
public:
    void InitChart();
    void DrawPlot();
    int PlotHeight() const { return m_nPlotHeight; }
    const CRect& PlotRect() const { return m_rcPlot; }

protected:
    void OnPaint() override;

private:
    void DrawFrame();
    void DrawCurve(CDC* pDC);
    void DrawTypeText(Gdiplus::Graphics* graphics);

    static constexpr int kGridCount = 30;
    int m_nGridX[kGridCount] = {};
    CRect m_rcClient;
    CRect m_rcPlot;
    int m_nPlotHeight = 0;
    int m_nPlotWidth = 0;
};
