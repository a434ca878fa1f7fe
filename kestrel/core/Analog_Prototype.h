// Analog low-pass prototypes of the crossover families: Butterworth and Bessel poles,
// normalised to unity gain at DC and -3 dB at 1 rad/s.
#pragma once

#include <vector>

enum class Prototype_Family { Butterworth, Bessel };

// One quadratic factor C / (s^2 + B s + C) of a prototype: a conjugate pole pair p, p*
// with B = -2 Re p and C = |p|^2.
struct Pole_Pair {
    double B;
    double C;
};

// H(s) = product of the pairs' factors, times Real_Pole / (s + Real_Pole) for an odd
// order (Real_Pole is 0 for an even order).
struct Analog_Prototype {
    std::vector<Pole_Pair> Pairs;
    double Real_Pole = 0.0;
};

inline constexpr int kMaxPrototypeOrder = 8;

// The prototype of an order 1 to 8 (asserted). Bessel prototypes are worked out once, on
// first use, from the roots of the reverse Bessel polynomial.
const Analog_Prototype& Prototype_Of(Prototype_Family family, int order);
