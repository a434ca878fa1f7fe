#include "Manage_More.h"

namespace {

constexpr int kTopLimit = 4;
constexpr int kBottomGap = 6;
constexpr int kWheelDivisor = 5;

// Child style only: no caption, no border, no controls, no size until moved.
const platform::DialogTemplate& EmptyTemplate() {
    static const platform::DialogTemplate empty{0, "", "Arial", 8, WS_CHILD, 0, 0, 0, 0, {}};
    return empty;
}

}  // namespace

BOOL CManage_More::Create(CWnd* parent, const CRect& rect) {
    m_rcArea = rect;
    CreateIndirect(EmptyTemplate(), parent);
    MoveWindow(rect, TRUE);
    ShowWindow(SW_SHOW);
    return TRUE;
}

CRect CManage_More::AddCard(CDialog* card, UINT templateId, int x, int y) {
    card->Create(templateId, this);
    CRect window;
    card->GetWindowRect(&window);
    const CRect placed(x, y, x + window.Width(), y + window.Height());
    card->MoveWindow(placed, TRUE);
    m_cards.push_back(card);
    return placed;
}

CRect CManage_More::RectOf(const CWnd* card) const {
    CRect rect;
    card->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
}

CRect CManage_More::GetCardRect(int index) const { return RectOf(m_cards.at(static_cast<std::size_t>(index))); }

bool CManage_More::IsCardInView(int index) const {
    CRect area;
    GetClientRect(&area);
    CRect shown;
    return shown.IntersectRect(area, GetCardRect(index));
}

void CManage_More::RemoveCard(int index) {
    CRect freeSlot = GetCardRect(index);
    m_cards.erase(m_cards.begin() + index);
    for (std::size_t i = static_cast<std::size_t>(index); i < m_cards.size(); ++i) {
        const CRect old = RectOf(m_cards[i]);
        m_cards[i]->MoveWindow(freeSlot, TRUE);
        freeSlot = old;
    }
}

// The bottom limit compares the area's bottom, in the parent's coordinates, with
// card rectangles in the area's own: the last card rests 2 pixels above the edge.
void CManage_More::Scroll(int dx, int dy) {
    if (m_cards.empty()) return;
    const CRect first = RectOf(m_cards.front());
    const CRect last = RectOf(m_cards.back());
    if (dy > 0) {
        MoveCards(dx, first.top + dy < kTopLimit ? dy : kTopLimit - first.top);
    } else if (m_rcArea.bottom - (last.bottom + dy) > kBottomGap) {
        MoveCards(dx, m_rcArea.bottom - last.bottom - kBottomGap);
    } else {
        MoveCards(dx, dy);
    }
    if (CWnd* parent = GetParent()) parent->InvalidateRect(&m_rcArea, TRUE);
}

void CManage_More::MoveCards(int dx, int dy) {
    for (CDialog* card : m_cards) {
        CRect rect = RectOf(card);
        rect.OffsetRect(dx, dy);
        card->MoveWindow(rect, TRUE);
    }
}

// Ctrl alone turns the wheel sideways; any other key or button keeps it vertical.
// The division truncates toward zero: a notch of 120 is 24 pixels.
BOOL CManage_More::OnMouseWheel(UINT flags, short delta, CPoint) {
    if (flags == MK_CONTROL) {
        Scroll(delta / kWheelDivisor, 0);
    } else {
        Scroll(0, delta / kWheelDivisor);
    }
    return TRUE;
}

LRESULT CManage_More::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CARDAREA_SCROLL) {
        Scroll(0, static_cast<int>(lParam));
        return 1;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// Enter and Escape move the focus here; no key gets the dialog's keyboard handling.
BOOL CManage_More::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) SetFocus();
        return FALSE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}
