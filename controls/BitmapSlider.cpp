#include "BitmapSlider.h"

#include "ControlMessages.h"
#include "NumEdit.h"
#include "ParentArea.h"
#include "Truncate.h"
#include "memdc.h"

#include "platform/WindowDC.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// 240 steps over the three decades from 20 Hz to 20 kHz.
constexpr double kLowestFrequency = 20.0;
constexpr int kTopFrequencyStep = 239;
constexpr int kTopFrequency = 20000;
const double kFrequencyRatio = std::pow(1000.0, 1.0 / 240.0);

CSize SizeOf(const CBitmap& bitmap) {
    BITMAP info{};
    bitmap.GetBitmap(&info);
    return {info.bmWidth, info.bmHeight};
}

// Makes the monochrome mask of source (white where source has the transparent colour,
// black elsewhere) and blackens those pixels of source, so that the mask combined with
// SRCAND and then source with SRCPAINT leave the transparent pixels untouched.
void MakeMask(CBitmap& source, CBitmap& mask, COLORREF transparentColor, int pixelX, int pixelY) {
    const CSize size = SizeOf(source);
    mask.CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
    CDC sourceDC;
    CDC maskDC;
    sourceDC.CreateCompatibleDC(nullptr);
    maskDC.CreateCompatibleDC(nullptr);
    sourceDC.SelectObject(&source);
    maskDC.SelectObject(&mask);
    const COLORREF key = transparentColor == CBitmapSlider::CLR_FROM_PIXEL ? sourceDC.GetPixel(pixelX, pixelY)
                                                                           : transparentColor;
    sourceDC.SetBkColor(key);
    maskDC.BitBlt(0, 0, size.cx, size.cy, &sourceDC, 0, 0, SRCCOPY);
    sourceDC.SetTextColor(kWhite);
    sourceDC.SetBkColor(kBlack);
    sourceDC.BitBlt(0, 0, size.cx, size.cy, &maskDC, 0, 0, SRCAND);
}

BOOL LoadLayer(UINT id, CBitmap& bitmap, CBitmap& mask, BOOL transparent, COLORREF transparentColor,
               int pixelX, int pixelY) {
    if (!bitmap.LoadBitmap(id)) return FALSE;
    if (transparent) MakeMask(bitmap, mask, transparentColor, pixelX, pixelY);
    return TRUE;
}

// Draws the columns srcX.. of the bitmap at (x, y): through its mask when transparent
// (the target's white background and black text colours turn the mask into colours).
void DrawLayer(CDC& target, CPoint at, CSize size, CBitmap& bitmap, CBitmap& mask, int srcX,
               BOOL transparent) {
    if (size.cx <= 0 || size.cy <= 0) return;
    CDC source;
    source.CreateCompatibleDC(&target);
    if (transparent) {
        source.SelectObject(&mask);
        target.BitBlt(at.x, at.y, size.cx, size.cy, &source, srcX, 0, SRCAND);
        source.SelectObject(&bitmap);
        target.BitBlt(at.x, at.y, size.cx, size.cy, &source, srcX, 0, SRCPAINT);
    } else {
        source.SelectObject(&bitmap);
        target.BitBlt(at.x, at.y, size.cx, size.cy, &source, srcX, 0, SRCCOPY);
    }
}

void DeleteLayers(CBitmap& bitmap, CBitmap& mask, CBitmap& lit, CBitmap& litMask) {
    bitmap.DeleteObject();
    mask.DeleteObject();
    lit.DeleteObject();
    litMask.DeleteObject();
}

}  // namespace

// ---- Bitmaps ----

void CBitmapSlider::UnloadTrack() {
    DeleteLayers(m_bmpTrack, m_bmpTrackMask, m_bmpTrackLit, m_bmpTrackLitMask);
    m_bTrack = m_bTrackLit = m_bTrackTransparent = FALSE;
}

void CBitmapSlider::UnloadKnob() {
    DeleteLayers(m_bmpKnob, m_bmpKnobMask, m_bmpKnobLit, m_bmpKnobLitMask);
    m_bKnob = m_bKnobLit = m_bKnobTransparent = FALSE;
}

BOOL CBitmapSlider::SetTrackBitmaps(UINT track, UINT lit, BOOL transparent, COLORREF transparentColor,
                                    int pixelX, int pixelY) {
    UnloadTrack();
    if (track == 0) return TRUE;
    if (!LoadLayer(track, m_bmpTrack, m_bmpTrackMask, transparent, transparentColor, pixelX, pixelY))
        return FALSE;
    if (lit != 0 &&
        !LoadLayer(lit, m_bmpTrackLit, m_bmpTrackLitMask, transparent, transparentColor, pixelX, pixelY)) {
        UnloadTrack();
        return FALSE;
    }
    m_bTrackLit = lit != 0;
    const CSize size = SizeOf(m_bmpTrack);
    assert((!m_bTrackLit || SizeOf(m_bmpTrackLit) == size) && "the lit track must have the track's size");
    m_nWidth = size.cx;
    m_nHeight = size.cy;
    SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(&m_rcClient);
    m_bTrackTransparent = transparent;
    m_bTrack = TRUE;
    return TRUE;
}

