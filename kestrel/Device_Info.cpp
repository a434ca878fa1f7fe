#include "Device_Info.h"

#include "DataConver_Text.h"

namespace {

constexpr std::size_t kInfoName = 21;
constexpr std::size_t kInfoLocation = 41;
constexpr std::size_t kInfoGroup = 61;

}  // namespace

std::string GetDeviceName(const DeviceData& data) { return Get_Fixed_String(data.Info + kInfoName, kDeviceTextWidth); }

void SetDeviceName(DeviceData& data, const std::string& name) {
    Set_Fixed_String(data.Info + kInfoName, kDeviceTextWidth, name);
}

std::string GetDeviceLocation(const DeviceData& data) {
    return Get_Fixed_String(data.Info + kInfoLocation, kDeviceTextWidth);
}

void SetDeviceLocation(DeviceData& data, const std::string& location) {
    Set_Fixed_String(data.Info + kInfoLocation, kDeviceTextWidth, location);
}

std::uint8_t GetDeviceGroup(const DeviceData& data) { return data.Info[kInfoGroup]; }

void SetDeviceGroup(DeviceData& data, std::uint8_t group) { data.Info[kInfoGroup] = group; }
