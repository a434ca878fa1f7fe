#include "ColorButton.h"

#include "ControlMessages.h"
#include "memdc.h"

#include <cstdio>

namespace {

using Gdiplus::ARGB;

constexpr ARGB Opaque(BYTE r, BYTE g, BYTE b) { return Gdiplus::Color::MakeARGB(255, r, g, b); }

// The bottom colour of the gradient looks.
constexpr ARGB kGradientBottom = Opaque(211, 211, 211);

}  // namespace

void CColorButton::SetActive(BOOL active) {
    m_bActive = active;
    Invalidate(FALSE);
}

void CColorButton::SetSelected(BOOL selected) {
    m_bSelected = selected;
    Invalidate(TRUE);
}

void CColorButton::SetDrawStyle(int style) {
    m_nDrawStyle = style;
    if (style != DRAW_PALETTE) return;
    m_clrFill = Opaque(248, 248, 255);
    m_clrFillHover = Opaque(245, 255, 250);
    m_clrBorder = Opaque(30, 30, 30);
    m_clrBorderHover = Opaque(255, 69, 0);
    m_clrFillActive = Opaque(175, 238, 238);
    m_clrFillActiveHover = Opaque(224, 255, 255);
    m_clrBorderActive = Opaque(30, 30, 30);
    m_clrBorderActiveHover = Opaque(255, 69, 0);
}

void CColorButton::SetTextColors(COLORREF normal, COLORREF active) {
    m_clrText = normal;
    m_clrTextActive = active;
    Invalidate(TRUE);
}

void CColorButton::SetBorderColors(ARGB normal, ARGB hover, ARGB active, ARGB activeHover) {
    m_clrBorder = normal;
    m_clrBorderHover = hover;
    m_clrBorderActive = active;
    m_clrBorderActiveHover = activeHover;
}

void CColorButton::SetFillColors(ARGB normal, ARGB hover, ARGB active, ARGB activeHover) {
    m_clrFill = normal;
    m_clrFillHover = hover;
    m_clrFillActive = active;
    m_clrFillActiveHover = activeHover;
}

void CColorButton::SetLevel(int value) {
    m_nLevel = value;
    char text[32];
    std::snprintf(text, sizeof text, "%0.1f", value * 0.1 - 60.0);
    SetWindowText(text);
}

