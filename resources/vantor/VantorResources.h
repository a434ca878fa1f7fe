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

// The device card (dialog 130) and its controls.
constexpr UINT IDD_DEVICE_CARD = 130;
constexpr UINT IDC_CARD_MUTE = 1003;
constexpr UINT IDC_CARD_CLOSE = 1004;
constexpr UINT IDC_CARD_LEVEL = 1005;
constexpr UINT IDC_CARD_NAME = 1006;
constexpr UINT IDC_CARD_LOCATION = 1007;
constexpr UINT IDC_CARD_GROUP = 1008;
constexpr UINT IDC_CARD_ADDRESS = 1009;
constexpr UINT IDC_CARD_LINK = 1010;
constexpr UINT IDC_CARD_SLIDER = 1011;
constexpr UINT IDC_CARD_FRAME = 1012;
constexpr UINT IDC_CARD_PORT = 1014;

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

// The channel copy dialog (dialog 140) and its controls.
constexpr UINT IDD_COPY_CHANNEL = 140;
constexpr UINT IDC_COPY_DIR_LABEL = 1015;
constexpr UINT IDC_COPY_INPUT = 1016;   // radio group: input channels (0)
constexpr UINT IDC_COPY_OUTPUT = 1017;  // output channels (1)
constexpr UINT IDC_COPY_FRAME_LEFT = 1018;
constexpr UINT IDC_COPY_FRAME_RIGHT = 1019;
constexpr UINT IDC_COPY_SRC_DEVICE = 1020;
constexpr UINT IDC_COPY_DST_DEVICE = 1021;
constexpr UINT IDC_COPY_SRC_CHANNEL = 1022;
constexpr UINT IDC_COPY_TARGET_FIRST = 1031;  // 1031 to 1038: target channels 0 to 7
constexpr UINT IDC_COPY_TARGETS_LABEL = 1039;
constexpr UINT IDC_COPY_ALL_TARGETS = 1040;
constexpr UINT IDC_COPY_ALL_PARAMS = 1041;
constexpr UINT IDC_COPY_PARAM_FIRST = 1042;  // 1042 to 1052: parameters 0 to 10
constexpr UINT IDC_COPY_SRC_DEVICE_LABEL = 1060;
constexpr UINT IDC_COPY_DST_DEVICE_LABEL = 1061;
constexpr UINT IDC_COPY_SRC_CHANNEL_LABEL = 1062;
constexpr UINT IDC_COPY_PARAMS_LABEL = 1063;

// The dialog that adds processors by address (dialog 150), opened from the
// Device menu's entry 2653.
constexpr UINT IDD_ADD_ADDRESS = 150;
constexpr UINT ID_ADD_BY_ADDRESS = 2653;
constexpr UINT IDC_ADDR_LABEL = 1070;
constexpr UINT IDC_ADDR_INPUT = 1071;  // IP address control
constexpr UINT IDC_ADDR_ADD = 1072;
constexpr UINT IDC_ADDR_LIST_LABEL = 1073;
constexpr UINT IDC_ADDR_LIST = 1074;   // the added addresses
constexpr UINT IDC_ADDR_REMOVE = 1075;
constexpr UINT IDC_ADDR_HINT = 1076;
platform::DialogTemplate AddAddressTemplate();

// The manager's images (bitmaps and icons), defined with the embedded PNG files.
std::vector<platform::ImageResource> VantorBitmaps();
std::vector<platform::ImageResource> VantorIcons();

const platform::ResourceTable& VantorResources();
