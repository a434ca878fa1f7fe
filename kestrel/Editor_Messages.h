// Messages the device editor sends to its device's card.
#pragma once

#include "platform/Messages.h"

// lParam nonzero: the link to the processor is up; 0: it is down.
constexpr UINT WM_LINK_STATE = 0x5F7;
// The device's name, location or group changed (in DeviceData's Info).
constexpr UINT WM_DEVICE_TEXTS = 0x5F8;