BOOL CBitmapSlider::SetKnobBitmaps(UINT knob, UINT lit, BOOL transparent, COLORREF transparentColor,
                                   int pixelX, int pixelY) {
    UnloadKnob();
    if (knob == 0) return TRUE;
    if (!LoadLayer(knob, m_bmpKnob, m_bmpKnobMask, transparent, transparentColor, pixelX, pixelY))
        return FALSE;
    if (lit != 0 &&
        !LoadLayer(lit, m_bmpKnobLit, m_bmpKnobLitMask, transparent, transparentColor, pixelX, pixelY)) {
        UnloadKnob();
        return FALSE;
    }
    m_bKnobLit = lit != 0;
    const CSize size = SizeOf(m_bmpKnob);
    m_nKnobWidth = size.cx;
    m_nKnobHeight = size.cy;
    if (!m_bTrack) {
        GetClientRect(&m_rcClient);
        m_nWidth = m_rcClient.Width();
        m_nHeight = m_rcClient.Height();
    }
    assert(m_nKnobWidth <= m_nWidth && m_nKnobHeight <= m_nHeight && "the knob must fit inside the slider");
    assert((!m_bKnobLit || SizeOf(m_bmpKnobLit) == size) && "the lit knob must have the knob's size");
    m_bKnobTransparent = transparent;
    m_bKnob = TRUE;
    return TRUE;
}

// ---- Range and position ----

void CBitmapSlider::SetRange(int min, int max, BOOL redraw) {
    SetRangeMin(min, FALSE);
    SetRangeMax(max, redraw);
    SetPos(m_nMin);
}

void CBitmapSlider::SetRangeMin(int min, BOOL redraw) {
    m_nMin = min;
    if (redraw) Invalidate(TRUE);
}

void CBitmapSlider::SetRangeMax(int max, BOOL redraw) {
    m_nMax = max;
    if (redraw) Invalidate(TRUE);
}

void CBitmapSlider::SetPos(int pos) {
    m_nPos = std::max(m_nMin, std::min(pos, m_nMax));
    SyncBuddy();
    Invalidate(TRUE);
}

void CBitmapSlider::SetReversedPos(int pos) {
    m_nPos = TruncClamp(static_cast<double>(m_nMax) - pos);
    Invalidate(TRUE);
}

int CBitmapSlider::SetPageSize(int page) { return std::exchange(m_nPage, page); }

void CBitmapSlider::SetTrackMargins(int left, int top, int right, int bottom) {
    m_nMarginLeft = left;
    m_nMarginTop = top;
    m_nMarginRight = right;
    m_nMarginBottom = bottom;
}

void CBitmapSlider::SetDragLimits(int low, int high) {
    m_nLimitLow = low;
    m_nLimitHigh = high;
}

void CBitmapSlider::Enable(BOOL enable) {
    m_bEnabled = enable;
    if (!enable) {
        // A disabled slider ignores the release, so it gives the mouse back now, also
        // after a track click (which held the mouse without dragging).
        m_bDragging = FALSE;
        if (GetCapture() == this) ReleaseCapture();
    }
    Invalidate(TRUE);
}

void CBitmapSlider::SyncBuddy() {
    if (m_pBuddy && m_pBuddy->GetValue() != m_nPos) m_pBuddy->SetValue(m_nPos);
}

void CBitmapSlider::PostToParent(UINT message) const {
    if (CWnd* parent = GetParent()) parent->PostMessage(message, GetDlgCtrlID(), m_nPos);
}

// ---- Mapping between position and knob centre ----

int CBitmapSlider::KnobLeftmost() const { return m_nMarginLeft + m_nKnobWidth / 2; }

int CBitmapSlider::KnobRightmost() const { return m_nWidth - m_nMarginRight - m_nKnobWidth / 2; }

int CBitmapSlider::ClampToTravel(int x) const {
    return std::min(std::max(x, KnobLeftmost()), KnobRightmost());
}

int CBitmapSlider::PixelOfPos(int pos) const {
    if (m_nMax == m_nMin) return KnobLeftmost();
    const double span = m_nWidth - m_nMarginLeft - m_nMarginRight - m_nKnobWidth;
    return TruncClamp(span * (static_cast<double>(pos) - m_nMin) / (static_cast<double>(m_nMax) - m_nMin)) +
           KnobLeftmost();
}

