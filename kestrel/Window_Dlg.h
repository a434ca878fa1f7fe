// CWindow_Dlg: a dialog of the channel windows. Enter and Escape end no dialog of the
// editor: the dialog takes the focus, which also finishes a number being typed; its
// buttons end it. Its texts come from an in-memory template in the user's language.
#pragma once

#include "platform/Dialog.h"

class CWindow_Dlg : public CDialog {
protected:
    // The template, kept for the modal run; DoModal shows it over parent.
    void UseTemplate(platform::DialogTemplate dialog, CWnd* parent);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The template font of the user's language.
    static const char* FontFace();

private:
    platform::DialogTemplate m_template;
};
