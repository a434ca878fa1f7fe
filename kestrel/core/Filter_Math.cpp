#include "Filter_Math.h"

#include "Analog_Prototype.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <numbers>

// The sums also come in a version for x86-64 processors with AVX2 and FMA, picked when the
// program loads: four lanes in one register instead of two. Not under ThreadSanitizer:
// the loader runs the picking function before the sanitizer's runtime is set up, and
// its instrumented entry crashes the program.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define VQ_WIDE_VECTORS __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define VQ_WIDE_VECTORS
#endif

namespace {

bool Below_Nyquist(double freq) {
    return freq > 0 && freq < kNyquist; // false for NaN too
}

Biquad Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

struct Xover_Kind {
    Prototype_Family Family;
    int Order;
    int Passes;
};

constexpr std::array<Xover_Kind, kXoverTypeCount> kXoverKinds = {{
    {Prototype_Family::Butterworth, 1, 1},
    {Prototype_Family::Butterworth, 2, 1},
    {Prototype_Family::Butterworth, 3, 1},
    {Prototype_Family::Butterworth, 4, 1},
    {Prototype_Family::Butterworth, 6, 1},
    {Prototype_Family::Butterworth, 8, 1},
    {Prototype_Family::Bessel, 1, 1},
    {Prototype_Family::Bessel, 2, 1},
    {Prototype_Family::Bessel, 3, 1},
    {Prototype_Family::Bessel, 4, 1},
    {Prototype_Family::Bessel, 6, 1},
    {Prototype_Family::Bessel, 8, 1},
    {Prototype_Family::Butterworth, 1, 2},
    {Prototype_Family::Butterworth, 2, 2},
    {Prototype_Family::Butterworth, 3, 2},
    {Prototype_Family::Butterworth, 4, 2},
}};

// The bilinear transform of a prototype factor with the cut-off pre-warped: s/wc becomes
// (1/K) (1 - z^-1) / (1 + z^-1) with K = tan(pi fc / fs), and for a high-pass the
// prototype's s is wc/s. Numerators are kept as exact multiples of (1 +- z^-1)^n, so a low-pass
// has an exact zero at Nyquist and a high-pass one at DC.
Biquad Pair_Section(Pole_Pair pair, Xover_Side side, double k) {
    const double b = pair.B * k;
    const double kk = k * k;
    if (side == Xover_Side::Low_Pass) {
        const double g = pair.C * kk;
        return Normalised(g, 2 * g, g, 1 + b + g, 2 * (g - 1), 1 - b + g);
    }
    const double c = pair.C;
    return Normalised(c, -2 * c, c, c + b + kk, 2 * (kk - c), c - b + kk);
}

Biquad Real_Pole_Section(double pole, Xover_Side side, double k) {
    const double pk = pole * k;
    if (side == Xover_Side::Low_Pass)
        return Normalised(pk, pk, 0, 1 + pk, pk - 1, 0);
    return Normalised(pole, -pole, 0, pole + k, k - pole, 0);
}

// Four frequencies abreast, as a GCC vector that the compiler keeps in registers: one AVX
// register or two SSE2 ones, chosen per version of the sums. (std::experimental::simd
// picks its registers once for the whole file, so its AVX2 version would still use two.)
// A complex value is a pair of them; std::complex's product would also guard against NaN
// and infinity, which these finite values never need. The helpers are always inlined, so
// each version of the sums gets its own copy and no vector crosses a call: the warning
// that passing one depends on AVX does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
typedef double Lanes __attribute__((vector_size(4 * sizeof(double))));

struct Complex_Lanes {
    Lanes Re, Im;
};

[[gnu::always_inline]] inline Lanes Load(const double* values) {
    Lanes lanes;
    std::memcpy(&lanes, values, sizeof lanes);
    return lanes;
}

[[gnu::always_inline]] inline Complex_Lanes operator*(const Complex_Lanes& x, const Complex_Lanes& y) {
    return {x.Re * y.Re - x.Im * y.Im, x.Re * y.Im + x.Im * y.Re};
}

// response[i] *= h for the lanes of block b that hold a frequency. The values are read
// as the pairs of doubles a std::complex is laid out as: going through std::complex
// copies makes the processor wait on its own stores.
[[gnu::always_inline]] inline void Multiply_Into(std::span<std::complex<double>> response, std::size_t b,
                                                 const Complex_Lanes& h) {
    constexpr std::size_t kWidth = sizeof(Lanes) / sizeof(double);
    const std::size_t first = b * kWidth;
    const std::size_t lanes = std::min(kWidth, response.size() - first);
    double* pair = reinterpret_cast<double*>(response.data() + first);
    for (std::size_t lane = 0; lane < lanes; ++lane, pair += 2) {
        const double r = pair[0];
        pair[0] = r * h.Re[lane] - pair[1] * h.Im[lane];
        pair[1] = r * h.Im[lane] + pair[1] * h.Re[lane];
    }
}

} // namespace

