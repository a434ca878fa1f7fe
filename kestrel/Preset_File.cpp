#include "Preset_File.h"

#include "Channel_Params.h"
#include "Device_Info.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'K', 'P', 'R', 'S'};
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kMaxNameBytes = 64;

#pragma pack(push, 1)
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

fs::path PresetPath(const std::string& name) { return fs::path(kPresetFolder) / (name + kPresetExtension); }

bool IsSymlink(const fs::path& path) {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

// Link groups index lists; a file with other numbers gets its channels unlinked.
void DropUnknownLinks(ChannelBlock& block) {
    for (std::uint8_t& group : block.InputLinks) group = group <= kLinkGroups ? group : 0;
    for (std::uint8_t& group : block.OutputLinks) group = group <= kLinkGroups ? group : 0;
}

}  // namespace

bool IsSafePresetName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    if (name.front() == '.' || name.front() == ' ' || name.back() == ' ' || name.back() == '.') return false;
    constexpr std::string_view kForbidden = "/\\<>:\"|?*";
    return std::ranges::none_of(name, [&](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7F || kForbidden.find(ch) != std::string_view::npos;
    });
}

std::vector<std::string> ListPresets() {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(kPresetFolder, error)) {
        const fs::path& path = entry.path();
        std::error_code statusError;
        if (path.extension() == kPresetExtension && fs::is_regular_file(entry.symlink_status(statusError))) {
            names.push_back(path.stem().string());
        }
    }
    std::ranges::sort(names);
    return names;
}

bool PresetExists(const std::string& name) {
    std::error_code error;
    return IsSafePresetName(name) && fs::exists(fs::symlink_status(PresetPath(name), error));
}

PresetResult SavePreset(const std::string& name, const DeviceData& data) {
    if (!IsSafePresetName(name)) return PresetResult::BadName;
    std::error_code error;
    fs::create_directories(kPresetFolder, error);
    const fs::path path = PresetPath(name);
    if (IsSymlink(path)) return PresetResult::WriteFailed;
    PresetImage image{};
    std::copy(std::begin(kMagic), std::end(kMagic), image.Magic);
    image.Version = kVersion;
    image.MachineType = data.Info[kInfoMachineType];
    std::memcpy(image.InputNames, data.InputNames, sizeof image.InputNames);
    std::memcpy(image.OutputNames, data.OutputNames, sizeof image.OutputNames);
    std::memcpy(&image.Channels, data.ChannelParams, sizeof image.Channels);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&image), sizeof image);
    out.close();
    return out ? PresetResult::Ok : PresetResult::WriteFailed;
}

PresetResult LoadPreset(const std::string& name, DeviceData& data) {
    if (!IsSafePresetName(name)) return PresetResult::BadName;
    const fs::path path = PresetPath(name);
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(path, error))) return PresetResult::NotFound;
    std::ifstream in(path, std::ios::binary);
    PresetImage image{};
    in.read(reinterpret_cast<char*>(&image), sizeof image);
    const bool whole = in.gcount() == static_cast<std::streamsize>(sizeof image) && in.peek() == std::ifstream::traits_type::eof();
    if (!whole || !std::equal(std::begin(kMagic), std::end(kMagic), image.Magic) || image.Version != kVersion) {
        return PresetResult::BadFile;
    }
    DropUnknownLinks(image.Channels);
    std::memcpy(data.InputNames, image.InputNames, sizeof image.InputNames);
    std::memcpy(data.OutputNames, image.OutputNames, sizeof image.OutputNames);
    std::memcpy(data.ChannelParams, &image.Channels, sizeof image.Channels);
    return PresetResult::Ok;
}
