// The FIR design engine: linear-phase FIR filters of N taps by the window method at
// 48000 Hz, their magnitude response, and the coefficient file "fir-b.txt". Free
// functions over two module-level buffers; one design at a time, on one thread.
#pragma once

#include <filesystem>
#include <string>

inline constexpr int kMaxTaps = 512;

// Taps 0..511. The caller clears it before each design; a design of N taps fills
// taps 0..N-1 and the rest stay 0.
extern double CoefficientBuffer[kMaxTaps];
// Window values 0..N/2 of the last BuildWindow; entries above keep older values.
extern double WindowBuffer[kMaxTaps];

enum FilterType : int { LowPass = 1, HighPass = 2, BandPass = 3, PassThrough = 4 };

// The designer's window list, 1-based. Sinc and Sine are Kaiser windows whose beta is
// raised by 1 and 2; only the three Kaiser entries use the parameter p.
enum WindowType : int {
    WindowRect = 1,
    WindowKaiser,
    WindowSinc,
    WindowHanning,
    WindowHamming,
    WindowBlackman,
    WindowBlackmanHarris,
    WindowBlackmanNuttal,
    WindowNuttal,
    WindowKaiserBessel,
    WindowSine,
};

// Builds the window (whatever the type), then fills taps 0..n-1 for the type: the
// pass-through is a unit impulse at tap 0; the others are symmetric about (n-1)/2 and
// band-pass edges are taken as they come (f2 below f1 negates every tap). n must be
// even and at most 512 (asserted). f1, f2 and fs in Hz; window is a WindowType.
void DesignFir(int n, FilterType type, double f1, double f2, int window, double p, double* taps, double fs);

// Writes WindowBuffer[0..n/2] for a WindowType; a value outside 1..11 writes nothing.
void BuildWindow(int window, int n, double p);

// Kaiser window value at index i of n: I0(beta * sqrt(1 - r^2)) / I0(beta), r = 2i/(n-1) - 1.
double KaiserValue(int i, int n, double beta);

// Modified Bessel function of the first kind, order 0, by its power series (stops once a
// term adds less than 1e-8 of the sum, after at most 25 terms).
double BesselI0(double x);

// Magnitude response in dB of 512 taps at f Hz: 20 log10 |sum taps[i] e^(-j i w)|,
// w = 2 pi f / 48000. Every tap is summed, whatever N was. A magnitude of exactly 0 gives
// -infinity (never NaN), which callers must handle.
//
// The sum is folded about the centre of the taps and uses cosines and sines of exact
// multiples of w/2; that is exact algebra for any taps and keeps the rounding to a few
// units of sum |taps| in amplitude: within 1e-9 dB of the exact value wherever the
// magnitude is above -100 dB and within about 5e-9 dB down to -120 dB. (Summing the
// formula plainly in doubles strays up to 2e-8 dB and 2e-7 dB there, mostly through the
// rounding of the angles i * w.)
double EvalResponse(const double* taps, double f);

// EvalResponse at count frequencies into dbOut[0..count-1], equal to the single calls.
// The trigonometric table of the last frequency set is kept, so repeated calls with the
// same frequencies (the 420-point FrequencyGrid of every design cycle) skip building it.
void EvalResponseGrid(const double* taps, const double* freqs, int count, double* dbOut);

// One tap as a line of the coefficient file without its line end: printf's "%1.14e"
// with exactly three exponent digits, e.g. "1.00000000000000e+000". Independent of the
// process locale.
std::string FormatTap(double v);

// Writes the 512 taps, tap 0 first, one per line ending in CR LF. The text goes to
// path + ".tmp", created new (whatever stood there, a link included, is replaced and
// never written through), and is renamed over path, so readers never see a partial file.
// Returns false (leaving any earlier file in place) when it cannot be written.
bool WriteCoefficientFile(const double* taps, const std::filesystem::path& path = "fir-b.txt");
