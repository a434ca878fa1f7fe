/*
 * Computes a chain's complex response on a grid, or the response from an input chain through a
 * crosspoint to an output chain. Chains_Response first collects every chain's sections, summed
 * gain in dB and inversion, refusing on any bad chain, and only then fills response with the
 * signed gain and multiplies in the sections and each chain's taps, so a refusal leaves response
 * unwritten.
 */
#include "Channel_Response.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

double Amplitude(double db) {
    // 6 dB gives about 1.995 and -20 dB gives 0.1.
    return std::pow(10.0, db / 20);
}

// The product of the chains' responses, times amplitude.
bool Chains_Response(std::initializer_list<const Channel_Chain*> chains, double amplitude,
                     const CResponse_Grid& grid, std::span<std::complex<double>> response) {
    Section_List sections;
    double gainDb = 0.0;
    bool inverted = false;
    for (const Channel_Chain* chain : chains) {
        if (!Chain_Sections(*chain, sections) || !All_Finite(chain->Taps))
            return false;
        gainDb += chain->Gain;
        // Each inverted chain flips the sign once, so two inverted chains cancel.
        inverted = inverted != chain->Inverted;
    }
    const double gain = amplitude * Amplitude(gainDb);
    // A huge summed gain overflows to infinity; refusing it before the fill keeps response
    // untouched.
    if (!std::isfinite(gain))
        return false;
    std::fill(response.begin(), response.end(), std::complex(inverted ? -gain : gain, 0.0));
    grid.Apply_Sections(sections, response);
    for (const Channel_Chain* chain : chains)
        if (!chain->Taps.empty())
            grid.Apply_Taps(chain->Taps, response);
    return true;
}

} // namespace

bool Chain_Sections(const Channel_Chain& chain, Section_List& sections) {
    const std::size_t before = sections.size();
    bool designed = true;
    for (const Peq_Band& band : chain.Bands) {
        if (band.Bypass)
            continue;
        const std::optional<Biquad> section = Design_Band(band.Type, band.Freq, band.Gain, band.Q);
        if (!section) {
            designed = false;
            break;
        }
        sections.push_back(*section);
    }
    // Any earlier failure short-circuits, so no crossover is designed after a band fails, and the
    // high-pass comes before the low-pass.
    for (const auto& [filter, side] : {std::pair{&chain.High_Pass, Xover_Side::High_Pass},
                                       std::pair{&chain.Low_Pass, Xover_Side::Low_Pass}})
        designed = designed && (filter->Bypass || Design_Crossover(filter->Type, side, filter->Freq, sections));
    if (!designed)
        sections.resize(before);
    return designed;
}

bool Channel_Response(const Channel_Chain& chain, const CResponse_Grid& grid,
                      std::span<std::complex<double>> response) {
    return Chains_Response({&chain}, 1.0, grid, response);
}

bool Total_Response(const Channel_Chain& input, Matrix_Point crosspoint, const Channel_Chain& output,
                    const CResponse_Grid& grid, std::span<std::complex<double>> response) {
    // An off crosspoint gives amplitude 0, so the response is zero everywhere, yet both chains are
    // still checked.
    return Chains_Response({&input, &output}, crosspoint.On ? Amplitude(crosspoint.Gain) : 0.0, grid, response);
}