std::optional<Biquad> Design_Band(Band_Type type, double freq, double gainDb, double q) {
    if (!Below_Nyquist(freq) || !(q > 0) || !std::isfinite(q))
        return std::nullopt;
    const double a = std::pow(10.0, gainDb / 40);
    const double w0 = 2 * std::numbers::pi * freq / kFilterRate;
    const double cw = std::cos(w0);
    const double alpha = std::sin(w0) / (2 * q);
    const double shelf = 2 * std::sqrt(a) * alpha;
    std::optional<Biquad> band;
    switch (type) {
    case Band_Type::Peak:
        band = Normalised(1 + alpha * a, -2 * cw, 1 - alpha * a, 1 + alpha / a, -2 * cw, 1 - alpha / a);
        break;
    case Band_Type::Low_Shelf:
        band = Normalised(a * ((a + 1) - (a - 1) * cw + shelf), 2 * a * ((a - 1) - (a + 1) * cw),
                          a * ((a + 1) - (a - 1) * cw - shelf), (a + 1) + (a - 1) * cw + shelf,
                          -2 * ((a - 1) + (a + 1) * cw), (a + 1) + (a - 1) * cw - shelf);
        break;
    case Band_Type::High_Shelf:
        band = Normalised(a * ((a + 1) + (a - 1) * cw + shelf), -2 * a * ((a - 1) + (a + 1) * cw),
                          a * ((a + 1) + (a - 1) * cw - shelf), (a + 1) - (a - 1) * cw + shelf,
                          2 * ((a - 1) - (a + 1) * cw), (a + 1) - (a - 1) * cw - shelf);
        break;
    }
    // A gain or Q so extreme that a coefficient overflows has no response to show.
    if (!band)
        return std::nullopt;
    const double coefficients[] = {band->B0, band->B1, band->B2, band->A1, band->A2};
    return All_Finite(coefficients) ? band : std::nullopt;
}

bool Design_Crossover(int type, Xover_Side side, double freq, Section_List& sections) {
    if (type < 0 || type >= kXoverTypeCount || !Below_Nyquist(freq))
        return false;
    const Xover_Kind& kind = kXoverKinds[type];
    const Analog_Prototype& prototype = Prototype_Of(kind.Family, kind.Order);
    const double k = std::tan(std::numbers::pi * freq / kFilterRate);
    for (int pass = 0; pass < kind.Passes; ++pass) {
        for (const Pole_Pair& pair : prototype.Pairs)
            sections.push_back(Pair_Section(pair, side, k));
        if (prototype.Real_Pole > 0)
            sections.push_back(Real_Pole_Section(prototype.Real_Pole, side, k));
    }
    return true;
}

CResponse_Grid::CResponse_Grid(std::span<const double> freqsHz)
    : m_nSize(static_cast<int>(freqsHz.size())), m_blocks((freqsHz.size() + kLanes - 1) / kLanes) {
    static_assert(sizeof(Lanes) == kLanes * sizeof(double));
    for (std::size_t i = 0; i < freqsHz.size(); ++i) {
        const double w = 2 * std::numbers::pi * freqsHz[i] / kFilterRate;
        m_blocks[i / kLanes].Cos[i % kLanes] = std::cos(w);
        m_blocks[i / kLanes].Sin[i % kLanes] = std::sin(w);
    }
}

// Each section is taken times e^(jw), which leaves its ratio unchanged:
//   e^(jw) (B0 + B1 e^(-jw) + B2 e^(-2jw)) = (B0 + B2) cos w + B1 + j (B0 - B2) sin w,
// and the same for the denominator with B0 = 1. Numerators and denominators are
// multiplied up separately and divided once per frequency.
VQ_WIDE_VECTORS void CResponse_Grid::Apply_Sections(std::span<const Biquad> sections,
                                    std::span<std::complex<double>> response) const {
    assert(static_cast<int>(response.size()) == m_nSize);
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        const Lanes c = Load(m_blocks[b].Cos);
        const Lanes s = Load(m_blocks[b].Sin);
        Complex_Lanes num{Lanes{1, 1, 1, 1}, Lanes{}};
        Complex_Lanes den = num;
        for (const Biquad& q : sections) {
            num = num * Complex_Lanes{(q.B0 + q.B2) * c + q.B1, (q.B0 - q.B2) * s};
            den = den * Complex_Lanes{(1 + q.A2) * c + q.A1, (1 - q.A2) * s};
        }
        // num / den = num conj(den) / |den|^2
        const Lanes scale = 1.0 / (den.Re * den.Re + den.Im * den.Im);
        Multiply_Into(response, b, num * Complex_Lanes{den.Re * scale, -den.Im * scale});
    }
}

// Horner's rule in z^-1 = cos w - j sin w, last tap first.
VQ_WIDE_VECTORS void CResponse_Grid::Apply_Taps(std::span<const double> taps, std::span<std::complex<double>> response) const {
    assert(static_cast<int>(response.size()) == m_nSize);
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        const Complex_Lanes z{Load(m_blocks[b].Cos), -Load(m_blocks[b].Sin)};
        Complex_Lanes h{Lanes{}, Lanes{}};
        for (auto tap = taps.rbegin(); tap != taps.rend(); ++tap) {
            h = h * z;
            h.Re += *tap;
        }
        Multiply_Into(response, b, h);
    }
}
#pragma GCC diagnostic pop

bool All_Finite(std::span<const double> values) {
    return std::ranges::all_of(values, [](double v) { return std::isfinite(v); });
}

double Magnitude_Db(std::complex<double> h) {
    return 20 * std::log10(std::abs(h));
}

double Phase_Deg(std::complex<double> h) {
    const double degrees = std::arg(h) * 180 / std::numbers::pi;
    return degrees <= -180 ? degrees + 360 : degrees;
}
