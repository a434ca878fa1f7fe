// The editor's channel settings, kept in DeviceData's ChannelParams: eight input
// and eight output channels, then the channel link groups. Byte layout, packed,
// little-endian; levels in tenths of a dB, times in milliseconds unless noted.
#pragma once

#include "DeviceData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kMaxChannels = 8;

// The two kinds of channel; the values are those of the copy request's Mode.
enum ChannelDirection { DirectionInput = 0, DirectionOutput = 1 };
inline constexpr int kEqBands = 10;
inline constexpr int kDynamicEqBands = 4;
inline constexpr int kLinkGroups = 4;  // link group numbers 1 to 4; 0: not linked

// Gain limits of a channel, tenths of a dB.
inline constexpr int kMinGain = -600;
inline constexpr int kMaxGain = 120;

#pragma pack(push, 1)
struct EqBand {
    std::int16_t Gain;
    std::uint16_t Frequency;  // Hz
    std::uint16_t Q;          // hundredths
    std::uint8_t Type;        // 0 peak, 1 low shelf, 2 high shelf
    std::uint8_t Bypass;
};

struct CrossoverFilter {
    std::uint16_t Frequency;  // Hz
    std::uint8_t Type;        // 0 to 15: BW_6 ... LR_48
    std::uint8_t Bypass;      // nonzero: the filter is off
};

struct Compressor {
    std::int16_t Threshold;
    std::uint16_t Ratio;  // tenths: 40 is 4.0:1
    std::uint16_t Attack;
    std::uint16_t Release;
    std::int16_t MakeUp;
    std::uint8_t Bypass;
};

struct NoiseGate {
    std::int16_t Threshold;
    std::uint16_t Attack;
    std::uint16_t Hold;
    std::uint16_t Release;
    std::uint8_t Bypass;
};

struct Limiter {
    std::int16_t Threshold;
    std::uint16_t Attack;
    std::uint16_t Release;
    std::uint8_t Bypass;
};

struct FeedbackSuppressor {
    std::uint8_t Sensitivity;  // 1 to 10
    std::uint8_t Filters;      // notch filters in use, up to 12
    std::uint8_t Bypass;
};

struct DynamicEqBand {
    std::uint16_t Frequency;
    std::uint16_t Q;
    std::int16_t Threshold;
    std::int16_t Gain;
    std::uint16_t Ratio;
    std::uint16_t Attack;
    std::uint16_t Release;
    std::uint8_t Type;
    std::uint8_t Bypass;
};

// What every channel has.
struct ChannelCore {
    std::int16_t Gain;
    std::uint8_t Phase;  // nonzero: inverted
    std::uint8_t Mute;
    EqBand Eq[kEqBands];
    std::uint32_t Delay;  // hundredths of a millisecond
    CrossoverFilter HighPass;
    CrossoverFilter LowPass;
    Compressor Comp;
};

struct InputChannel {
    ChannelCore Core;
    NoiseGate Gate;
    FeedbackSuppressor Feedback;
    DynamicEqBand DynamicEq[kDynamicEqBands];
};

struct OutputChannel {
    ChannelCore Core;
    Limiter Limit;
};

struct ChannelBlock {
    InputChannel Inputs[kMaxChannels];
    OutputChannel Outputs[kMaxChannels];
    std::uint8_t InputLinks[kMaxChannels];  // link group of each input channel
    std::uint8_t OutputLinks[kMaxChannels];
};
#pragma pack(pop)

static_assert(sizeof(ChannelBlock) <= sizeof(DeviceData::ChannelParams), "channel settings must fit ChannelParams");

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

// Factory settings for every channel; no channel linked.
void ResetChannels(ChannelBlock& block);

// Display lines of the settings beyond gain, phase and mute, in the current language.
std::vector<std::string> SettingLines(const InputChannel& channel);
std::vector<std::string> SettingLines(const OutputChannel& channel);
