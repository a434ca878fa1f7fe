// CManage_More: the card area, the column on the left of the main window in which
// the device cards stand one below the other. It creates the cards' windows, keeps
// them in the order added, closes the gap a removed card leaves and scrolls the
// column with the mouse wheel. It draws nothing of its own.
#pragma once

#include "platform/Dialog.h"

#include <vector>

// Scrolls the card area vertically by lParam pixels.
constexpr UINT WM_CARDAREA_SCROLL = 0x52C;

class CManage_More : public CDialog {
public:
    CManage_More() = default;

    // Creates the area on rect (the parent's client coordinates) and shows it.
    BOOL Create(CWnd* parent, const CRect& rect);
    // Creates the card's window from the template at (x, y), hidden; answers its
    // rectangle in the area's coordinates.
    CRect AddCard(CDialog* card, UINT templateId, int x, int y);
    // Forgets card i (its window stays) and moves each card below it into the place
    // of the one above.
    void RemoveCard(int index);
    // Moves every card by (dx, dy) within the limits: the first card's top no lower
    // than 4, the last card's bottom no higher than 6 pixels above the area's bottom.
    void Scroll(int dx, int dy);

    const CRect& GetAreaRect() const { return m_rcArea; }
    int GetCardCount() const { return static_cast<int>(m_cards.size()); }
    CRect GetCardRect(int index) const;
    // Whether any of card i lies within the area, where it is painted.
    bool IsCardInView(int index) const;

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;

private:
    CRect RectOf(const CWnd* card) const;
    void MoveCards(int dx, int dy);

    CRect m_rcArea;
    std::vector<CDialog*> m_cards;
};
