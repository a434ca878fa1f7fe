#include "FirEngine.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <vector>

double CoefficientBuffer[kMaxTaps];
double WindowBuffer[kMaxTaps];

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kResponseRate = 48000.0; // EvalResponse's fixed sampling rate

// One row of the window list: a Kaiser window with beta = p/10 + betaOffset, or the
// cosine sum a0 - a1 c1 + a2 c2 - a3 c3 with ck = cos(2 pi k i / (N - 1)).
struct WindowRow {
    bool kaiser;
    double betaOffset;
    std::array<double, 4> a;
};

constexpr std::array<WindowRow, 11> kWindowRows = {{
    {false, 0.0, {1.0, 0.0, 0.0, 0.0}},                         // Rect
    {true, 0.0, {}},                                            // Kaiser
    {true, 1.0, {}},                                            // Sinc
    {false, 0.0, {0.5, 0.5, 0.0, 0.0}},                         // Hanning
    {false, 0.0, {0.54, 0.46, 0.0, 0.0}},                       // Hamming
    {false, 0.0, {0.42, 0.5, 0.08, 0.0}},                       // Blackman
    {false, 0.0, {0.35875, 0.48829, 0.14128, 0.01168}},         // Blackman-Harris
    {false, 0.0, {0.3635819, 0.4891775, 0.1365995, 0.0106411}}, // Blackman-Nuttal
    {false, 0.0, {0.355768, 0.487396, 0.144232, 0.012604}},     // Nuttal
    {false, 0.0, {0.402, 0.498, 0.098, 0.001}},                 // Kaiser-Bessel
    {true, 2.0, {}},                                            // Sine
}};

// Terms alternate in sign; the rows list their nonzero terms first, so the first zero
// coefficient ends the sum.
double CosineSumValue(const std::array<double, 4>& a, int i, int m) {
    double value = a[0];
    for (int k = 1; k < 4 && a[k] != 0.0; ++k)
        value += (k % 2 ? -a[k] : a[k]) * std::cos(2 * k * kPi * i / m);
    return value;
}

// Ideal (unwindowed) impulse response at distance d (never 0) from the centre; wl and
// wh are the band edges in rad/s.
double IdealTap(FilterType type, double d, double wl, double wh, double fs) {
    const double lowEdge = std::sin(wl * d / fs);
    switch (type) {
    case LowPass:
        return lowEdge / (kPi * d);
    case HighPass:
        return (std::sin(kPi * d) - lowEdge) / (kPi * d);
    case BandPass:
        return (std::sin(wh * d / fs) - lowEdge) / (kPi * d);
    case PassThrough:
        break;
    }
    return 0.0;
}

// Response evaluation. With the taps folded about c = (L - 1)/2, L the shortest even
// span holding every nonzero tap, pair i joins taps i and L-1-i and
//   sum taps[k] e^(-jkw) = e^(-jcw) sum_i [(t_i + t_L-1-i) cos(d_i w) + j (t_i - t_L-1-i) sin(d_i w)]
// with d_i w = (L - 1 - 2i) w/2, an odd multiple of w/2. That holds for any taps; for the
// designs (symmetric about c) the sine half vanishes and is skipped.
constexpr int kPairs = kMaxTaps / 2;
constexpr int kLanes = 4; // frequencies summed side by side, so the loops vectorise

struct FoldedTaps {
    int pairs = 0;
    bool symmetric = true;
    double sum[kPairs];
    double diff[kPairs];
};

// cos and sin of (2q + 1) w/2 for q = 0..255, for kLanes frequencies.
struct TrigBlock {
    double cosOdd[kPairs][kLanes];
    double sinOdd[kPairs][kLanes];
};

FoldedTaps Fold(const double* taps) {
    FoldedTaps folded;
    int last = kMaxTaps - 1;
    while (last >= 0 && taps[last] == 0.0)
        --last;
    const int span = (last + 2) & ~1;
    folded.pairs = span / 2;
    for (int i = 0; i < folded.pairs; ++i) {
        const double outer = taps[i];
        const double mirror = taps[span - 1 - i];
        folded.sum[i] = outer + mirror;
        folded.diff[i] = outer - mirror;
        folded.symmetric = folded.symmetric && outer == mirror;
    }
    return folded;
}

// The angles are exact multiples m * theta: the rounded product a = fl(m theta) is off by
// r = m theta - a, found exactly by splitting theta into parts of at most 27 bits (m < 2^9
// keeps both partial products exact), and cos(a + r) = cos a - r sin a to far below
// rounding. Without it the rounding of a (up to 1e-13 rad) would make the error several
// times larger.
void FillLane(TrigBlock& block, int lane, double f) {
    const double theta = 2.0 * f * kPi / kResponseRate / 2;
    const double scaled = theta * 134217729.0; // 2^27 + 1
    const double high = scaled - (scaled - theta);
    const double low = theta - high;
    for (int q = 0; q < kPairs; ++q) {
        const double m = 2 * q + 1;
        const double a = m * theta;
        const double r = (m * high - a) + m * low;
        const double c = std::cos(a);
        const double s = std::sin(a);
        block.cosOdd[q][lane] = c - r * s;
        block.sinOdd[q][lane] = s + r * c;
    }
}

using LaneSums = std::array<double, kLanes>;

