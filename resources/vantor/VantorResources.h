// Resources of the processor manager: dialog templates, menus, strings, bitmaps, icons.
#pragma once

#include "platform/Resources.h"

#include <vector>

// Bitmaps of the device card.
constexpr UINT IDB_MUTE_ON = 131;      // red crossed-out loudspeaker
constexpr UINT IDB_MUTE_OFF = 132;     // green loudspeaker
constexpr UINT IDB_CLOSE = 133;        // white cross
constexpr UINT IDB_CLOSE_HOT = 134;    // red cross
constexpr UINT IDB_SLIDER_LIT = 2001;  // orange bar
constexpr UINT IDB_SLIDER_TRACK = 2002;  // black bar
constexpr UINT IDB_SLIDER_KNOB = 2003;   // grey ring
constexpr UINT IDB_SLIDER_KNOB_LIT = 2004;  // orange-filled ring
constexpr UINT IDR_VANTOR_ICON = 128;

// The manager's images (bitmaps and icons), defined with the embedded PNG files.
std::vector<platform::ImageResource> VantorBitmaps();
std::vector<platform::ImageResource> VantorIcons();

const platform::ResourceTable& VantorResources();
