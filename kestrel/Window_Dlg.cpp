#include "Window_Dlg.h"

#include "Editor_Text.h"

void CWindow_Dlg::UseTemplate(platform::DialogTemplate dialog, CWnd* parent) {
    m_template = std::move(dialog);
    // The member keeps the template alive for the later modal run.
    InitModalIndirect(m_template, parent);
}

BOOL CWindow_Dlg::PreTranslateMessage(MSG* pMsg) {
    // Enter and Escape only take the focus here, so the dialog never closes on them.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        SetFocus();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

const char* CWindow_Dlg::FontFace() { return IsChineseLocale() ? "宋体" : "Arial"; }
