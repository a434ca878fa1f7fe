#include "Editor_Dlg.h"

#include "Editor_State.h"
#include "Editor_Text.h"

void CEditor_Dlg::SetCaptions(std::initializer_list<Caption> captions) {
    for (const Caption& c : captions) {
        const char* text = Tr(c.chinese, c.english);
        if (c.id == 0) SetWindowText(text);
        else SetDlgItemText(static_cast<int>(c.id), text);
    }
}

void CEditor_Dlg::ShowItem(UINT id, bool show) const {
    if (CWnd* item = GetDlgItem(static_cast<int>(id))) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

BOOL CEditor_Dlg::PreTranslateMessage(MSG* pMsg) {
    // Undo and redo keys work the device's history in every window of its editor.
    if (EditorState::TranslateHistoryKey(*pMsg)) return TRUE;
    // Enter and Escape end no dialog: the dialog takes the focus, which also
    // finishes an edit being typed in.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        SetFocus();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}
