#include "ParentArea.h"

void InvalidateParentArea(CWnd* control, BOOL erase) {
    CWnd* parent = control->GetParent();
    if (!parent) return;
    CRect area;
    control->GetWindowRect(&area);
    parent->ScreenToClient(&area);
    parent->InvalidateRect(&area, erase);
}
