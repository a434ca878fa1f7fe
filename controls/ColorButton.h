// CColorButton: an owner-drawn push button painted with a vertical gradient, a one-pixel
// outline and centred text, in colours that follow the mouse and an active state the
// program sets. Clicks reach the parent as posted messages: WM_BUTTON_CLICKED 500 ms after
// a press unless a double click came in that time, which posts WM_BUTTON_DBLCLICKED instead.
// GDI+ must be started in the process before the button paints.
#pragma once

#include "platform/Controls.h"
#include "platform/GdiPlus.h"

class CColorButton : public CButton {
public:
    // Looks, chosen from the button style at attachment or by SetDrawStyle.
    static constexpr int DRAW_PUSH = 0;     // gradient, one line of text
    static constexpr int DRAW_PALETTE = 1;  // solid fill, outline shows the active state
    static constexpr int DRAW_CHECK = 2;    // gradient, word-wrapped text centred vertically
    static constexpr int DRAW_RADIO = 4;    // no look of its own: painted as the push look

    static constexpr UINT_PTR TIMER_CLICK = 31;
    static constexpr UINT CLICK_DELAY_MS = 500;

    void SetActive(BOOL active);
    BOOL GetActive() const { return m_bActive; }
    void SetSelected(BOOL selected);
    BOOL GetSelected() const { return m_bSelected; }
    // Style 1 also installs the palette colours.
    void SetDrawStyle(int style);
    void SetTextColors(COLORREF normal, COLORREF active);
    void SetBorderColors(Gdiplus::ARGB normal, Gdiplus::ARGB hover, Gdiplus::ARGB active, Gdiplus::ARGB activeHover);
    void SetFillColors(Gdiplus::ARGB normal, Gdiplus::ARGB hover, Gdiplus::ARGB active, Gdiplus::ARGB activeHover);
    // The caption becomes value x 0.1 - 60 with one decimal.
    void SetLevel(int value);
    int GetLevel() const { return m_nLevel; }

protected:
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    void OnMouseHover(UINT flags, CPoint point) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;

private:
    struct Colours {
        Gdiplus::ARGB fill;
        Gdiplus::ARGB border;
        COLORREF text;
    };
    Colours CurrentColours() const;
    void PaintBody(CDC& dc, const CRect& rc, const Colours& colours) const;
    void PaintCaption(CDC& dc, CRect rc) const;

    Gdiplus::ARGB m_clrBorder = Gdiplus::Color::MakeARGB(255, 30, 30, 30);
    Gdiplus::ARGB m_clrFill = Gdiplus::Color::MakeARGB(255, 225, 225, 225);
    Gdiplus::ARGB m_clrBorderHover = Gdiplus::Color::MakeARGB(255, 120, 120, 120);
    Gdiplus::ARGB m_clrFillHover = Gdiplus::Color::MakeARGB(255, 200, 200, 200);
    COLORREF m_clrText = RGB(0, 0, 0);
    Gdiplus::ARGB m_clrBorderActive = Gdiplus::Color::MakeARGB(255, 60, 60, 60);
    Gdiplus::ARGB m_clrFillActive = Gdiplus::Color::MakeARGB(255, 240, 248, 255);
    Gdiplus::ARGB m_clrBorderActiveHover = Gdiplus::Color::MakeARGB(255, 100, 100, 100);
    Gdiplus::ARGB m_clrFillActiveHover = Gdiplus::Color::MakeARGB(255, 240, 248, 255);
    COLORREF m_clrTextActive = RGB(200, 0, 0);
    int m_nLevel = 0;
    int m_nDrawStyle = DRAW_PUSH;
    BOOL m_bHover = FALSE;
    BOOL m_bActive = FALSE;
    BOOL m_bSelected = FALSE;
    BOOL m_bDoubleClicked = FALSE;
};
