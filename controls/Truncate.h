// Double to int conversions of the controls: truncation toward zero within a range.
#pragma once

#include <climits>
#include <cmath>

// trunc(v) kept within [lo, hi]; NaN gives lo. Converting first and clamping after
// would be undefined for values outside the int range.
inline int TruncClamp(double v, int lo = INT_MIN, int hi = INT_MAX) {
    if (std::isnan(v) || v <= lo) return lo;
    if (v >= hi) return hi;
    return static_cast<int>(v);
}