int CBitmapSlider::PosOfPixel(int x) const {
    const int span = m_nWidth - m_nMarginLeft - m_nMarginRight - m_nKnobWidth;
    if (span <= 0) return m_nMin;
    return TruncClamp(m_nMin + static_cast<double>(x - KnobLeftmost()) / span *
                                   (static_cast<double>(m_nMax) - m_nMin));
}

// ---- Painting ----

void CBitmapSlider::OnPaint() {
    CPaintDC dc(this);
    DrawSlider(&dc);
}

BOOL CBitmapSlider::OnEraseBkgnd(CDC* dc) {
    if (!m_bDragging) DrawSlider(dc);
    return TRUE;
}

void CBitmapSlider::DrawSlider(CDC* target) {
    CMemDC dc(target, &m_rcClient, m_bTrackTransparent);
    dc.SetBkColor(kWhite);
    dc.SetTextColor(kBlack);
    const int knobPixel = PixelOfPos(m_nPos);
    if (m_bTrack) DrawTrack(dc, knobPixel);
    if (m_ptUnderKnob.x != -1) {
        // Put back what the knob covered at the last paint.
        CDC saved;
        saved.CreateCompatibleDC(&dc);
        saved.SelectObject(&m_bmpUnderKnob);
        const CSize size = SizeOf(m_bmpUnderKnob);
        dc.BitBlt(m_ptUnderKnob.x, m_ptUnderKnob.y, size.cx, size.cy, &saved, 0, 0, SRCCOPY);
        m_ptUnderKnob = CPoint(-1, -1);
    }
    if (m_bKnob && m_bEnabled) DrawKnob(dc, knobPixel);
}

void CBitmapSlider::DrawTrack(CDC& dc, int knobPixel) {
    if (m_bTrackLit && m_bEnabled) {
        DrawLayer(dc, CPoint(knobPixel, 0), CSize(m_nWidth - knobPixel, m_nHeight), m_bmpTrack,
                  m_bmpTrackMask, knobPixel, m_bTrackTransparent);
        DrawLayer(dc, CPoint(0, 0), CSize(knobPixel, m_nHeight), m_bmpTrackLit, m_bmpTrackLitMask, 0,
                  m_bTrackTransparent);
    } else {
        DrawLayer(dc, CPoint(0, 0), CSize(m_nWidth, m_nHeight), m_bmpTrack, m_bmpTrackMask, 0,
                  m_bTrackTransparent);
    }
}

void CBitmapSlider::DrawKnob(CDC& dc, int knobPixel) {
    const CPoint corner(knobPixel - m_nKnobWidth / 2, m_nMarginTop);
    const CSize size(m_nKnobWidth, m_nKnobHeight);
    if (m_bTrackTransparent || !m_bTrack) {
        // What shows through a transparent track changes, so keep what the knob covers.
        if (SizeOf(m_bmpUnderKnob) != size) {
            m_bmpUnderKnob.DeleteObject();
            m_bmpUnderKnob.CreateCompatibleBitmap(&dc, size.cx, size.cy);
        }
        CDC saved;
        saved.CreateCompatibleDC(&dc);
        saved.SelectObject(&m_bmpUnderKnob);
        saved.BitBlt(0, 0, size.cx, size.cy, &dc, corner.x, corner.y, SRCCOPY);
        m_ptUnderKnob = corner;
    }
    const bool lit = m_bKnobLit && (m_bDragging || m_bFocus);
    DrawLayer(dc, corner, size, lit ? m_bmpKnobLit : m_bmpKnob, lit ? m_bmpKnobLitMask : m_bmpKnobMask, 0,
              m_bKnobTransparent);
}

// ---- Mouse ----

void CBitmapSlider::OnLButtonDown(UINT flags, CPoint point) {
    if (!m_bEnabled) return;
    SetCapture();
    SetFocus();
    m_bDragging = TRUE;
    const int knobPixel = PixelOfPos(m_nPos);
    m_nDragOffset = std::abs(point.x - knobPixel) <= m_nKnobWidth / 2 ? point.x - knobPixel : 0;
    const int target = ClampToTravel(point.x - m_nDragOffset);
    if (knobPixel != target) {
        // A click on the track moves one step toward the click and drags nothing.
        SetPos(m_nPos - PosOfPixel(target) > 0 ? m_nPos - 1 : m_nPos + 1);
        m_bDragging = FALSE;
        m_bMoved = TRUE;
    }
    SetTimer(kMoveTimer, kMoveTimerPeriod);
    Invalidate(TRUE);
    CStatic::OnLButtonDown(flags, point);
}

