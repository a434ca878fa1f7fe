// CBitButton: a push button drawn from bitmap resources, one per mouse state (normal,
// mouse over, pressed under the mouse) for the unchecked and the checked look, plus one
// bitmap for each look while disabled. It takes the size of the bitmap it shows, can
// draw a caption over it, and tells its parent of a click by posting WM_BUTTON_CLICKED
// (the parent never sees BN_CLICKED). The parent decides the checked state.
#pragma once

#include "platform/Controls.h"
#include "platform/Gdi.h"

#include <array>

class CBitButton : public CButton {
public:
    // The unchecked set; a checked ID of 0 takes the unchecked ID of the same state.
    void LoadBitmaps(UINT normal, UINT over, UINT pressed, UINT checkedNormal = 0, UINT checkedOver = 0,
                     UINT checkedPressed = 0);
    void SetDisabledBitmaps(UINT unchecked, UINT checked);
    void SetTextColors(COLORREF normal, COLORREF over, COLORREF pressed, COLORREF checkedNormal,
                       COLORREF checkedOver, COLORREF checkedPressed);
    // Fonts are not owned; a null checked font takes the unchecked font of the same state.
    void SetFonts(CFont* normal, CFont* over, CFont* pressed, CFont* checkedNormal = nullptr,
                  CFont* checkedOver = nullptr, CFont* checkedPressed = nullptr);
    // Also sets the partner's checked state.
    void SetChecked(BOOL checked);
    BOOL GetChecked() const { return m_bChecked; }
    void SetTextOffset(BOOL on, int pixels);
    // A button that follows this one's checked state (not owned).
    void SetPartner(CBitButton* partner) { m_pPartner = partner; }

    // Draw modes chosen from the button style at attachment.
    static constexpr int MODE_PUSH = 0;      // owner-drawn push button
    static constexpr int MODE_CHECKBOX = 2;  // auto check box: the system's look
    static constexpr int MODE_RADIO = 4;     // auto radio button: the system's look

protected:
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    void OnMouseHover(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

private:
    int StateIndex() const;
    void DrawDisabled(CDC* dc, CRect rc);
    void DrawEnabled(CDC* dc, CRect rc);
    // Draws the bitmap after resizing the button to it; the face colour for ID 0 or a
    // bitmap that cannot be loaded. Answers the client rectangle after any resize.
    CRect DrawBitmap(CDC* dc, UINT id, const CRect& rc);

    int m_nDrawMode = MODE_PUSH;
    // By state index: 0 normal, 1 mouse over, 2 pressed under the mouse.
    std::array<UINT, 3> m_uBitmaps{};
    std::array<COLORREF, 3> m_clrTexts{};
    std::array<CFont*, 3> m_pFonts{};
    BOOL m_bChecked = FALSE;
    std::array<UINT, 3> m_uCheckedBitmaps{};
    std::array<COLORREF, 3> m_clrCheckedTexts{};
    std::array<CFont*, 3> m_pCheckedFonts{};
    UINT m_uDisabledBitmap = 0;
    UINT m_uDisabledCheckedBitmap = 0;
    BOOL m_bHover = FALSE;
    BOOL m_bPressed = FALSE;
    int m_nTextAlign = 1;  // 0 left, 1 centre, 2 right
    BOOL m_bTextOffset = FALSE;
    int m_nTextOffset = 4;
    CBitButton* m_pPartner = nullptr;
    bool m_bSettingChecked = false;  // inside SetChecked: stops a partner chain that loops back
};
