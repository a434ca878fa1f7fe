// Fuzz target for filter text (both forms).
//
// Checked: a refused text leaves the result as it was and says why; a text that is
// taken gives at most ten bands, and put on a channel and written out in either
// form, it reads back to the same EQ and crossovers without a problem.
#include "Fuzz_Check.h"
#include "Peq_Text.h"

#include <cstdint>
#include <cstring>

namespace {

// The bytes of the channel's EQ bands and crossovers.
std::vector<std::uint8_t> Eq_Bytes(const ProcessorSettings& settings) {
    std::vector<std::uint8_t> bytes;
    for (const Setting& s : AllSettings()) {
        if (s.Path.starts_with("in1.peq") || s.Path.starts_with("in1.hpf") || s.Path.starts_with("in1.lpf")) {
            bytes.insert(bytes.end(), settings.Image.begin() + s.Offset, settings.Image.begin() + s.Offset + s.Size);
        }
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Peq_Import import;
    import.Preamp = 99.0;
    std::string error;
    if (!Parse_Peq_Text(text, import, error)) {
        Require(!error.empty(), "a refused text says why");
        Require(import.Preamp == 99.0 && import.Bands.empty(), "a refused text gives nothing");
        return 0;
    }
    Require(import.Bands.size() <= kEqBands, "at most ten bands");
    ProcessorSettings settings = DefaultSettings(*FindMachineModel(kDefaultMachineCode));
    Apply_Peq_Import(import, settings, DirectionInput, 0);
    for (const Setting& s : AllSettings()) Require(IsValidValue(s, settings.Space(s.Row->Space)), "values in range");
    for (Peq_Text_Format format : {Peq_Text_Format::Rew, Peq_Text_Format::Apo}) {
        std::vector<std::string> problems;
        const std::string written = Peq_Text(settings, DirectionInput, 0, format, problems);
        Peq_Import back;
        Require(Parse_Peq_Text(written, back, error), "written text is read back");
        Require(back.Problems.empty(), "without a problem");
        ProcessorSettings again = DefaultSettings(*FindMachineModel(kDefaultMachineCode));
        Apply_Peq_Import(back, again, DirectionInput, 0);
        Require(Eq_Bytes(again) == Eq_Bytes(settings), "and gives the same EQ");
    }
    return 0;
}
