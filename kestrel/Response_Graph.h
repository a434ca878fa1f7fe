// CResponse_Graph: the frequency response of a channel over 10 Hz to 30 kHz
// (logarithmic), in level from +20 to -20 dB or, switched, in phase from +180 to
// -180 degrees. The channel's combined curve in its colour, each EQ band's own curve
// faint (dashed when the band is bypassed), a grid with frequency and level labels,
// and a numbered handle per band. Optionally a second curve: the total response from
// an input through the matrix.
//
// On an input, also the dynamic EQ's bands. Such a band is flat while the level stays
// below its threshold, so it is no part of the combined curve (what is heard at rest);
// its curve at full action (its gain) is drawn dashed in the dynamics' colour, with a
// square handle "D1".."D4" after the EQ's handles. A note tells of the feedback
// suppressor, whose notches the processor places while it runs.
//
// The graph edits nothing itself: dragging a handle, the wheel over a handle and a
// double-click on one reach its listener, whose settings change comes back through
// SetChain.
#pragma once

#include "core/Channel_Response.h"
#include "platform/Gdi.h"
#include "platform/Wnd.h"
#include "platform/GdiPlus.h"

#include <optional>
#include <string>
#include <vector>

class CResponse_Graph : public CWnd {
public:
    class Listener {
    public:
        // The band's handle was dragged to freq and gain; done on release.
        virtual void OnBandDrag(int band, double freq, double gainDb, bool done) = 0;
        // Wheel notches over the band's handle: up narrows, down widens.
        virtual void OnBandWheel(int band, int notches) = 0;
        virtual void OnBandBypass(int band) = 0;

    protected:
        ~Listener() = default;
    };

    // Room around the plot for the labels.
    static constexpr int kLeftMargin = 38;
    static constexpr int kRightMargin = 10;
    static constexpr int kTopMargin = 8;
    static constexpr int kBottomMargin = 20;
    static constexpr int kHandleRadius = 7;

    BOOL CreateGraph(CWnd* parent, const CRect& rect, UINT id, Listener* listener);
    // Where the total response comes from: an input's chain and the crosspoint by
    // which the channel (an output) takes it.
    struct Total_Source {
        Channel_Chain Input;
        Matrix_Point Point;
        Gdiplus::Color Color;
    };
    // The channel's chain and colour, the total response to draw beside its own, the
    // dynamic EQ's bands (each band's Gain its full action) and a note.
    void SetChain(const Channel_Chain& chain, Gdiplus::Color color, std::optional<Total_Source> total,
                  std::vector<Peq_Band> dynamicBands = {}, std::string note = {});
    void ShowPhase(bool phase);
    bool IsPhase() const { return m_bPhase; }

    // The plot inside a graph of that client size.
    static CRect PlotRect(const CRect& client);
    // Where the band's handle stands, in client coordinates. Handles are numbered
    // the EQ's bands first, then the dynamic EQ's.
    CPoint HandlePoint(int band) const;
    int HandleCount() const { return static_cast<int>(m_chain.Bands.size() + m_dynamicBands.size()); }
    // Draws everything into the backing image now: what a drag costs per move.
    void Redraw();

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnCaptureChanged(CWnd* wnd) override;

private:
    void Recompute();
    void Draw(CDC& dc);
    void DrawBackground();
    void DrawCurve(Gdiplus::Graphics& g, const Response& values, const Gdiplus::Pen& pen) const;
    void DrawBand(CDC& dc, const Response& values, bool dashed, COLORREF color) const;
    void DrawHandles(Gdiplus::Graphics& g) const;
    void DrawHandleNumbers(CDC& dc);
    void DrawNote(CDC& dc);
    const Peq_Band& HandleBand(int band) const;
    std::vector<int> HandleOrder() const;
    bool IsDynamic(int band) const { return band >= static_cast<int>(m_chain.Bands.size()); }
    float ValueY(std::complex<double> h) const;
    int BandAt(CPoint point) const;
    void DragTo(CPoint point, bool done);

    Listener* m_pListener = nullptr;
    CRect m_rcClient;
    CRect m_rcPlot;
    // One frequency per pixel column of the plot.
    std::vector<double> m_freqs;
    std::optional<CResponse_Grid> m_grid;
    Channel_Chain m_chain;
    Gdiplus::Color m_color;
    Response m_combined;
    std::vector<Response> m_bands;
    std::vector<Peq_Band> m_dynamicBands;
    std::vector<Response> m_dynamicCurves;  // at full action
    std::string m_strNote;
    std::optional<Total_Source> m_totalSource;
    Response m_total;  // empty: none to draw
    bool m_bPhase = false;
    CFont m_labelFont;
    // The grid and its labels, drawn once per size and view.
    CDC m_backgroundDC;
    CBitmap m_background;
    bool m_bBackgroundValid = false;
    int m_nDragBand = -1;
    // The handle's centre less the point that grabbed it, in plot pixels.
    float m_grabX = 0;
    float m_grabY = 0;
    bool m_bMoved = false;
    int m_nWheelDelta = 0;
};
