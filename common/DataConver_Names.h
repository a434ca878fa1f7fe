// DataConver, name half: the fixed texts under which channels, functional modules,
// crossover filter types and copyable parameters are shown, the channel colours, and
// two small text formatters. Strings are UTF-8.
//
// The interface language is the caller's choice: tables that exist in both languages
// come as a Chinese and an English (_En) copy, helpers as two variants, and a helper
// that picks the language itself takes it as an int (nonzero Chinese, as the device
// editor's GetLanguage_Type answers). This module asks no one for it, so that common/
// stays free of the editor library.
#pragma once

#include "platform/GdiPlus.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr int kChannelCount = 8;
inline constexpr int kChannelNameWidth = 16;
inline constexpr int kParamCount = 11;
inline constexpr int kFilterTypeCount = 16;

// The eight fixed-width channel name fields of one direction, as DeviceData keeps them
// in InputNames and OutputNames: GBK, 16 bytes each, space padded.
using ChannelNameFields = std::uint8_t[kChannelCount][kChannelNameWidth];

// Default channel names, the same in both languages: "In A" .. "In H", "Out1" .. "Out8".
extern const std::array<std::string_view, kChannelCount> InChannelNames;
extern const std::array<std::string_view, kChannelCount> OutChannelNames;

// Names of the parameters a channel copy can take, index = parameter number. Entry 8
// is empty: its text depends on the copy direction and the dialog supplies it.
extern const std::array<std::string_view, kParamCount> ParamNames;
extern const std::array<std::string_view, kParamCount> ParamNames_En;

// Crossover filter types "BW_6" .. "LR_48": Butterworth, Bessel and Linkwitz-Riley
// families, the number being the slope in dB per octave.
extern const std::array<std::string_view, kFilterTypeCount> FilterNames;

// Trace colours of channels 1 to 8, and the opaque white drawn beside them.
extern const std::array<Gdiplus::Color, kChannelCount> ChannelColors;
extern const Gdiplus::Color WhiteColor;

// The design parameters of one FIR filter as a device keeps them.
#pragma pack(push, 1)
struct FirParamRecord {
    std::uint16_t Order;
    std::uint16_t Type;
    std::uint16_t LowFreq;
    std::uint16_t HighFreq;
    std::uint16_t Window;
    std::uint8_t Attenuation;
};
#pragma pack(pop)
static_assert(sizeof(FirParamRecord) == 11);

// Parameter name `nIndex` in the language `nLanguage`; empty outside 0..10.
std::string Get_Param_Name(int nIndex, int nLanguage);

// Filter type name `nIndex`; empty above 15.
std::string Get_Filter_Name(unsigned int nIndex);

// Title of a functional module of channel `nChannel` (0..7): the module's prefix
// followed, for most modules, by the channel's name from its field (an empty field
// stays empty). Input channels have the modules 0 to 6, output channels 8 to 13; any
// other module value gives the channel name alone. A channel outside 0..7 is a
// programming error (asserted); release builds then treat its name as empty.
std::string Get_In_Module_Name(int nChannel, int nModule, const ChannelNameFields& inputNames);
std::string Get_In_Module_Name_En(int nChannel, int nModule, const ChannelNameFields& inputNames);
std::string Get_Out_Module_Name(int nChannel, int nModule, const ChannelNameFields& outputNames);
std::string Get_Out_Module_Name_En(int nChannel, int nModule, const ChannelNameFields& outputNames);

// "a.b.c.d" of four address bytes, first byte first.
std::string Get_Ip_String(std::span<const std::uint8_t, 4> ip);

// The record as Chinese text, one line per field after a first line naming the output
// channel, every line ending in a line feed. There is no English variant.
std::string Get_Fir_Param_Text(const FirParamRecord& record, int nChannel);
