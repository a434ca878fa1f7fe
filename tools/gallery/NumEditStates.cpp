// The card's gain number box (linear, -60.0 to 15.0): at rest, focused with its text
// selected, and disabled.
#include "Gallery.h"
#include "NumEdit.h"

#include "platform/Input.h"

void NumEditStates(Gallery& gallery) {
    CNumEdit edit;
    edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 60, 30), &gallery.Host(), 1005);
    edit.SetType(CNumEdit::NUMTYPE_LINEAR, "");
    edit.SetRange(0, 750, 1);
    edit.SetScale(0.1);
    edit.SetOffset(60.0);
    edit.SetValue(600);
    gallery.Save(&edit, "numedit_normal");

    platform::input::Focus(&edit);
    gallery.Save(&edit, "numedit_focused");
    gallery.Host().SetFocus();

    edit.EnableWindow(FALSE);
    gallery.Save(&edit, "numedit_disabled");
}
