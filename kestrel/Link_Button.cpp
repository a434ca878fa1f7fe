#include "Link_Button.h"

#include "ColorButton.h"

void MarkLinkButtonInactive(CColorButton* button) {
    if (button && button->GetSafeHwnd()) button->SetActive(FALSE);
}
