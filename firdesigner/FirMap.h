// The response chart of the designer: magnitude over a logarithmic frequency axis,
// with grid, labels, the curve and the filter type written large across the plot.
#pragma once

#include "platform/Controls.h"
#include "platform/GdiPlus.h"

#include <array>
#include <map>
#include <memory>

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
    // The caption of a filter type, drawn once into translucent layers laid over the
    // plot in turn: the halo's seven outlines, then the glyphs. Each layer blends as
    // its outline drawn on the plot would; only the type changes the caption.
    static constexpr int kHaloWidths = 7;
    struct CaptionLayers {
        int left = 0;
        int top = 0;
        std::array<std::unique_ptr<Gdiplus::Bitmap>, kHaloWidths + 1> layers;
    };

    void DrawFrame();
    void CopyFace(CDC* pDC);
    void DrawFace(CDC* pDC);
    void DrawGrid(CDC* pDC);
    void DrawCurve(CDC* pDC);
    void DrawTypeText(Gdiplus::Graphics* graphics);
    const CaptionLayers& Caption(int filterType);

    static constexpr int kGridCount = 30;
    int m_nGridX[kGridCount] = {};
    CRect m_rcClient;
    CRect m_rcPlot;
    int m_nPlotHeight = 0;
    int m_nPlotWidth = 0;
    std::map<int, CaptionLayers> m_mapCaptions;
    CBitmap m_bmpFace;  // the plot without the curve; none until the next redraw
};
