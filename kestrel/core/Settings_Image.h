// The settings a processor keeps, as the byte image it keeps them in: eight input
// and eight output channels with their links (the layout the editor has always
// kept in DeviceData's ChannelParams), then the channel names, the mixing matrix
// and the FIR filters of the outputs. Packed, little-endian; levels in tenths of
// a dB and times in milliseconds unless noted. What each byte means, its range and
// its default are in the settings table (Settings_Table.h).
#pragma once

#include "DataConver_Names.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kMaxChannels = 8;

// The two kinds of channel; the values are those of the copy request's Mode.
enum ChannelDirection { DirectionInput = 0, DirectionOutput = 1 };
inline constexpr int kEqBands = 10;
inline constexpr int kDynamicEqBands = 4;
inline constexpr int kLinkGroups = 4;  // link group numbers 1 to 4; 0: not linked

// Gain limits of a channel, tenths of a dB.
inline constexpr int kMinGain = -600;
inline constexpr int kMaxGain = 120;

inline constexpr int kFirTapBytes = 2048;  // 512 taps, big-endian IEEE single precision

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

// One crosspoint of the mixing matrix: how much of an input an output takes.
struct MatrixPoint {
    std::uint8_t On;
    std::int16_t Gain;
};

struct SettingsImage {
    ChannelBlock Channels;
    std::uint8_t InputNames[kMaxChannels][kChannelNameWidth];  // fixed-width GBK
    std::uint8_t OutputNames[kMaxChannels][kChannelNameWidth];
    MatrixPoint Matrix[kMaxChannels][kMaxChannels];  // [output][input]
    FirParamRecord FirParams[kMaxChannels];          // the design of each output's FIR filter
    std::uint8_t FirTaps[kMaxChannels][kFirTapBytes];  // CoefsToBytes form
    // Nonzero: every EQ band of the channel is off, whatever its own switch (to
    // compare with and without the EQ). Layout 2 on.
    std::uint8_t InputEqBypass[kMaxChannels];
    std::uint8_t OutputEqBypass[kMaxChannels];
};
#pragma pack(pop)

// Raised whenever the image's layout changes; a processor reports its own.
inline constexpr std::uint16_t kLayoutVersion = 2;
inline constexpr std::size_t kSettingsImageSize = sizeof(SettingsImage);
static_assert(kSettingsImageSize == 19328);
