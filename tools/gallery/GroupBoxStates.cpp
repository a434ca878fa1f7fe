// Group boxes: the card's frame selected and not, disabled, the three frame looks and
// the three caption placements.
#include "Gallery.h"
#include "SxGroupBox.h"

#include <string>

namespace {

constexpr DWORD kGroupBox = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
const CRect kCardFrame(2, 3, 182, 101);  // about the size of the card's frame

void CardFrame(Gallery& gallery) {
    CSxGroupBox box;
    box.Create("", kGroupBox, kCardFrame, &gallery.Host(), 1012);
    box.SetSelected(TRUE);
    gallery.Save(&box, "groupbox_card_selected");
    box.SetSelected(FALSE);
    gallery.Save(&box, "groupbox_card_deselected");
    box.EnableWindow(FALSE);
    gallery.Save(&box, "groupbox_card_disabled");
}

void FrameLook(Gallery& gallery, int style, const std::string& name) {
    CSxGroupBox box;
    box.Create("", kGroupBox, kCardFrame, &gallery.Host(), 1);
    box.SetLineColors(RGB(0, 0, 160), RGB(0, 160, 0), FALSE);
    box.SetFrameStyle(style);
    gallery.Save(&box, name);
}

void Caption(Gallery& gallery, DWORD align, const std::string& name) {
    CSxGroupBox box;
    box.Create("Group 3", kGroupBox | align, kCardFrame, &gallery.Host(), 2);
    box.SetLineColors(RGB(60, 60, 60), RGB(255, 255, 255), FALSE);
    box.SetCaptionColor(RGB(0, 0, 160), FALSE);
    gallery.Save(&box, name);
    box.EnableWindow(FALSE);
    gallery.Save(&box, name + "_disabled");
}

}  // namespace

void GroupBoxStates(Gallery& gallery) {
    CardFrame(gallery);
    FrameLook(gallery, CSxGroupBox::FRAME_SINGLE, "groupbox_single");
    FrameLook(gallery, CSxGroupBox::FRAME_ETCHED, "groupbox_etched");
    FrameLook(gallery, CSxGroupBox::FRAME_DOUBLE, "groupbox_double");
    Caption(gallery, BS_LEFT, "groupbox_caption_left");
    Caption(gallery, BS_CENTER, "groupbox_caption_centre");
    Caption(gallery, BS_RIGHT, "groupbox_caption_right");
}
