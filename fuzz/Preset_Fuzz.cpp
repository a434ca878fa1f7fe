// Fuzz target for preset files.
//
// Checked: a refused file leaves the preset as it was and says why; a file that is
// taken writes out to a preset that reads back the same, and loads onto every
// model with nothing out of range.
#include "Fuzz_Check.h"
#include "Preset_Json.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Preset_Content preset;
    preset.Saved = "untouched";
    std::string error;
    if (!Read_Preset({reinterpret_cast<const char*>(data), size}, preset, error)) {
        Require(!error.empty(), "a refused file says why");
        Require(preset.Saved == "untouched" && preset.Settings.Model == nullptr, "a refused file gives nothing");
        return 0;
    }
    Preset_Content again;
    Require(Read_Preset(Preset_Text(preset.Settings, preset.Saved), again, error), "a written preset is read back");
    Require(again.Settings.Image == preset.Settings.Image && again.Saved == preset.Saved, "and is the same");
    for (const MachineModel& model : MachineModels()) {
        ProcessorSettings settings = DefaultSettings(model);
        Apply_Preset(preset.Settings, settings);
        for (const Setting& s : AllSettings()) {
            if (s.Row->Space == SettingSpace::Image && HasSetting(s, model)) {
                Require(IsValidValue(s, settings.Image), "a loaded preset holds values the model takes");
            }
        }
    }
    return 0;
}
