// Preset files: a device's channel names and channel settings, saved under a name
// the user chooses in the "Preset" folder of the current directory.
#pragma once

#include "DeviceData.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kPresetFolder = "Preset";
inline constexpr const char* kPresetExtension = ".prs";

enum class PresetResult { Ok, BadName, WriteFailed, NotFound, BadFile };

// A name that makes one plain file inside the folder: 1 to 64 bytes, no path
// separators, no control characters, none of <>:"|?*, no leading dot and no
// leading or trailing space, no trailing dot.
bool IsSafePresetName(const std::string& name);

// The folder and its files are reached without following a symbolic link: a
// "Preset" that is a link is no preset folder, and a link in it is no preset.

// The names of the presets in the folder, sorted.
std::vector<std::string> ListPresets();
bool PresetExists(const std::string& name);

// Writes the preset whole or not at all: a save that fails keeps the preset of
// that name as it was and adds no file.
PresetResult SavePreset(const std::string& name, const DeviceData& data);
// Replaces the device's channel names and settings by the preset's; nothing changes
// when the file is missing or is no preset.
PresetResult LoadPreset(const std::string& name, DeviceData& data);
