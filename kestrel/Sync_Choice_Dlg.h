// Asked when a device edited while offline links to a processor whose settings
// differ: Push (this computer's settings to the processor) or Pull (the
// processor's to this computer). DoModal answers IDC_SYNC_PUSH, IDC_SYNC_PULL,
// or IDCANCEL when the window is closed without a choice.
#pragma once

#include "Editor_Dlg.h"

class CSync_Choice_Dlg : public CEditor_Dlg {
public:
    explicit CSync_Choice_Dlg(CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
