#include "MessageBoxDlg.h"

#include "platform/App.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"
#include "platform/TemplateStyles.h"
#include "platform/WindowDC.h"

#include <algorithm>

namespace platform::detail {
namespace {

using namespace template_style;

// Sizes in dialog units, as the system's message boxes have them.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;
constexpr int kMaxTextWidth = 280;  // longer lines wrap

}  // namespace

std::vector<CMessageBoxDlg::ButtonSpec> CMessageBoxDlg::ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "确定", "OK"}, {IDCANCEL, "取消", "Cancel"}};
    case MB_YESNO: return {{IDYES, "是", "Yes"}, {IDNO, "否", "No"}};
    default: return {{IDOK, "确定", "OK"}};
    }
}

CMessageBoxDlg::CMessageBoxDlg(CWnd* owner, const std::string& text, const std::string& caption, UINT type)
    : m_nType(type), m_buttons(ButtonsOf(type)) {
    const bool chinese = GetUiLanguage() == UiLanguage::Chinese;
    m_template = {0, caption, chinese ? "宋体" : "Arial", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                  0, 0, 100, 50, {}};
    if (MessageBoxIcon(type)) m_template.controls.push_back({kIconId, "STATIC", "", kChild | SS_ICON, 0, 0, 21, 20});
    m_template.controls.push_back({kTextId, "STATIC", text, kLabel | SS_NOPREFIX, 0, 0, 10, 8});
    // The first button is the default one and, as the first tab stop, takes the focus.
    for (const ButtonSpec& b : m_buttons) {
        const DWORD style = &b == &m_buttons.front() ? (kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON) : kButton;
        m_template.controls.push_back(
            {static_cast<UINT>(b.id), "BUTTON", chinese ? b.chinese : b.english, style, 0, 0, 10, 10});
    }
    InitModalIndirect(m_template, owner);
}

BOOL CMessageBoxDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CWnd* icon = GetDlgItem(kIconId)) static_cast<CStatic*>(icon)->SetIcon(MessageBoxIcon(m_nType));
    LayOut();
    return TRUE;
}

CSize CMessageBoxDlg::Pixels(int cx, int cy) const {
    CRect r(0, 0, cx, cy);
    MapDialogRect(&r);
    return {r.right, r.bottom};
}

// Icon and text side by side, the text wrapped past the widest line a box allows, the
// buttons centred in a row below.
void CMessageBoxDlg::LayOut() {
    const CSize margin = Pixels(kMargin, kMargin);
    const CSize button = Pixels(kButtonWidth, kButtonHeight);
    const int gap = Pixels(kButtonGap, 0).cx;

    CWnd* textWnd = GetDlgItem(kTextId);
    CRect text(0, 0, Pixels(kMaxTextWidth, 0).cx, 0);
    {
        CClientDC dc(textWnd);
        CFont* old = dc.SelectObject(textWnd->GetFont());
        dc.DrawText(textWnd->GetWindowText(), text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        dc.SelectObject(old);
    }
    CWnd* icon = GetDlgItem(kIconId);
    const int iconSize = icon ? GetSystemMetrics(SM_CXICON) : 0;
    const int textLeft = margin.cx + (icon ? iconSize + margin.cx : 0);
    const int contentHeight = std::max(iconSize, text.Height());
    if (icon) icon->MoveWindow(margin.cx, margin.cy + (contentHeight - iconSize) / 2, iconSize, iconSize);
    textWnd->MoveWindow(textLeft, margin.cy + (contentHeight - text.Height()) / 2, text.Width(), text.Height());

    const int count = static_cast<int>(m_buttons.size());
    const int rowWidth = count * button.cx + (count - 1) * gap;
    const int width = std::max(textLeft + text.Width() + margin.cx, rowWidth + 2 * margin.cx);
    const int buttonsTop = 2 * margin.cy + contentHeight;
    int x = (width - rowWidth) / 2;
    for (const ButtonSpec& b : m_buttons) {
        GetDlgItem(b.id)->MoveWindow(x, buttonsTop, button.cx, button.cy);
        x += button.cx + gap;
    }
    SetWindowPos(nullptr, 0, 0, width, buttonsTop + button.cy + margin.cy, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow(GetParent());
}

bool CMessageBoxDlg::HasButton(int id) const {
    return std::any_of(m_buttons.begin(), m_buttons.end(), [id](const ButtonSpec& b) { return b.id == id; });
}

int CMessageBoxDlg::EscapeAnswer() const {
    if (HasButton(IDCANCEL)) return IDCANCEL;
    return (m_nType & MB_TYPEMASK) == MB_OK ? IDOK : 0;
}

// Enter presses the button that has the focus, or else the default one.
BOOL CMessageBoxDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        const CWnd* focus = GetFocus();
        const int focused = focus && focus->GetParent() == this ? focus->GetDlgCtrlID() : 0;
        EndDialog(HasButton(focused) ? focused : m_buttons.front().id);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// A button answers with its id; IDCANCEL without a Cancel button comes from Escape or
// the close box.
BOOL CMessageBoxDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    const int id = LOWORD(wParam);
    if (HasButton(id)) {
        EndDialog(id);
        return TRUE;
    }
    if (id == IDCANCEL) {
        if (const int answer = EscapeAnswer()) EndDialog(answer);
        return TRUE;
    }
    return FALSE;
}

}  // namespace platform::detail
