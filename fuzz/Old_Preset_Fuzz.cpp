// Fuzz target for old binary preset files (NAME.prs).
//
// Checked: a refused file says why and gives nothing; a file that is taken gives
// its model's settings with every parameter holding a value it can take, which
// write out to a preset file that reads back the same.
#include "Fuzz_Check.h"
#include "Old_Preset_File.h"
#include "Preset_Json.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ProcessorSettings settings;
    std::string error;
    if (!Read_Old_Preset({reinterpret_cast<const char*>(data), size}, settings, error)) {
        Require(!error.empty(), "a refused file says why");
        Require(settings.Model == nullptr && settings.Image == ProcessorSettings().Image, "a refused file gives nothing");
        return 0;
    }
    Require(settings.Model != nullptr, "a taken file names its model");
    for (const Setting& s : AllSettings()) {
        if (s.Row->Space == SettingSpace::Image && HasSetting(s, *settings.Model)) {
            Require(IsValidValue(s, settings.Image), "a taken file holds values its model takes");
        }
    }
    Preset_Content again;
    Require(Read_Preset(Preset_Text(settings, ""), again, error), "the converted preset is read back");
    Require(again.Settings.Model == settings.Model && again.Settings.Image == settings.Image, "and is the same");
    return 0;
}
