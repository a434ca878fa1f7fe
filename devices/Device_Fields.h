// The processor's info block as DeviceData keeps it in its Info field, and the two
// card fields of that block which the card writes.
#pragma once

#include "DeviceData.h"
#include "FoundDevice.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(sizeof(DeviceInfoBlock) <= sizeof(DeviceData::Info));

inline DeviceInfoBlock ReadInfoBlock(const DeviceData& data) {
    DeviceInfoBlock info;
    std::memcpy(&info, data.Info, sizeof info);
    return info;
}

inline std::uint8_t ReadCardSwitch(const DeviceData& data) { return data.Info[offsetof(DeviceInfoBlock, CardSwitch)]; }

inline void WriteCardSwitch(DeviceData& data, std::uint8_t on) { data.Info[offsetof(DeviceInfoBlock, CardSwitch)] = on; }

inline void WriteCardLevel(DeviceData& data, std::uint16_t level) {
    data.Info[offsetof(DeviceInfoBlock, CardLevel)] = static_cast<std::uint8_t>(level & 0xFF);
    data.Info[offsetof(DeviceInfoBlock, CardLevel) + 1] = static_cast<std::uint8_t>(level >> 8);
}
