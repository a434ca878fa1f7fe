// The main window as the rest of the manager reaches it: cards, devices and the
// discovery transports send or post their messages to g_pMainDlg.
#pragma once

#include "platform/Wnd.h"

// Set once while the main window initialises, before any worker starts; only read
// afterwards. Null while no main window exists.
extern CWnd* g_pMainDlg;

// Messages to the main window; their handlers return 1.
constexpr UINT WM_DEVICE_REMOVE = 0x720;  // wParam: the device to remove; posted by its card
constexpr UINT WM_SEARCH_RESULT = 0x721;  // wParam: TransportKind whose search list holds records
constexpr UINT WM_DEVICE_SELECT = 0x722;  // wParam: the device to select; sent by its card
