/*
 * Writes one channel's EQ settings as a JSON object grouped by band, and reads such an object back
 * onto a channel. Both directions select the channel's settings by their path prefix and
 * Is_Peq_Set_Key. Reading sets each named value on a copy of the settings.
 */
#include "Peq_Set.h"

#include "Settings_Chain.h"
#include "Settings_Json.h"

namespace {

// The channel's parameters a PEQ set keeps, each with its key below the channel.
template <typename Visit>
void For_Each_Peq_Setting(ChannelDirection direction, int channel, Visit visit) {
    const std::string prefix = Channel_Path(direction, channel) + ".";
    for (const Setting& s : AllSettings()) {
        if (!s.Path.starts_with(prefix)) continue;
        const std::string_view key = std::string_view(s.Path).substr(prefix.size());
        if (Is_Peq_Set_Key(key)) visit(s, key);
    }
}

// "peq3.freq" as {"peq3": {"freq": ...}}.
std::pair<std::string, std::string> Split_Key(std::string_view key) {
    const std::size_t dot = key.find('.');
    return {std::string(key.substr(0, dot)), std::string(key.substr(dot + 1))};
}


}  // namespace

CNamed_Store Peq_Set_Store() { return CNamed_Store(kPeqSetFolder, ".json"); }

bool Is_Peq_Set_Key(std::string_view key) {
    // "hpf." and "lpf." carry their dot but "peq" does not, so every numbered band key
    // ("peq1.freq" to "peq10.q") matches.
    return key.starts_with("peq") || key.starts_with("hpf.") || key.starts_with("lpf.");
}

std::string Peq_Set_Text(const ProcessorSettings& settings, ChannelDirection direction, int channel) {
    SettingsJson file = {{"format", kPeqSetFormat}, {"version", kPeqSetVersion}};
    For_Each_Peq_Setting(direction, channel, [&](const Setting& s, std::string_view key) {
        const auto [group, name] = Split_Key(key);
        file[group][name] = ValueToJson(s, settings.Image);
    });
    return file.dump(2) + "\n";
}

bool Apply_Peq_Set(std::string_view text, ProcessorSettings& settings, ChannelDirection direction, int channel,
                   std::string& error) {
    // With exceptions turned off, text that is not JSON yields a discarded value instead of
    // throwing.
    const SettingsJson file = SettingsJson::parse(text, nullptr, false);
    if (file.is_discarded()) {
        error = "the file is damaged: it is no JSON text";
        return false;
    }
    if (!CheckFileFormat(file, kPeqSetFormat, kPeqSetVersion, "PEQ set file", error)) return false;
    const std::string prefix = Channel_Path(direction, channel) + ".";
    // Values go into a copy, and settings is replaced only after every value has passed, so any
    // refusal leaves the caller's settings as they were. Parameters the file leaves out keep their
    // current values.
    ProcessorSettings changed = settings;
    for (const auto& [group, values] : file.items()) {
        if (group == "format" || group == "version") continue;
        if (!values.is_object()) {
            error = group + ": not a group of values";
            return false;
        }
        for (const auto& [name, value] : values.items()) {
            const std::string key = group + "." + name;
            // A key is looked up only when it is a PEQ-set key, so a file cannot set other
            // parameters under the channel's prefix, such as its gain.
            const Setting* s = Is_Peq_Set_Key(key) ? FindSetting(prefix + key) : nullptr;
            if (!s) {
                error = key + ": no such setting of a channel's EQ";
                return false;
            }
            if (!ValueFromJson(*s, value, changed.Image, error)) return false;
        }
    }
    settings = std::move(changed);
    return true;
}
