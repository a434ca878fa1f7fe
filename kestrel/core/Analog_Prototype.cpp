// Written by hand: of the filter-design libraries Debian packages, liquid-dsp designs
// in single precision (too coarse for 0.001 dB near 10 Hz at 48 kHz) and rtfilter offers
// only Butterworth and Chebyshev, no Bessel; neither has the cookbook shelves. The
// prototypes are a few lines of algebra.
#include "Analog_Prototype.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

using Complex = std::complex<double>;

Analog_Prototype Butterworth_Prototype(int order) {
    Analog_Prototype prototype;
    for (int k = 0; k < order / 2; ++k) {
        const double theta = std::numbers::pi * (2 * k + 1) / (2 * order);
        prototype.Pairs.push_back({2 * std::sin(theta), 1.0});
    }
    if (order % 2)
        prototype.Real_Pole = 1.0;
    return prototype;
}

// a[0..n] of the reverse Bessel polynomial, a[k] = (2n - k)! / (2^(n - k) k! (n - k)!),
// by the ratio a[k - 1] / a[k] = (2n - k + 1) k / (2 (n - k + 1)). Every value is an
// integer far below 2^53, so each step is exact. The polynomial is monic (a[n] = 1).
std::vector<double> Reverse_Bessel_Coefficients(int n) {
    std::vector<double> a(n + 1);
    a[n] = 1.0;
    for (int k = n; k > 0; --k)
        a[k - 1] = a[k] * (2 * n - k + 1) * k / (2 * (n - k + 1));
    return a;
}

Complex Polynomial_Value(const std::vector<double>& a, Complex s) {
    Complex value = 0.0;
    for (auto c = a.rbegin(); c != a.rend(); ++c)
        value = value * s + *c;
    return value;
}

// All roots of a monic polynomial by Durand-Kerner iteration, started on a circle of the
// roots' geometric mean radius, turned off the real axis so no start is a conjugate of
// another.
std::vector<Complex> Monic_Roots(const std::vector<double>& a) {
    const int n = static_cast<int>(a.size()) - 1;
    const double radius = std::pow(std::abs(a[0]), 1.0 / n);
    std::vector<Complex> roots(n);
    for (int k = 0; k < n; ++k)
        roots[k] = std::polar(radius, 2 * std::numbers::pi * k / n + 0.4);
    for (int iteration = 0; iteration < 500; ++iteration) {
        double largestStep = 0.0;
        for (int k = 0; k < n; ++k) {
            Complex others = 1.0;
            for (int j = 0; j < n; ++j)
                if (j != k)
                    others *= roots[k] - roots[j];
            const Complex step = Polynomial_Value(a, roots[k]) / others;
            roots[k] -= step;
            largestStep = std::max(largestStep, std::abs(step));
        }
        if (largestStep <= 1e-15 * radius)
            break;
    }
    return roots;
}

// |H(j w)|^2 of the prototype.
double Power_Gain(const Analog_Prototype& prototype, double w) {
    double gain = 1.0;
    for (const Pole_Pair& pair : prototype.Pairs) {
        const double re = pair.C - w * w;
        gain *= pair.C * pair.C / (re * re + pair.B * pair.B * w * w);
    }
    if (prototype.Real_Pole > 0)
        gain *= prototype.Real_Pole * prototype.Real_Pole / (w * w + prototype.Real_Pole * prototype.Real_Pole);
    return gain;
}

// The frequency where the power gain falls to one half, by bisection: the gain of these
// all-pole low-passes falls monotonically.
double Half_Power_Frequency(const Analog_Prototype& prototype) {
    double low = 0.0;
    double high = 1.0;
    while (Power_Gain(prototype, high) > 0.5)
        high *= 2;
    for (int step = 0; step < 200; ++step) {
        const double middle = (low + high) / 2;
        if (middle == low || middle == high)
            break;
        (Power_Gain(prototype, middle) > 0.5 ? low : high) = middle;
    }
    return (low + high) / 2;
}

void Scale_Frequency(Analog_Prototype& prototype, double w) {
    for (Pole_Pair& pair : prototype.Pairs) {
        pair.B /= w;
        pair.C /= w * w;
    }
    prototype.Real_Pole /= w;
}

// The poles are the roots of the reverse Bessel polynomial (unity gain at DC, since the
// polynomial's constant term is the product of the roots' magnitudes); the pole set is
// then scaled so the -3 dB point falls at 1 rad/s.
Analog_Prototype Bessel_Prototype(int order) {
    std::vector<Complex> roots = Monic_Roots(Reverse_Bessel_Coefficients(order));
    std::sort(roots.begin(), roots.end(), [](Complex x, Complex y) { return x.imag() > y.imag(); });
    Analog_Prototype prototype;
    for (int k = 0; k < order / 2; ++k)
        prototype.Pairs.push_back({-2 * roots[k].real(), std::norm(roots[k])});
    if (order % 2)
        prototype.Real_Pole = -roots[order / 2].real();
    Scale_Frequency(prototype, Half_Power_Frequency(prototype));
    return prototype;
}

using Prototype_Table = std::array<Analog_Prototype, kMaxPrototypeOrder>;

template <typename Design> Prototype_Table Table_Of(Design design) {
    Prototype_Table table;
    for (int order = 1; order <= kMaxPrototypeOrder; ++order)
        table[order - 1] = design(order);
    return table;
}

} // namespace

const Analog_Prototype& Prototype_Of(Prototype_Family family, int order) {
    assert(order >= 1 && order <= kMaxPrototypeOrder && "Prototype_Of: order outside 1..8");
    static const Prototype_Table butterworth = Table_Of(Butterworth_Prototype);
    static const Prototype_Table bessel = Table_Of(Bessel_Prototype);
    const Prototype_Table& table = family == Prototype_Family::Bessel ? bessel : butterworth;
    return table[std::clamp(order, 1, kMaxPrototypeOrder) - 1];
}