// Per lane, the sum of weights[i] times the trig value of pair i, outer pairs (small taps)
// first.
LaneSums SumPairs(const double (*trig)[kLanes], const double* weights, int pairs) {
    LaneSums sums{};
    for (int i = 0; i < pairs; ++i) {
        const double weight = weights[i];
        const double* row = trig[pairs - 1 - i];
        for (int lane = 0; lane < kLanes; ++lane)
            sums[lane] += weight * row[lane];
    }
    return sums;
}

void SumBlock(const TrigBlock& block, const FoldedTaps& folded, double* dbOut) {
    const LaneSums re = SumPairs(block.cosOdd, folded.sum, folded.pairs);
    const LaneSums im = folded.symmetric ? LaneSums{} : SumPairs(block.sinOdd, folded.diff, folded.pairs);
    for (int lane = 0; lane < kLanes; ++lane)
        dbOut[lane] = 20.0 * std::log10(std::sqrt(re[lane] * re[lane] + im[lane] * im[lane]));
}

// The table of the last frequency set asked for; rebuilt when the set changes.
const std::vector<TrigBlock>& TrigTableFor(const double* freqs, int count) {
    static std::vector<double> tableFreqs;
    static std::vector<TrigBlock> table;
    if (!std::equal(freqs, freqs + count, tableFreqs.begin(), tableFreqs.end())) {
        tableFreqs.assign(freqs, freqs + count);
        table.assign((count + kLanes - 1) / kLanes, TrigBlock{});
        for (int k = 0; k < count; ++k)
            FillLane(table[k / kLanes], k % kLanes, freqs[k]);
    }
    return table;
}

std::string CoefficientText(const double* taps) {
    std::string text;
    for (int i = 0; i < kMaxTaps; ++i) {
        text += FormatTap(taps[i]);
        text += "\r\n";
    }
    return text;
}

// Creates path as a new file, so an entry already there (a link placed there, or the
// leftover of a write that was cut short) is never written through. Such an entry is
// removed itself, never what a link points to, and the creation tried once more; a
// folder of that name is left alone. C's exclusive mode ("x") gives O_CREAT|O_EXCL,
// under which not even a dangling link is followed.
std::FILE* CreateExclusively(const std::filesystem::path& path) {
    if (std::FILE* file = std::fopen(path.c_str(), "wbx"))
        return file;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status))
        return nullptr;
    if (!std::filesystem::remove(path, error))
        return nullptr;
    return std::fopen(path.c_str(), "wbx");
}

} // namespace

void DesignFir(int n, FilterType type, double f1, double f2, int window, double p, double* taps, double fs) {
    assert(n >= 2 && n <= kMaxTaps && n % 2 == 0);
    BuildWindow(window, n, p);
    if (type == PassThrough) {
        std::fill(taps, taps + n, 0.0);
        taps[0] = 1.0;
        return;
    }
    const int m = n - 1;
    const double tau = m / 2.0;
    const double wl = 2 * kPi * f1;
    const double wh = 2 * kPi * f2;
    for (int i = 0; i < n / 2; ++i)
        taps[i] = taps[m - i] = IdealTap(type, i - tau, wl, wh, fs) * WindowBuffer[i];
}

void BuildWindow(int window, int n, double p) {
    if (window < WindowRect || window > WindowSine)
        return;
    const WindowRow& row = kWindowRows[window - 1];
    for (int i = 0; i <= n / 2; ++i)
        WindowBuffer[i] =
            row.kaiser ? KaiserValue(i, n, p / 10 + row.betaOffset) : CosineSumValue(row.a, i, n - 1);
}

double KaiserValue(int i, int n, double beta) {
    const double r = 2.0 * i / (n - 1) - 1.0;
    return BesselI0(beta * std::sqrt(1.0 - r * r)) / BesselI0(beta);
}

double BesselI0(double x) {
    const double y = x / 2;
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k <= 25; ++k) {
        term = term * y / k;
        const double s = term * term;
        sum += s;
        if (s < sum * 1e-8)
            break;
    }
    return sum;
}

double EvalResponse(const double* taps, double f) {
    TrigBlock block{};
    FillLane(block, 0, f);
    double db[kLanes];
    SumBlock(block, Fold(taps), db);
    return db[0];
}

void EvalResponseGrid(const double* taps, const double* freqs, int count, double* dbOut) {
    assert(count >= 0);
    const FoldedTaps folded = Fold(taps);
    const std::vector<TrigBlock>& table = TrigTableFor(freqs, count);
    for (int b = 0; b * kLanes < count; ++b) {
        double db[kLanes];
        SumBlock(table[b], folded, db);
        std::copy_n(db, std::min(kLanes, count - b * kLanes), dbOut + b * kLanes);
    }
}

std::string FormatTap(double v) {
    char buffer[32];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 14).ptr;
    std::string text(buffer, end);
    const std::size_t e = text.find('e');
    if (e == std::string::npos)
        return text; // inf or nan
    const std::size_t digits = text.size() - (e + 2);
    if (digits < 3)
        text.insert(e + 2, 3 - digits, '0');
    return text;
}

bool WriteCoefficientFile(const double* taps, const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    std::FILE* out = CreateExclusively(temp);
    if (!out)
        return false;
    const std::string text = CoefficientText(taps);
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    std::error_code error;
    if (std::fclose(out) == 0 && written) {
        std::filesystem::rename(temp, path, error);
        if (!error)
            return true;
    }
    std::filesystem::remove(temp, error);
    return false;
}
