// The fields of DeviceData's Info the editor reads and writes: the processor's
// info block as discovery received it (a demonstration device's is the editor's).
#pragma once

#include "DeviceData.h"

#include <cstdint>
#include <string>

inline constexpr std::size_t kInfoMachineType = 8;  // our processors' model code
inline constexpr int kDeviceTextWidth = 20;

std::string GetDeviceName(const DeviceData& data);
std::string GetDeviceLocation(const DeviceData& data);
std::uint8_t GetDeviceGroup(const DeviceData& data);

