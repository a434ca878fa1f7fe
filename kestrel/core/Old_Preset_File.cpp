#include "Old_Preset_File.h"

#include "Preset_Json.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kMagic[4] = {'K', 'P', 'R', 'S'};
constexpr std::uint8_t kVersion = 1;

#pragma pack(push, 1)
struct Old_Preset_Image {
    char Magic[4];
    std::uint8_t Version;
    std::uint8_t ModelCode;
    std::uint8_t Reserved[2];
    std::uint8_t InputNames[kMaxChannels][kChannelNameWidth];
    std::uint8_t OutputNames[kMaxChannels][kChannelNameWidth];
    ChannelBlock Channels;
};
#pragma pack(pop)

static_assert(sizeof(Old_Preset_Image) == 8 + 256 + sizeof(ChannelBlock));

void DropUnknownLinks(ChannelBlock& block) {
    for (std::uint8_t& group : block.InputLinks) group = group <= kLinkGroups ? group : 0;
    for (std::uint8_t& group : block.OutputLinks) group = group <= kLinkGroups ? group : 0;
}

// A name is kept as GBK bytes up to the first zero byte; a preset file says it
// as text. The name is written back as that text says it (what followed a zero
// byte goes), so the image is the one the new preset file gives; bytes that are
// no GBK text cannot be carried over.
bool KeepAsText(const Setting& s, std::span<std::uint8_t> image) {
    std::string error;
    return s.Row->Storage != SettingStorage::Text || ValueFromText(s, ValueText(s, image), image, error);
}

// The model's own parameters must hold values they can take; the bytes of
// channels the model lacks are whatever the old editor kept there, and go back
// to their defaults.
bool CheckValues(ProcessorSettings& settings, std::string& error) {
    for (const Setting& s : AllSettings()) {
        if (s.Row->Space != SettingSpace::Image) continue;
        if (!HasSetting(s, *settings.Model)) {
            ResetSetting(s, settings.Image);
        } else if (!IsValidValue(s, settings.Image)) {
            error = "the value of " + s.Path + " is out of range";
            return false;
        } else if (!KeepAsText(s, settings.Image)) {
            error = s.Path + " holds bytes that are no text";
            return false;
        }
    }
    return true;
}

bool SameSettings(const ProcessorSettings& a, const Preset_Content& b) {
    return a.Model == b.Settings.Model && a.Image == b.Settings.Image;
}

}  // namespace

bool Read_Old_Preset(std::string_view file, ProcessorSettings& settings, std::string& error) {
    Old_Preset_Image image;
    if (file.size() != sizeof image) {
        error = "the file has " + std::to_string(file.size()) + " bytes, an old preset " +
                std::to_string(sizeof image);
        return false;
    }
    std::memcpy(&image, file.data(), sizeof image);
    if (!std::equal(std::begin(kMagic), std::end(kMagic), image.Magic) || image.Version != kVersion) {
        error = "the file is no old preset";
        return false;
    }
    const MachineModel* model = FindMachineModel(image.ModelCode);
    if (!model) {
        error = "the file is for an unknown model (code " + std::to_string(image.ModelCode) + ")";
        return false;
    }
    ProcessorSettings read = DefaultSettings(*model);
    auto& target = *reinterpret_cast<SettingsImage*>(read.Image.data());
    DropUnknownLinks(image.Channels);
    std::memcpy(&target.Channels, &image.Channels, sizeof image.Channels);
    std::memcpy(target.InputNames, image.InputNames, sizeof image.InputNames);
    std::memcpy(target.OutputNames, image.OutputNames, sizeof image.OutputNames);
    if (!CheckValues(read, error)) return false;
    settings = std::move(read);
    return true;
}

Old_Preset_Carry_Over Carry_Over_Old_Presets(const CNamed_Store& old, const CNamed_Store& presets) {
    Old_Preset_Carry_Over result;
    for (const std::string& name : old.Names()) {
        const std::optional<std::string> file = old.Read(name);
        ProcessorSettings settings;
        std::string error = "the file cannot be read";
        if (!file || !Read_Old_Preset(*file, settings, error)) {
            result.NotConverted.push_back({name, error});
            continue;
        }
        if (presets.Exists(name)) {
            const std::optional<std::string> text = presets.Read(name);
            Preset_Content existing;
            if (!text || !Read_Preset(*text, existing, error) || !SameSettings(settings, existing)) {
                result.NotConverted.push_back({name, "a preset of that name exists"});
            }
            continue;
        }
        // The old file kept no date; the list shows none.
        if (presets.Save(name, Preset_Text(settings, ""))) {
            result.Converted.push_back(name);
        } else {
            result.NotConverted.push_back({name, "the new file cannot be written"});
        }
    }
    return result;
}
