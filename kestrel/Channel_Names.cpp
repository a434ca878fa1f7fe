#include "Channel_Names.h"

#include "DataConver_Text.h"

namespace {

const std::uint8_t* NameField(const DeviceData& data, ChannelDirection direction, int channel) {
    return direction == DirectionOutput ? data.OutputNames[channel] : data.InputNames[channel];
}

std::uint8_t* NameField(DeviceData& data, ChannelDirection direction, int channel) {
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

void SetChannelName(DeviceData& data, ChannelDirection direction, int channel, const std::string& name) {
    Set_Fixed_String(NameField(data, direction, channel), kChannelNameWidth, name);
}

void ResetChannelNames(DeviceData& data) {
    for (ChannelDirection direction : {DirectionInput, DirectionOutput}) {
        for (int c = 0; c < kMaxChannels; ++c) SetChannelName(data, direction, c, DefaultChannelName(direction, c));
    }
}
