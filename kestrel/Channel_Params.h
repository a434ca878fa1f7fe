// The editor's channel settings, kept in DeviceData's ChannelParams: the start of
// the processor's settings image (core/Settings_Image.h), eight input and eight
// output channels, then the channel link groups.
#pragma once

#include "DeviceData.h"
#include "core/Settings_Image.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

static_assert(sizeof(SettingsImage) <= sizeof(DeviceData::ChannelParams), "the settings image must fit ChannelParams");

// The settings a channel copy can move, numbered as the copy request numbers them.
enum ChannelSetting {
    SettingGain,
    SettingPhase,
    SettingMute,
    SettingEq,
    SettingDelay,
    SettingHighPass,
    SettingLowPass,
    SettingCompressor,
    SettingGateOrLimiter,  // noise gate of an input, limiter of an output
    SettingFeedback,       // inputs only
    SettingDynamicEq,      // inputs only
    kSettingCount
};

// Where one setting lies inside a channel; Size 0: the channel has no such setting.
struct SettingSpan {
    std::size_t Offset;
    std::size_t Size;
};
SettingSpan InputSettingSpan(int setting);
SettingSpan OutputSettingSpan(int setting);

// What every channel has, of either direction.
ChannelCore& CoreOf(ChannelBlock& block, ChannelDirection direction, int channel);
// The link group numbers of the channels of one direction.
std::uint8_t* LinksOf(ChannelBlock& block, ChannelDirection direction);
const std::uint8_t* LinksOf(const ChannelBlock& block, ChannelDirection direction);

// The channel settings inside a device's data.
inline ChannelBlock& Channels(DeviceData& data) { return *reinterpret_cast<ChannelBlock*>(data.ChannelParams); }
inline const ChannelBlock& Channels(const DeviceData& data) {
    return *reinterpret_cast<const ChannelBlock*>(data.ChannelParams);
}

// Factory settings for every channel (the settings table's defaults); no channel linked.
void ResetChannels(ChannelBlock& block);

// Display lines of the settings beyond gain, phase and mute, in the current language.
std::vector<std::string> SettingLines(const InputChannel& channel);
std::vector<std::string> SettingLines(const OutputChannel& channel);
