// The card's gain slider: at rest, focused, while its knob is dragged, and disabled.
#include "BitmapSlider.h"
#include "Gallery.h"

#include "platform/App.h"
#include "platform/Input.h"
#include "vantor/VantorResources.h"

using platform::input::MouseDown;
using platform::input::MouseMove;
using platform::input::MouseUp;

void SliderStates(Gallery& gallery) {
    CBitmapSlider slider;
    slider.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 114, 29), &gallery.Host(), 1011);
    slider.SetTrackBitmaps(IDB_SLIDER_TRACK, IDB_SLIDER_LIT, FALSE, CBitmapSlider::CLR_FROM_PIXEL, 0, 0);
    slider.SetKnobBitmaps(IDB_SLIDER_KNOB, IDB_SLIDER_KNOB_LIT, FALSE, CBitmapSlider::CLR_FROM_PIXEL, 0, 0);
    slider.SetRange(0, 750);
    slider.SetPos(375);  // knob centre at x 52
    gallery.Save(&slider, "slider_normal");

    slider.SetFocus();
    platform::ProcessPendingEvents();
    gallery.Save(&slider, "slider_focused");
    gallery.Host().SetFocus();

    MouseDown(&slider, CPoint(52, 9));
    MouseMove(&slider, CPoint(75, 9), MK_LBUTTON);
    gallery.Save(&slider, "slider_dragging");
    MouseUp(&slider, CPoint(75, 9));
    gallery.Host().SetFocus();

    slider.Enable(FALSE);
    gallery.Save(&slider, "slider_disabled");
}
