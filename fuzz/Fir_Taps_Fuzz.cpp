// Fuzz target for FIR tap files. The first byte says how the rest is read: by
// content (WAV or text), or as raw floats of either byte order.
//
// Checked: a refused file leaves the taps as they were and says why; a file that is
// taken gives 1 to 512 finite taps, which an output keeps as single precision and
// gives back.
#include "Fir_Data.h"
#include "Fuzz_Check.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Tap_Source source = static_cast<Tap_Source>(data[0] % 3);
    std::vector<double> taps = {7.0};
    std::string error;
    if (!Read_Taps({data + 1, size - 1}, source, taps, error)) {
        Require(!error.empty(), "a refused file says why");
        Require(taps == std::vector<double>{7.0}, "a refused file gives nothing");
        return 0;
    }
    Require(!taps.empty() && taps.size() <= 512, "1 to 512 taps");
    for (double tap : taps) Require(std::isfinite(static_cast<float>(tap)), "finite in single precision");
    ProcessorSettings settings = DefaultSettings(*FindMachineModel(18));
    Set_Fir_Taps(settings, 7, taps);
    const std::vector<double> kept = Fir_Taps(settings, 7);
    Require(kept.size() <= taps.size() || (kept.size() == 1 && kept[0] == 0), "no more taps than given");
    for (std::size_t i = 0; i < kept.size() && i < taps.size(); ++i) {
        Require(kept[i] == static_cast<float>(taps[i]), "the taps kept are the file's");
    }
    return 0;
}
