/*
 * Saves and loads binary presets of fixed size: a packed image holding a magic, a version, the
 * machine type, eight input and eight output names of 16 bytes each, and the channel block. Files
 * live in the Preset folder and are reached through CSafe_Folder. Every public function checks the
 * name with IsSafePresetName before touching the folder. A load accepts only a file of exactly the
 * image's size whose magic and version match, and it clears unknown link groups before copying
 * into DeviceData.
 */
#include "Preset_File.h"

#include "Channel_Params.h"
#include "Device_Info.h"

#include "platform/Safe_Folder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string_view>

namespace fs = std::filesystem;
using platform::CSafe_Folder;

namespace {

constexpr char kMagic[4] = {'K', 'P', 'R', 'S'};
constexpr std::uint8_t kVersion = 1;
// Counts bytes rather than characters, so a multi-byte UTF-8 name reaches the limit sooner.
constexpr std::size_t kMaxNameBytes = 64;

#pragma pack(push, 1)
// Packed to one byte so the struct has no padding, because it is written and read as raw bytes.
// Any change to its fields changes which files a load accepts, since both size and layout are
// compared byte for byte.
struct PresetImage {
    char Magic[4];
    std::uint8_t Version;
    std::uint8_t MachineType;  // the model the preset was saved from
    std::uint8_t Reserved[2];
    std::uint8_t InputNames[8][16];
    std::uint8_t OutputNames[8][16];
    ChannelBlock Channels;
};
#pragma pack(pop)

std::string PresetFile(const std::string& name) { return name + kPresetExtension; }

// The "Preset" folder of the current directory; a link at its name is no folder.
CSafe_Folder PresetFolder(CSafe_Folder::OpenMode mode = CSafe_Folder::OpenMode::Existing) {
    return CSafe_Folder(kPresetFolder, mode);
}

// Link groups index lists; a file with other numbers gets its channels unlinked.
void DropUnknownLinks(ChannelBlock& block) {
    for (std::uint8_t& group : block.InputLinks) group = group <= kLinkGroups ? group : 0;
    for (std::uint8_t& group : block.OutputLinks) group = group <= kLinkGroups ? group : 0;
}

}  // namespace

bool IsSafePresetName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    // Rejecting a leading dot also rules out "." and "..".
    if (name.front() == '.' || name.front() == ' ' || name.back() == ' ' || name.back() == '.') return false;
    constexpr std::string_view kForbidden = "/\\<>:\"|?*";
    return std::ranges::none_of(name, [&](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        // The cast to unsigned makes bytes of 0x80 and above pass, so UTF-8 names are allowed
        // instead of being rejected as negative by the c < 0x20 test.
        return c < 0x20 || c == 0x7F || kForbidden.find(ch) != std::string_view::npos;
    });
}

std::vector<std::string> ListPresets() {
    std::vector<std::string> names;
    for (const std::string& file : PresetFolder().ListFiles()) {
        const fs::path path(file);
        if (path.extension() == kPresetExtension) names.push_back(path.stem().string());
    }
    // Sorted by byte value, so uppercase names come before lowercase ones.
    std::ranges::sort(names);
    return names;
}

bool PresetExists(const std::string& name) {
    return IsSafePresetName(name) && PresetFolder().Exists(PresetFile(name));
}

// The old preset of the name stays whole until the new one is written out.
PresetResult SavePreset(const std::string& name, const DeviceData& data) {
    if (!IsSafePresetName(name)) return PresetResult::BadName;
    // Value-initialised so the reserved bytes are saved as zero.
    PresetImage image{};
    std::copy(std::begin(kMagic), std::end(kMagic), image.Magic);
    image.Version = kVersion;
    // Only the machine type is kept from Info, and a load never compares it with the device.
    image.MachineType = data.Info[kInfoMachineType];
    std::memcpy(image.InputNames, data.InputNames, sizeof image.InputNames);
    std::memcpy(image.OutputNames, data.OutputNames, sizeof image.OutputNames);
    std::memcpy(&image.Channels, data.ChannelParams, sizeof image.Channels);
    const bool saved = PresetFolder(CSafe_Folder::OpenMode::Create)
                           .ReplaceFile(PresetFile(name), {reinterpret_cast<const char*>(&image), sizeof image});
    return saved ? PresetResult::Ok : PresetResult::WriteFailed;
}

PresetResult LoadPreset(const std::string& name, DeviceData& data) {
    if (!IsSafePresetName(name)) return PresetResult::BadName;
    const std::optional<std::string> file = PresetFolder().ReadFile(PresetFile(name), sizeof(PresetImage));
    if (!file) return PresetResult::NotFound;
    PresetImage image{};
    // Truncated or longer files are refused before anything is copied.
    if (file->size() != sizeof image) return PresetResult::BadFile;
    std::memcpy(&image, file->data(), sizeof image);
    if (!std::equal(std::begin(kMagic), std::end(kMagic), image.Magic) || image.Version != kVersion) {
        return PresetResult::BadFile;
    }
    // Done on the local image, so an out-of-range group never reaches data; on any earlier
    // failure, data is left untouched.
    DropUnknownLinks(image.Channels);
    std::memcpy(data.InputNames, image.InputNames, sizeof image.InputNames);
    std::memcpy(data.OutputNames, image.OutputNames, sizeof image.OutputNames);
    std::memcpy(data.ChannelParams, &image.Channels, sizeof image.Channels);
    return PresetResult::Ok;
}
