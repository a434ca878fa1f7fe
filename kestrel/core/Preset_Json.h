// Preset files: a whole processor's settings in the settings file format
// (Settings_Json.h), with the moment they were saved, kept by name in the
// "Preset" folder. A preset loads onto any model: the channels both models have
// take the preset's settings, and what the other model lacks is named first so
// the user can be asked.
#pragma once

#include "Named_Store.h"
#include "Settings_Json.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kPresetExtension = ".json";

// The preset folder of the current directory.
CNamed_Store Preset_Store();

// The file's text: the settings file with "saved" (UTC, "2026-12-15T13:05:00Z").
std::string Preset_Text(const ProcessorSettings& settings, const std::string& saved);
// The current moment as "saved" writes it.
std::string Saved_Now();

struct Preset_Content {
    ProcessorSettings Settings;  // the preset's own model, every parameter checked
    std::string Saved;           // empty when the file does not say
};

// Reads a preset's text; false, with the reason, for a damaged file, a file of a
// newer version, or one for no known model.
bool Read_Preset(std::string_view text, Preset_Content& preset, std::string& error);

// What of a preset of model `from` has no place on `to`: the channels ("in5",
// "out7") and FIR filters ("out1.fir") `to` lacks, in channel order. Empty when
// `to` has everything.
std::vector<std::string> Preset_Dropped(const MachineModel& from, const MachineModel& to);

// Copies every processing setting both models have (channel names, modules,
// links, matrix, FIR taps and their design) from the preset onto `settings`. The
// processor's own texts and the card's state in the info block stay as they are.
void Apply_Preset(const ProcessorSettings& preset, ProcessorSettings& settings);
