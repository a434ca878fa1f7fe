// Bitmap buttons (the card's close and mute buttons, a caption button) and colour
// buttons (push, palette and check looks) in each of their states.
#include "BitButton.h"
#include "ColorButton.h"
#include "Gallery.h"

#include "platform/Input.h"
#include "vantor/VantorResources.h"

namespace {

using platform::input::MouseDown;
using platform::input::MouseLeave;
using platform::input::MouseMove;
using platform::input::MouseUp;

constexpr DWORD kPushButton = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;

// Normal, under the mouse, pressed under the mouse; the mouse leaves afterwards.
void MouseStates(Gallery& gallery, CWnd& button, const std::string& prefix) {
    const CPoint inside(5, 5);
    gallery.Save(&button, prefix + "_normal");
    MouseMove(&button, inside);
    gallery.Save(&button, prefix + "_hover");
    MouseDown(&button, inside);
    gallery.Save(&button, prefix + "_pressed");
    MouseUp(&button, inside);
    MouseLeave(&button);
}

void DisabledState(Gallery& gallery, CWnd& button, const std::string& name) {
    button.EnableWindow(FALSE);
    gallery.Save(&button, name);
    button.EnableWindow(TRUE);
}

void CloseButton(Gallery& gallery) {
    CBitButton button;
    button.Create("", kPushButton, CRect(10, 10, 34, 32), &gallery.Host(), 1004);
    button.LoadBitmaps(IDB_CLOSE, IDB_CLOSE_HOT, IDB_CLOSE_HOT, IDB_CLOSE_HOT, IDB_CLOSE_HOT, IDB_CLOSE_HOT);
    MouseStates(gallery, button, "bitbutton_close");
    DisabledState(gallery, button, "bitbutton_close_disabled");
}

void MuteButton(Gallery& gallery) {
    CBitButton button;
    button.Create("", kPushButton, CRect(10, 10, 32, 30), &gallery.Host(), 1003);
    button.LoadBitmaps(IDB_MUTE_OFF, IDB_MUTE_OFF, IDB_MUTE_OFF, IDB_MUTE_ON, IDB_MUTE_ON, IDB_MUTE_ON);
    button.SetDisabledBitmaps(IDB_MUTE_OFF, IDB_MUTE_ON);
    MouseStates(gallery, button, "bitbutton_mute");
    DisabledState(gallery, button, "bitbutton_mute_disabled");
    button.SetChecked(TRUE);
    MouseStates(gallery, button, "bitbutton_mute_checked");
    DisabledState(gallery, button, "bitbutton_mute_checked_disabled");
}

void CaptionButton(Gallery& gallery) {
    CBitButton button;
    button.Create("Mute", kPushButton, CRect(10, 10, 70, 34), &gallery.Host(), 1);
    button.SetTextColors(RGB(0, 0, 0), RGB(0, 0, 200), RGB(200, 0, 0), RGB(0, 0, 0), RGB(0, 0, 200), RGB(200, 0, 0));
    MouseStates(gallery, button, "bitbutton_caption");
    DisabledState(gallery, button, "bitbutton_caption_disabled");
}

void PushLook(Gallery& gallery) {
    CColorButton button;
    button.Create("未连接", kPushButton, CRect(10, 10, 76, 38), &gallery.Host(), 1010);
    MouseStates(gallery, button, "colorbutton_push");
    platform::input::Focus(&button);
    gallery.Save(&button, "colorbutton_push_focused");
    DisabledState(gallery, button, "colorbutton_push_disabled");
    button.SetActive(TRUE);
    button.SetWindowText("已连接");
    gallery.Save(&button, "colorbutton_push_active");
    MouseMove(&button, CPoint(5, 5));
    gallery.Save(&button, "colorbutton_push_active_hover");
    MouseLeave(&button);
    button.SetLevel(600);
    gallery.Save(&button, "colorbutton_push_level");
}

void PaletteLook(Gallery& gallery) {
    CColorButton button;
    button.Create("Ch 1", kPushButton, CRect(10, 10, 60, 34), &gallery.Host(), 2);
    button.SetDrawStyle(CColorButton::DRAW_PALETTE);
    MouseStates(gallery, button, "colorbutton_palette");
    button.SetActive(TRUE);
    gallery.Save(&button, "colorbutton_palette_active");
    button.SetActive(FALSE);
    button.SetSelected(TRUE);
    gallery.Save(&button, "colorbutton_palette_selected");
    MouseMove(&button, CPoint(5, 5));
    gallery.Save(&button, "colorbutton_palette_selected_hover");
    MouseLeave(&button);
    button.SetActive(TRUE);
    gallery.Save(&button, "colorbutton_palette_selected_active");
}

void CheckLook(Gallery& gallery) {
    CColorButton button;
    button.Create("Link inputs 1 and 2", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 10, 70, 50),
                  &gallery.Host(), 3);
    MouseStates(gallery, button, "colorbutton_check");
    button.SetActive(TRUE);
    gallery.Save(&button, "colorbutton_check_active");
    MouseMove(&button, CPoint(5, 5));
    gallery.Save(&button, "colorbutton_check_active_hover");
    MouseLeave(&button);
}

}  // namespace

void ButtonStates(Gallery& gallery) {
    CloseButton(gallery);
    MuteButton(gallery);
    CaptionButton(gallery);
    PushLook(gallery);
    PaletteLook(gallery);
    CheckLook(gallery);
}