void CColorButton::PreSubclassWindow() {
    const DWORD type = GetStyle() & 0xFF;
    if ((type & 0x3) == 0x3) {
        m_nDrawStyle = DRAW_CHECK;
    } else if ((type & 0x9) == 0x9) {
        m_nDrawStyle = DRAW_RADIO;
    } else {
        m_nDrawStyle = DRAW_PUSH;
    }
    ModifyStyle(0, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
}

CColorButton::Colours CColorButton::CurrentColours() const {
    if (m_nDrawStyle == DRAW_PALETTE) {
        // The selected state picks the fill set, the mouse the shade, the active state the outline.
        const ARGB fill = m_bSelected ? (m_bHover ? m_clrFillActiveHover : m_clrFillActive)
                                      : (m_bHover ? m_clrFillHover : m_clrFill);
        if (!m_bSelected) return {fill, m_bActive ? m_clrBorderHover : m_clrBorder, m_clrText};
        if (!m_bActive) return {fill, m_clrBorder, m_clrText};
        return {fill, m_clrBorderActiveHover, m_clrTextActive};
    }
    if (m_nDrawStyle == DRAW_CHECK && m_bActive) return {m_clrFillActive, m_clrBorderActive, m_clrTextActive};
    if (m_bActive) {
        return m_bHover ? Colours{m_clrFillActiveHover, m_clrBorderActiveHover, m_clrTextActive}
                        : Colours{m_clrFillActive, m_clrBorderActive, m_clrTextActive};
    }
    return m_bHover ? Colours{m_clrFillHover, m_clrBorderHover, m_clrText} : Colours{m_clrFill, m_clrBorder, m_clrText};
}

void CColorButton::DrawItem(LPDRAWITEMSTRUCT) {
    // The whole client area is painted through the window's own DC, whatever the
    // request's state bits: pressed, focused and disabled look like the plain button.
    CRect rc;
    GetClientRect(&rc);
    CDC* windowDC = GetWindowDC();
    if (!windowDC) return;
    {
        CMemDC mem(windowDC, &rc);
        const Colours colours = CurrentColours();
        PaintBody(mem, rc, colours);
        mem.SetTextColor(colours.text);
        PaintCaption(mem, rc);
    }
    ReleaseDC(windowDC);
}

void CColorButton::PaintBody(CDC& dc, const CRect& rc, const Colours& colours) const {
    Gdiplus::Graphics graphics(dc.m_hDC);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const Gdiplus::Rect outer(rc.left, rc.top, rc.Width(), rc.Height());
    const Gdiplus::Rect inner(rc.left + 1, rc.top + 1, rc.Width() - 2, rc.Height() - 2);
    graphics.SetClip(outer);
    if (m_nDrawStyle == DRAW_PALETTE) {
        const Gdiplus::SolidBrush brush{Gdiplus::Color(colours.fill)};
        graphics.FillRectangle(&brush, outer);
    } else {
        const Gdiplus::LinearGradientBrush brush(outer, Gdiplus::Color(colours.fill), Gdiplus::Color(kGradientBottom),
                                                 Gdiplus::LinearGradientModeVertical);
        graphics.FillRectangle(&brush, outer);
    }
    const Gdiplus::Pen pen(Gdiplus::Color(colours.border), 1.0f);
    graphics.DrawRectangle(&pen, inner);
}

void CColorButton::PaintCaption(CDC& dc, CRect rc) const {
    CFont* font = GetFont();
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    const std::string caption = GetWindowText();
    if (m_nDrawStyle == DRAW_CHECK) {
        // Centre the wrapped text block vertically; a block taller than the button
        // grows the rectangle, so the text stays centred on the button's middle.
        constexpr UINT flags = DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL;
        CRect measured = rc;
        dc.DrawText(caption, measured, flags | DT_CALCRECT);
        const int shrink = (rc.Height() - measured.Height()) / 2;
        rc.DeflateRect(0, shrink);
        dc.DrawText(caption, rc, flags);
    } else {
        dc.DrawText(caption, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (oldFont) dc.SelectObject(oldFont);
}

BOOL CColorButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        *pResult = 0;  // reported by timer 31 instead
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_DOUBLECLICKED) {
        if (CWnd* parent = GetParent()) {
            parent->PostMessage(WM_BUTTON_DBLCLICKED, static_cast<WPARAM>(GetDlgCtrlID()), 0);
        }
        m_bDoubleClicked = TRUE;
        *pResult = 0;
        return TRUE;
    }
    return CButton::OnChildNotify(message, wParam, lParam, pResult);
}

void CColorButton::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bHover) {
        m_bHover = TRUE;
        Invalidate(FALSE);
    }
    TrackMouseEvent(TME_LEAVE | TME_HOVER, 1);
    CButton::OnMouseMove(flags, point);
}

void CColorButton::OnMouseLeave() {
    m_bHover = FALSE;
    Invalidate(FALSE);
}

void CColorButton::OnMouseHover(UINT, CPoint) {}

BOOL CColorButton::OnMouseWheel(UINT, short, CPoint) { return TRUE; }

void CColorButton::OnLButtonDown(UINT flags, CPoint point) {
    m_bDoubleClicked = FALSE;
    SetTimer(TIMER_CLICK, CLICK_DELAY_MS);  // a press while it runs starts it again
    CButton::OnLButtonDown(flags, point);
}

void CColorButton::OnTimer(UINT_PTR id) {
    if (id != TIMER_CLICK) {
        CButton::OnTimer(id);
        return;
    }
    if (!m_bDoubleClicked) {
        if (CWnd* parent = GetParent()) parent->PostMessage(WM_BUTTON_CLICKED, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    }
    KillTimer(TIMER_CLICK);
}
