// PEQ sets: one channel's EQ bands and crossovers, kept by name in the "PEQSet"
// folder and loaded onto any channel, input or output.
//
//   {"format": "kestrel-peq-set", "version": 1,
//    "peq1": {"gain": -3, "freq": 63, "q": 4, "type": "peak", "bypass": 0}, ...,
//    "hpf": {...}, "lpf": {...}}
//
// The values are written as in settings files. A file of a newer version, a key
// no channel has or a value out of range is refused, and nothing changes.
#pragma once

#include "Named_Store.h"
#include "Settings_Image.h"
#include "Settings_Values.h"

#include <string>
#include <string_view>

inline constexpr const char* kPeqSetFormat = "kestrel-peq-set";
inline constexpr int kPeqSetVersion = 1;

CNamed_Store Peq_Set_Store();

// Whether the parameter, below its channel's path, is one a PEQ set keeps
// ("peq3.freq", "hpf.type").
bool Is_Peq_Set_Key(std::string_view key);

std::string Peq_Set_Text(const ProcessorSettings& settings, ChannelDirection direction, int channel);
// Sets every parameter the file names on the channel (0-based) of `settings`.
bool Apply_Peq_Set(std::string_view text, ProcessorSettings& settings, ChannelDirection direction, int channel,
                   std::string& error);
