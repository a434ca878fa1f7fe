// Messages the skinned controls send or post to their parent window.
#pragma once

#include "platform/Messages.h"

constexpr UINT WM_BUTTON_CLICKED = WM_USER + 500;     // wParam: control id; posted
constexpr UINT WM_BUTTON_DBLCLICKED = WM_USER + 501;  // wParam: control id; posted
constexpr UINT WM_NUMEDIT_ARROW = 0x6BC;              // wParam: control id, lParam: key code; posted
constexpr UINT WM_SLIDER_MOVING = 0x28D1;             // wParam: control id, lParam: position; posted
constexpr UINT WM_SLIDER_MOVED = 0x28D2;              // wParam: control id, lParam: position; posted
constexpr UINT WM_NUMEDIT_CHANGED = 0x291C;           // wParam: 0, lParam: control id; sent
