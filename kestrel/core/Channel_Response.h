// The frequency response of a channel: its gain times every EQ band and crossover that
// is not bypassed, times the FIR taps of a FIR model's output when they are loaded, turned
// by 180 degrees when the phase is inverted. Mute and delay are not part of it. Also the
// total response from an input through a matrix crosspoint to an output.
#pragma once

#include "Filter_Math.h"

#include <span>
#include <vector>

struct Peq_Band {
    Band_Type Type = Band_Type::Peak;
    double Freq = 1000.0; // Hz
    double Gain = 0.0;    // dB
    double Q = 1.0;
    bool Bypass = false;
};

struct Xover_Filter {
    int Type = 0;         // index in the crossover name table, 0..15
    double Freq = 1000.0; // Hz, the cut-off
    bool Bypass = true;
};

// What of a channel shapes its response, in the units a person reads.
struct Channel_Chain {
    double Gain = 0.0; // dB
    bool Inverted = false;
    std::vector<Peq_Band> Bands;
    Xover_Filter High_Pass;
    Xover_Filter Low_Pass;
    std::vector<double> Taps; // empty: no FIR filter in the chain
};

// One crosspoint of the mixing matrix.
struct Matrix_Point {
    bool On = false;
    double Gain = 0.0; // dB
};

// The sections of the chain's bands and crossovers that are not bypassed, in chain order.
// False, leaving sections as they were, when one of them cannot be designed (a cut-off at
// or beyond Nyquist, a Q not above 0, an unknown type).
bool Chain_Sections(const Channel_Chain& chain, Section_List& sections);

// The chain's response at the grid's frequencies into response (grid.Size() values).
// False, leaving response untouched, when Chain_Sections refuses the chain or its gain
// or a tap is not a finite number.
bool Channel_Response(const Channel_Chain& chain, const CResponse_Grid& grid,
                      std::span<std::complex<double>> response);

// Input chain times the crosspoint's gain times output chain; zero everywhere when the
// crosspoint is off. False, leaving response untouched, when either chain is refused.
bool Total_Response(const Channel_Chain& input, Matrix_Point crosspoint, const Channel_Chain& output,
                    const CResponse_Grid& grid, std::span<std::complex<double>> response);
