// What the editor's dialogs share: Enter and Escape never close them, Ctrl+Z and
// Ctrl+Y undo and redo the device's changes, and their texts come in both languages.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialog.h"

#include <initializer_list>

class CEditor_Dlg : public CDialog {
public:
    using CDialog::CDialog;

protected:
    struct Caption {
        UINT id;  // 0: the dialog's title
        const char* chinese;
        const char* english;
    };
    void SetCaptions(std::initializer_list<Caption> captions);
    CComboBox* List(UINT id) const { return static_cast<CComboBox*>(GetDlgItem(static_cast<int>(id))); }
    // Shows or hides a control.
    void ShowItem(UINT id, bool show) const;

    BOOL PreTranslateMessage(MSG* pMsg) override;
};
