// Settings files: a processor's settings as JSON, the form preset files and
// vantorctl use. docs/settings-file-format.md describes it for others.
//
//   {"format": "kestrel-settings", "version": 1, "model": 2,
//    "name": "Hall", ..., "in1": {"name": "In A", "gain": -3.5, "peq1": {...}, ...}, ...}
//
// Keys are the parameter paths of the settings table, split at their dots. A file
// of a newer version is refused; unknown keys, parameters the model lacks and
// values out of range are refused with the path they concern.
#pragma once

#include "Settings_Values.h"

#include <string>

inline constexpr const char* kSettingsFormat = "kestrel-settings";
inline constexpr int kSettingsFormatVersion = 1;

// Whether a JSON file is of the format and of a version up to `version`; false,
// with the reason ("not a PEQ set file", "... newer than this program reads"),
// when not. `what` names the kind of file: "settings file".
bool CheckFileFormat(const SettingsJson& file, const char* format, int version, const std::string& what,
                     std::string& error);

// Every parameter the model has, device texts first.
SettingsJson SettingsToJson(const ProcessorSettings& settings);

// The model a settings file is for; nullptr, with the reason, when the file is
// no settings file, of a newer version, or for no known model.
const MachineModel* SettingsFileModel(const SettingsJson& file, std::string& error);

// Overlays the parameters the file names on `settings`, whose model must be the
// file's. Parameters the file leaves out keep their values. On failure nothing
// changes and `error` names the first bad key or value.
bool ApplySettingsJson(const SettingsJson& file, ProcessorSettings& settings, std::string& error);

// Reads and writes whole files. Writing goes to a temporary file in the same
// folder that replaces the old one only once it is complete.
bool ReadSettingsFile(const std::string& path, ProcessorSettings& settings, std::string& error);
bool WriteSettingsFile(const std::string& path, const ProcessorSettings& settings, std::string& error);
