// Fuzz target for settings files (JSON).
//
// Checked: a file that is refused changes nothing of the settings it was applied to;
// a file that is taken gives settings that write out to a file which, read back onto
// the model's defaults, gives the same settings again.
#include "Fuzz_Check.h"
#include "Settings_Json.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SettingsJson file = SettingsJson::parse(data, data + size, nullptr, false);
    if (file.is_discarded()) return 0;
    std::string error;
    const MachineModel* model = SettingsFileModel(file, error);
    if (!model) {
        Require(!error.empty(), "a refused file says why");
        return 0;
    }
    const ProcessorSettings before = DefaultSettings(*model);
    ProcessorSettings settings = before;
    if (!ApplySettingsJson(file, settings, error)) {
        Require(!error.empty(), "a refused file says why");
        Require(settings.Info == before.Info && settings.Image == before.Image, "a refused file changes nothing");
        return 0;
    }
    const SettingsJson written = SettingsToJson(settings);
    ProcessorSettings again = DefaultSettings(*model);
    Require(ApplySettingsJson(written, again, error), "settings written out are taken back");
    Require(again.Info == settings.Info && again.Image == settings.Image, "and give the same settings");
    return 0;
}
