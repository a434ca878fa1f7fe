/*
 * Turns processor settings into preset file text and back, and copies a preset's image-space
 * settings onto another processor's settings. Preset_Text and Saved_Now build what is written.
 * Read_Preset parses text into a fresh Preset_Content and leaves its output untouched on any
 * failure. Preset_Dropped lists what the source model has that the target lacks, so the caller can
 * ask the user before Apply_Preset copies bytes. Both walk AllSettings and consider only
 * image-space parameters.
 */
#include "Preset_Json.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

namespace {

constexpr const char* kSavedKey = "saved";

// What a parameter the target lacks is called for the user.
std::string Dropped_Part(const Setting& setting, const MachineModel& to) {
    // The channel is the path's part before the first dot, e.g. "out3" of "out3.fir.taps"; a path
    // with no dot yields the whole path.
    const std::string channel = setting.Path.substr(0, setting.Path.find('.'));
    switch (setting.Row->Scope) {
    // Fir and Matrix rows name a part smaller than the channel when C does not exceed to.Outputs,
    // and the whole channel otherwise.
    case SettingScope::Fir: return setting.C <= to.Outputs ? channel + ".fir" : channel;
    case SettingScope::Matrix: return setting.C <= to.Outputs ? "in" + std::to_string(setting.B) : channel;
    default: return channel;
    }
}

}  // namespace

CNamed_Store Preset_Store() { return CNamed_Store(kPresetFolder, kPresetExtension); }

std::string Preset_Text(const ProcessorSettings& settings, const std::string& saved) {
    const SettingsJson body = SettingsToJson(settings);
    SettingsJson file;
    for (const auto& [key, value] : body.items()) {
        file[key] = value;
        // "saved" is placed right after "model"; a body with no "model" key gets no "saved" at
        // all.
        if (key == "model") file[kSavedKey] = saved;
    }
    return file.dump(2) + "\n";
}

std::string Saved_Now() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

bool Read_Preset(std::string_view text, Preset_Content& preset, std::string& error) {
    // With false as the last argument, damaged text yields a discarded value instead of throwing.
    const SettingsJson file = SettingsJson::parse(text, nullptr, false);
    if (file.is_discarded()) {
        error = "the file is damaged: it is no JSON text";
        return false;
    }
    const MachineModel* model = SettingsFileModel(file, error);
    if (!model) return false;
    // An absent "saved" reads as "", so Preset_Content::Saved ends up empty.
    const SettingsJson saved = file.value(kSavedKey, SettingsJson(""));
    if (!saved.is_string()) {
        error = "\"saved\" is no text";
        return false;
    }
    // Parameters are applied over the model's defaults; `preset` is assigned only once every step
    // has succeeded.
    ProcessorSettings read = DefaultSettings(*model);
    if (!ApplySettingsJson(file, read, error)) return false;
    preset.Settings = std::move(read);
    preset.Saved = saved.get<std::string>();
    return true;
}

std::vector<std::string> Preset_Dropped(const MachineModel& from, const MachineModel& to) {
    std::vector<std::string> dropped;
    for (const Setting& s : AllSettings()) {
        if (s.Row->Space != SettingSpace::Image || !HasSetting(s, from) || HasSetting(s, to)) continue;
        std::string part = Dropped_Part(s, to);
        // Several rows of one channel map to the same part, so each part is kept once.
        if (std::ranges::find(dropped, part) == dropped.end()) dropped.push_back(std::move(part));
    }
    // Inputs first, then outputs, each by number: "in10" never arises (8 at most).
    std::ranges::stable_sort(dropped, [](const std::string& a, const std::string& b) {
        return std::pair(a.starts_with("out"), a) < std::pair(b.starts_with("out"), b);
    });
    return dropped;
}

void Apply_Preset(const ProcessorSettings& preset, ProcessorSettings& settings) {
    for (const Setting& s : AllSettings()) {
        if (s.Row->Space != SettingSpace::Image || !HasSetting(s, *preset.Model) || !HasSetting(s, *settings.Model)) {
            continue;
        }
        // Bytes are copied at the same offset in both images, so neither size changes; the Info
        // block is never touched.
        std::memcpy(settings.Image.data() + s.Offset, preset.Image.data() + s.Offset, s.Size);
    }
}
