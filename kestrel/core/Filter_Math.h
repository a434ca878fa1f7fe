// The filter maths of a channel at the processor's 48 kHz: the audio EQ cookbook's bands
// and the crossover families as second-order sections, and the complex response of
// sections and of FIR taps at a set of frequencies. No windows; the editor's graphs and
// vantorctl both draw from it.
#pragma once

#include <complex>
#include <optional>
#include <span>
#include <vector>

inline constexpr double kFilterRate = 48000.0;
inline constexpr double kNyquist = kFilterRate / 2;

// H(z) = (B0 + B1 z^-1 + B2 z^-2) / (1 + A1 z^-1 + A2 z^-2). A first-order section has
// B2 = A2 = 0.
struct Biquad {
    double B0, B1, B2, A1, A2;
};
using Section_List = std::vector<Biquad>;

// EQ band types, numbered as the processor keeps them.
enum class Band_Type : int { Peak = 0, Low_Shelf = 1, High_Shelf = 2 };

// The cookbook band with A = 10^(gain/40), w0 = 2 pi f / 48000, alpha = sin(w0) / (2Q);
// the shelves take Q as given in the same alpha. Empty for a frequency not strictly
// between 0 and Nyquist, a Q not above 0, a type outside the three, a value that is not
// finite, or a gain and Q so extreme that a coefficient overflows.
std::optional<Biquad> Design_Band(Band_Type type, double freq, double gainDb, double q);

// Crossover types by their index in the crossover name table: 0..5 "BW_6".."BW_48",
// Butterworth of order 1, 2, 3, 4, 6, 8 (bilinear transform pre-warped at the cut-off,
// -3 dB there); 6..11 "BL_6".."BL_48", Bessel of the same orders, also -3 dB at the
// cut-off; 12..15 "LR_12".."LR_48", a Butterworth of order 1..4 applied twice (-6 dB).
inline constexpr int kXoverTypeCount = 16;
enum class Xover_Side { High_Pass, Low_Pass };

// Appends the crossover's sections. A type outside 0..15 or a cut-off not strictly between
// 0 and Nyquist is refused (false, nothing appended): a cut-off at or above Nyquist has
// no digital counterpart, and clamping it would show a filter the processor does not run.
bool Design_Crossover(int type, Xover_Side side, double freq, Section_List& sections);

using Response = std::vector<std::complex<double>>;

// A set of frequencies prepared for evaluation: cos w and sin w of each, w = 2 pi f / 48000,
// in blocks of four so the sums run four frequencies abreast.
class CResponse_Grid {
public:
    explicit CResponse_Grid(std::span<const double> freqsHz);

    int Size() const { return m_nSize; }

    // Multiplies response[i] (Size() values) by the cascade of sections at frequency i.
    void Apply_Sections(std::span<const Biquad> sections, std::span<std::complex<double>> response) const;
    // Multiplies response[i] by the sum of taps[n] e^(-j w n).
    void Apply_Taps(std::span<const double> taps, std::span<std::complex<double>> response) const;

private:
    static constexpr int kLanes = 4;
    struct Lane_Block {
        alignas(32) double Cos[kLanes];
        alignas(32) double Sin[kLanes];
    };

    int m_nSize;
    std::vector<Lane_Block> m_blocks;
};

// True when every value is a finite number.
bool All_Finite(std::span<const double> values);

// 20 log10 |h|; minus infinity for an exact zero.
double Magnitude_Db(std::complex<double> h);
// The angle of h in degrees, in (-180, 180].
double Phase_Deg(std::complex<double> h);