void CBitmapSlider::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bDragging || !m_bEnabled) return;
    const int target = ClampToTravel(point.x - m_nDragOffset);
    // Several positions near min share the leftmost pixel: that pixel means min.
    const bool leftEnd = target == KnobLeftmost() && m_nPos != m_nMin;
    if ((leftEnd || PixelOfPos(m_nPos) != target) && !DragTo(PosOfPixel(target))) return;
    SyncBuddy();
    CStatic::OnMouseMove(flags, point);
}

// Moves the dragged knob to pos within the drag limits. False when the low limit of
// mode 3 stopped it, which ends the handling of the move.
bool CBitmapSlider::DragTo(int pos) {
    const int before = m_nPos;
    const bool aboveHigh = (m_nLimitMode == 1 || m_nLimitMode == 2) && pos > m_nLimitHigh;
    const bool belowLow = (m_nLimitMode == 1 || m_nLimitMode == 3) && pos < m_nLimitLow;
    SetPos(aboveHigh ? m_nLimitHigh : belowLow ? m_nLimitLow : pos);
    // Within the limits every move counts; held at a limit, only a real change does.
    if ((!aboveHigh && !belowLow) || m_nPos != before) m_bMoved = TRUE;
    return !(belowLow && m_nLimitMode == 3);
}

void CBitmapSlider::OnLButtonUp(UINT flags, CPoint point) {
    if (!m_bEnabled) return;
    if (GetCapture() == this) ReleaseCapture();
    if (m_bDragging) PostToParent(WM_SLIDER_MOVED);
    m_bDragging = m_bMoved = FALSE;
    KillTimer(kMoveTimer);
    CStatic::OnLButtonUp(flags, point);
    Invalidate(TRUE);
    InvalidateParentArea(this, FALSE);
}

void CBitmapSlider::OnTimer(UINT_PTR id) {
    if (id != kMoveTimer) {
        CStatic::OnTimer(id);
        return;
    }
    if (m_bMoved) {
        PostToParent(WM_SLIDER_MOVING);
        m_bMoved = FALSE;
    }
    // Disabled while the button was down: no release will stop the timer.
    if (!m_bEnabled) KillTimer(kMoveTimer);
}

BOOL CBitmapSlider::OnMouseWheel(UINT flags, short delta, CPoint point) {
    if (m_bEnabled) {
        m_nWheelDelta =
            static_cast<std::int16_t>(std::clamp(m_nWheelDelta + delta, -WHEEL_DELTA, WHEEL_DELTA));
        if (std::abs(m_nWheelDelta) == WHEEL_DELTA) {
            SetPos(m_nWheelDelta > 0 ? m_nPos + 1 : m_nPos - 1);
            m_nWheelDelta = 0;
            PostToParent(WM_SLIDER_MOVED);
        }
    }
    InvalidateParentArea(this, FALSE);
    return CStatic::OnMouseWheel(flags, delta, point);
}

// ---- Keyboard and focus ----

void CBitmapSlider::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    if (!m_bEnabled) return;
    switch (ch) {
    case VK_PRIOR: SetPos(m_nPos - m_nPage); break;
    case VK_NEXT: SetPos(m_nPos + m_nPage); break;
    case VK_END: SetPos(m_nMax); break;
    case VK_HOME: SetPos(m_nMin); break;
    case VK_UP: SetPos(m_nPos + 1); break;
    case VK_DOWN: SetPos(m_nPos - 1); break;
    case VK_LEFT:
    case VK_RIGHT: break;
    default: CStatic::OnKeyDown(ch, repeat, flags); return;
    }
    PostToParent(WM_SLIDER_MOVED);
    CStatic::OnKeyDown(ch, repeat, flags);
}

LRESULT CBitmapSlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The arrow keys belong to the slider, except while Tab moves the focus on.
    if (message == WM_GETDLGCODE && GetKeyState(VK_TAB) >= 0) return DLGC_WANTARROWS;
    return CStatic::WindowProc(message, wParam, lParam);
}

void CBitmapSlider::OnSetFocus(CWnd* oldWnd) {
    m_bFocus = TRUE;
    Invalidate(TRUE);
    CStatic::OnSetFocus(oldWnd);
}

void CBitmapSlider::OnKillFocus(CWnd* newWnd) {
    m_bFocus = FALSE;
    Invalidate(TRUE);
    CStatic::OnKillFocus(newWnd);
}

// ---- Frequency scale ----

void CBitmapSlider::SetFrequency(int hz) {
    const int step =
        hz > 0 ? TruncClamp(std::log(hz / kLowestFrequency) / std::log(kFrequencyRatio)) : m_nMin;
    m_nPos = std::max(m_nMin, std::min(step, m_nMax));
    Invalidate(TRUE);
    UpdateWindow();
}

int CBitmapSlider::GetFrequency() const {
    if (m_nPos >= kTopFrequencyStep) return kTopFrequency;
    return TruncClamp(kLowestFrequency * std::pow(kFrequencyRatio, m_nPos));
}
