#include "Device_Info.h"

#include "DataConver_Text.h"

namespace {

constexpr std::size_t kInfoName = 21;
constexpr std::size_t kInfoLocation = 41;
constexpr std::size_t kInfoGroup = 61;

}  // namespace

std::string GetDeviceName(const DeviceData& data) { return Get_Fixed_String(data.Info + kInfoName, kDeviceTextWidth); }

std::string GetDeviceLocation(const DeviceData& data) {
    return Get_Fixed_String(data.Info + kInfoLocation, kDeviceTextWidth);
}

std::uint8_t GetDeviceGroup(const DeviceData& data) { return data.Info[kInfoGroup]; }

