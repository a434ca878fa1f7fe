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

// The main window (dialog 102) and its About box (dialog 100).
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDS_ABOUTBOX = 101;       // the About entry of the system menu
constexpr UINT IDD_VANTOR_DIALOG = 102;
constexpr UINT IDS_TITLE_CHINESE = 140;
constexpr UINT IDS_TITLE_ENGLISH = 141;
constexpr UINT IDM_ABOUTBOX = 0x0010;    // system command of the About entry
constexpr UINT IDC_BTN_PRESETS = 1002;
constexpr UINT IDC_BTN_DEVICE = 1013;
constexpr UINT IDC_BTN_GROUP = 1057;

// The Device menu: a submenu of demonstration models (commands 2520 to 2530 and
// 2540 to 2549), then the device's management windows and the channel copy.
constexpr UINT IDR_MENU_DEVICE = 2500;
constexpr UINT ID_DEVICE_MANAGE = 2650;
constexpr UINT ID_CHANNEL_MANAGE = 2651;
constexpr UINT ID_CHANNEL_COPY = 2652;
// The Group menu: input and output linking.
constexpr UINT IDR_MENU_GROUP = 2501;
constexpr UINT ID_INPUT_GROUP = 2640;
constexpr UINT ID_OUTPUT_GROUP = 2641;

// The manager's images (bitmaps and icons), defined with the embedded PNG files.
std::vector<platform::ImageResource> VantorBitmaps();
std::vector<platform::ImageResource> VantorIcons();

const platform::ResourceTable& VantorResources();
