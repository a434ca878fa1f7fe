#include "Channel_Names.h"

#include "DataConver_Text.h"

namespace {

const std::uint8_t* NameField(const DeviceData& data, ChannelDirection direction, int channel) {
    return direction == DirectionOutput ? data.OutputNames[channel] : data.InputNames[channel];
}

}  // namespace

std::string DefaultChannelName(ChannelDirection direction, int channel) {
    return std::string(direction == DirectionOutput ? OutChannelNames[channel] : InChannelNames[channel]);
}

std::string GetChannelName(const DeviceData& data, ChannelDirection direction, int channel) {
    return Get_Fixed_String(NameField(data, direction, channel), kChannelNameWidth);
}

std::string ShownChannelName(const DeviceData& data, ChannelDirection direction, int channel) {
    std::string name = GetChannelName(data, direction, channel);
    return name.empty() ? DefaultChannelName(direction, channel) : name;
}

