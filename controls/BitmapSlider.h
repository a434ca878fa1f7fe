// CBitmapSlider: a horizontal slider drawn from bitmaps. The track bitmap fixes the
// control's size; an optional lit track shows the part left of the knob, and an
// optional lit knob shows while the knob is dragged or the slider has the focus. Moves
// are reported to the parent with posted WM_SLIDER_MOVING (at most every 50 ms while
// the button is held) and WM_SLIDER_MOVED (release after a drag, keys, wheel).
#pragma once

#include "platform/Controls.h"
#include "platform/Gdi.h"

#include <cstdint>

class CNumEdit;

class CBitmapSlider : public CStatic {
public:
    // Marker for the transparent colour: take it from the bitmap's pixel instead.
    static constexpr COLORREF CLR_FROM_PIXEL = 0xFF000000;

    CBitmapSlider() = default;
    ~CBitmapSlider() override = default;  // the bitmaps go with their members

    // Bitmap id 0 unloads the group and answers TRUE; a missing resource answers FALSE
    // and leaves the group unloaded.
    BOOL SetTrackBitmaps(UINT track, UINT lit, BOOL transparent, COLORREF transparentColor, int pixelX,
                         int pixelY);
    BOOL SetKnobBitmaps(UINT knob, UINT lit, BOOL transparent, COLORREF transparentColor, int pixelX,
                        int pixelY);

    void SetRange(int min, int max, BOOL redraw = FALSE);
    void SetRangeMin(int min, BOOL redraw = FALSE);
    void SetRangeMax(int max, BOOL redraw = FALSE);
    void SetPos(int pos);
    int GetPos() const { return m_nPos; }
    int GetReversedPos() const { return m_nMax - m_nPos; }
    void SetReversedPos(int pos);
    int SetPageSize(int page);
    void SetTrackMargins(int left, int top, int right, int bottom);
    void Enable(BOOL enable = TRUE);
    BOOL IsEnabled() const { return m_bEnabled; }
    void SetBuddy(CNumEdit* buddy) { m_pBuddy = buddy; }

    // Limits of dragging by mode: 0 none; 1 low and high; 2 high only; 3 low only.
    void SetDragLimitMode(int mode) { m_nLimitMode = mode; }
    void SetDragLimits(int low, int high);
    void SetDragLimitLow(int low) { m_nLimitLow = low; }
    void SetDragLimitHigh(int high) { m_nLimitHigh = high; }

    // Logarithmic scale of 240 steps over the three decades from 20 Hz.
    void SetFrequency(int hz);
    int GetFrequency() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;

private:
    static constexpr UINT_PTR kMoveTimer = 5;
    static constexpr UINT kMoveTimerPeriod = 50;

    // Position <-> knob centre pixel.
    int PixelOfPos(int pos) const;
    int PosOfPixel(int x) const;
    int KnobLeftmost() const;
    int KnobRightmost() const;
    int ClampToTravel(int x) const;

    void UnloadTrack();
    void UnloadKnob();
    void DrawSlider(CDC* dc);
    void DrawTrack(CDC& dc, int knobPixel);
    void DrawKnob(CDC& dc, int knobPixel);
    bool DragTo(int pos);
    void PostToParent(UINT message) const;
    void SyncBuddy();

    CNumEdit* m_pBuddy = nullptr;
    int m_nMax = 100;
    int m_nMin = 0;
    int m_nPos = 0;
    int m_nPage = 20;
    CRect m_rcClient;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nKnobWidth = 0;
    int m_nKnobHeight = 0;
    int m_nMarginLeft = 0;
    int m_nMarginTop = 0;
    int m_nMarginRight = 0;
    int m_nMarginBottom = 0;
    CPoint m_ptUnderKnob{-1, -1};
    int m_nDragOffset = 0;
    BOOL m_bMoved = FALSE;
    BOOL m_bTrack = FALSE;
    BOOL m_bTrackLit = FALSE;
    BOOL m_bTrackTransparent = FALSE;
    BOOL m_bKnob = FALSE;
    BOOL m_bKnobLit = FALSE;
    BOOL m_bKnobTransparent = FALSE;
    BOOL m_bDragging = FALSE;
    BOOL m_bFocus = FALSE;
    BOOL m_bEnabled = TRUE;
    std::int16_t m_nWheelDelta = 0;
    int m_nLimitMode = 0;
    int m_nLimitLow = 0;
    int m_nLimitHigh = 0;
    CBitmap m_bmpTrack;
    CBitmap m_bmpTrackMask;
    CBitmap m_bmpTrackLit;
    CBitmap m_bmpTrackLitMask;
    CBitmap m_bmpKnob;
    CBitmap m_bmpKnobMask;
    CBitmap m_bmpKnobLit;
    CBitmap m_bmpKnobLitMask;
    CBitmap m_bmpUnderKnob;
};
