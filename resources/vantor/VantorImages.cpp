// The manager's bitmaps and icon: PNG files made by make_images.py, embedded at build time.
#include "vantor/VantorResources.h"

#include <cstddef>

#define VANTOR_IMAGE(stem)                            \
    extern const unsigned char vantor_images_##stem[]; \
    extern const std::size_t vantor_images_##stem##_size

VANTOR_IMAGE(mute_on);
VANTOR_IMAGE(mute_off);
VANTOR_IMAGE(close);
VANTOR_IMAGE(close_hot);
VANTOR_IMAGE(slider_lit);
VANTOR_IMAGE(slider_track);
VANTOR_IMAGE(slider_knob);
VANTOR_IMAGE(slider_knob_lit);
VANTOR_IMAGE(icon128);

#undef VANTOR_IMAGE

std::vector<platform::ImageResource> VantorBitmaps() {
    return {
        {IDB_MUTE_ON, vantor_images_mute_on, vantor_images_mute_on_size},
        {IDB_MUTE_OFF, vantor_images_mute_off, vantor_images_mute_off_size},
        {IDB_CLOSE, vantor_images_close, vantor_images_close_size},
        {IDB_CLOSE_HOT, vantor_images_close_hot, vantor_images_close_hot_size},
        {IDB_SLIDER_LIT, vantor_images_slider_lit, vantor_images_slider_lit_size},
        {IDB_SLIDER_TRACK, vantor_images_slider_track, vantor_images_slider_track_size},
        {IDB_SLIDER_KNOB, vantor_images_slider_knob, vantor_images_slider_knob_size},
        {IDB_SLIDER_KNOB_LIT, vantor_images_slider_knob_lit, vantor_images_slider_knob_lit_size},
    };
}

std::vector<platform::ImageResource> VantorIcons() {
    return {{IDR_VANTOR_ICON, vantor_images_icon128, vantor_images_icon128_size}};
}
