#include "Filter_Math.h"

#include "Analog_Prototype.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <numbers>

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
// (1/K) (1 - z^-1) / (1 + z^-1) with K = tan(pi fc / fs), and s/wc becomes its inverse
// for a high-pass. Numerators are kept as exact multiples of (1 +- z^-1)^n, so a low-pass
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

// Complex numbers as plain pairs of lanes: std::complex's product guards against NaN and
// infinity on every multiplication, which these finite values never need.
using Lanes = std::array<double, 4>;

void Multiply(Lanes& re, Lanes& im, const Lanes& byRe, const Lanes& byIm) {
    for (std::size_t lane = 0; lane < re.size(); ++lane) {
        const double r = re[lane] * byRe[lane] - im[lane] * byIm[lane];
        im[lane] = re[lane] * byIm[lane] + im[lane] * byRe[lane];
        re[lane] = r;
    }
}

} // namespace

std::optional<Biquad> Design_Band(Band_Type type, double freq, double gainDb, double q) {
    if (!Below_Nyquist(freq) || !(q > 0) || !std::isfinite(q) || !std::isfinite(gainDb))
        return std::nullopt;
    const double a = std::pow(10.0, gainDb / 40);
    const double w0 = 2 * std::numbers::pi * freq / kFilterRate;
    const double cw = std::cos(w0);
    const double alpha = std::sin(w0) / (2 * q);
    const double shelf = 2 * std::sqrt(a) * alpha;
    switch (type) {
    case Band_Type::Peak:
        return Normalised(1 + alpha * a, -2 * cw, 1 - alpha * a, 1 + alpha / a, -2 * cw, 1 - alpha / a);
    case Band_Type::Low_Shelf:
        return Normalised(a * ((a + 1) - (a - 1) * cw + shelf), 2 * a * ((a - 1) - (a + 1) * cw),
                          a * ((a + 1) - (a - 1) * cw - shelf), (a + 1) + (a - 1) * cw + shelf,
                          -2 * ((a - 1) + (a + 1) * cw), (a + 1) + (a - 1) * cw - shelf);
    case Band_Type::High_Shelf:
        return Normalised(a * ((a + 1) + (a - 1) * cw + shelf), -2 * a * ((a - 1) + (a + 1) * cw),
                          a * ((a + 1) + (a - 1) * cw - shelf), (a + 1) - (a - 1) * cw + shelf,
                          2 * ((a - 1) - (a + 1) * cw), (a + 1) - (a - 1) * cw - shelf);
    }
    return std::nullopt;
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
void CResponse_Grid::Apply_Sections(std::span<const Biquad> sections,
                                    std::span<std::complex<double>> response) const {
    assert(static_cast<int>(response.size()) == m_nSize);
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        const Lanes c = std::to_array(m_blocks[b].Cos);
        const Lanes s = std::to_array(m_blocks[b].Sin);
        Lanes numRe, numIm{}, denRe, denIm{};
        numRe.fill(1.0);
        denRe.fill(1.0);
        for (const Biquad& q : sections) {
            Lanes nRe, nIm, dRe, dIm;
            for (int lane = 0; lane < kLanes; ++lane) {
                nRe[lane] = (q.B0 + q.B2) * c[lane] + q.B1;
                nIm[lane] = (q.B0 - q.B2) * s[lane];
                dRe[lane] = (1 + q.A2) * c[lane] + q.A1;
                dIm[lane] = (1 - q.A2) * s[lane];
            }
            Multiply(numRe, numIm, nRe, nIm);
            Multiply(denRe, denIm, dRe, dIm);
        }
        const int lanes = std::min(kLanes, m_nSize - static_cast<int>(b) * kLanes);
        for (int lane = 0; lane < lanes; ++lane)
            response[b * kLanes + lane] *=
                std::complex(numRe[lane], numIm[lane]) / std::complex(denRe[lane], denIm[lane]);
    }
}

// Horner's rule in z^-1 = cos w - j sin w, last tap first.
void CResponse_Grid::Apply_Taps(std::span<const double> taps, std::span<std::complex<double>> response) const {
    assert(static_cast<int>(response.size()) == m_nSize);
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        const Lanes c = std::to_array(m_blocks[b].Cos);
        const Lanes s = std::to_array(m_blocks[b].Sin);
        Lanes re{}, im{};
        Lanes zRe = c, zIm;
        for (int lane = 0; lane < kLanes; ++lane)
            zIm[lane] = -s[lane];
        for (auto tap = taps.rbegin(); tap != taps.rend(); ++tap) {
            Multiply(re, im, zRe, zIm);
            for (double& r : re)
                r += *tap;
        }
        const int lanes = std::min(kLanes, m_nSize - static_cast<int>(b) * kLanes);
        for (int lane = 0; lane < lanes; ++lane)
            response[b * kLanes + lane] *= std::complex(re[lane], im[lane]);
    }
}

double Magnitude_Db(std::complex<double> h) {
    return 20 * std::log10(std::abs(h));
}

double Phase_Deg(std::complex<double> h) {
    const double degrees = std::arg(h) * 180 / std::numbers::pi;
    return degrees <= -180 ? degrees + 360 : degrees;
}
