// A processor's settings as values: the model, the info block and the settings
// image, read and written parameter by parameter, with every value checked
// against its row of the settings table.
#pragma once

#include "Machine_Table.h"
#include "Settings_Image.h"
#include "Settings_Table.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Keys keep the order they were written in, so files read like the table.
using SettingsJson = nlohmann::ordered_json;

// Bytes of the info block the settings do not name.
inline constexpr std::size_t kInfoDeviceIdOffset = 2;
inline constexpr std::size_t kInfoDeviceIdSize = 6;
inline constexpr std::size_t kInfoModelOffset = 8;  // the model code

struct ProcessorSettings {
    const MachineModel* Model = nullptr;
    std::array<std::uint8_t, kInfoBlockSize> Info{};
    std::vector<std::uint8_t> Image = std::vector<std::uint8_t>(kSettingsImageSize);

    std::span<std::uint8_t> Space(SettingSpace space);
    std::span<const std::uint8_t> Space(SettingSpace space) const;
};

// Every parameter at its default; the info block carries the model code and no identity.
ProcessorSettings DefaultSettings(const MachineModel& model);
void ResetSetting(const Setting& setting, std::span<std::uint8_t> space);

// Numbers, flags and choices as stored.
std::int64_t ReadRaw(const Setting& setting, std::span<const std::uint8_t> space);
void WriteRaw(const Setting& setting, std::span<std::uint8_t> space, std::int64_t raw);

// Whether the bytes of the parameter hold a value it can take: a number in its
// range, a text without control characters, finite taps.
bool IsValidValue(const Setting& setting, std::span<const std::uint8_t> space);

// The value as a settings file writes it: a number in the unit, 0 or 1, the
// choice's name, the text, or the list of taps.
SettingsJson ValueToJson(const Setting& setting, std::span<const std::uint8_t> space);
// Stores a value in that form; false, with the reason and nothing written, when
// it is of the wrong kind, out of range, or a text that does not fit.
bool ValueFromJson(const Setting& setting, const SettingsJson& value, std::span<std::uint8_t> space,
                   std::string& error);

// The same as text, as the command line shows and takes it (taps: numbers
// separated by commas).
std::string ValueText(const Setting& setting, std::span<const std::uint8_t> space);
bool ValueFromText(const Setting& setting, std::string_view text, std::span<std::uint8_t> space, std::string& error);

// The processor's identity, as 12 upper-case hexadecimal digits.
std::string DeviceIdText(std::span<const std::uint8_t, kInfoDeviceIdSize> id);
