/*
 * Shows the Push or Pull choice for a device edited while offline, and ends the modal run with the
 * clicked button's control id, so DoModal returns IDC_SYNC_PUSH or IDC_SYNC_PULL; every other
 * command goes to CEditor_Dlg.
 */
#include "Sync_Choice_Dlg.h"

#include "Kestrel_Resources.h"

CSync_Choice_Dlg::CSync_Choice_Dlg(CWnd* parent) : CEditor_Dlg(IDD_SYNC_CHOICE, parent) {}

BOOL CSync_Choice_Dlg::OnInitDialog() {
    CEditor_Dlg::OnInitDialog();
    // Each entry gives a control id, 0 for the window's own caption, and its text in two
    // languages.
    SetCaptions({{0, "同步设置", "Synchronise settings"},
                 {IDC_SYNC_TEXT,
                  "此设备在离线时被修改过，它的设置与处理器中的不同。\n"
                  "推送：把这台电脑上的设置写入处理器。\n"
                  "拉取：用处理器中的设置替换这台电脑上的设置。",
                  "This device was changed while offline, and its settings differ from the processor's.\n"
                  "Push: write the settings on this computer to the processor.\n"
                  "Pull: replace the settings on this computer with the processor's."},
                 {IDC_SYNC_PUSH, "推送", "Push"},
                 {IDC_SYNC_PULL, "拉取", "Pull"}});
    return TRUE;
}

BOOL CSync_Choice_Dlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // Only a click ends the dialog; other notifications from these buttons fall through to the
    // base class.
    if ((id == IDC_SYNC_PUSH || id == IDC_SYNC_PULL) && HIWORD(wParam) == BN_CLICKED) {
        EndDialog(static_cast<int>(id));
        return TRUE;
    }
    return CEditor_Dlg::OnCommand(wParam, lParam);
}
