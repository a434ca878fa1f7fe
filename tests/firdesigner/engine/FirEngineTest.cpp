/*
 * Exercises the FIR engine: the Bessel series and window builders, tap design into the shared
 * CoefficientBuffer, magnitude evaluation at single frequencies and over FrequencyGrid, tap
 * formatting, and writing the coefficient file through a temporary name beside the target. Every
 * design goes through the Design helper, which zeroes the global buffer first, so any nonzero tap
 * past the design length must come from DesignFir itself. Response accuracy is judged against an
 * extended-precision direct sum whose sine and cosine tables are built once per suite. File tests
 * run in a fresh temporary folder and rebuild it for each case.
 */
#include "FirEngine.h"
#include "DataConver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.141592653589793;
// Sample rate for every design; the reference sums below use the same rate, so each frequency f
// maps to w = 2πf / 48000 radians per tap.
constexpr double kRate = 48000.0;

// Zeroing first means the buffer holds nothing from an earlier test; p defaults to 21, which the
// Kaiser checks below pair with beta 2.1.
void Design(int n, FilterType type, double f1, double f2, int window, double p = 21.0) {
    std::fill(std::begin(CoefficientBuffer), std::end(CoefficientBuffer), 0.0);
    DesignFir(n, type, f1, f2, window, p, CoefficientBuffer, kRate);
}

// Copies the whole shared buffer, upper zeros included, so a design survives the next Design call.
std::vector<double> Taps() {
    return {std::begin(CoefficientBuffer), std::end(CoefficientBuffer)};
}

TEST(BesselI0Test, PowerSeriesValues) {
    // At x = 0 the series' leading term 1 is the whole sum, so the result must be exact.
    EXPECT_EQ(BesselI0(0.0), 1.0);
    EXPECT_NEAR(BesselI0(2.1), 2.446283, 1e-6);
    // The series stops once a term adds less than 1e-8 of the sum; over the designer's
    // betas (2.1 to 14) that leaves it within 1e-8 of the function.
    EXPECT_NEAR(BesselI0(7.0), 168.59390851028968, 1e-8 * 168.6);
    EXPECT_NEAR(BesselI0(14.0), 129418.56270064856, 1e-8 * 129418.6);
}

TEST(WindowTest, EndMiddleAndQuarterOfEveryWindow) {
    // N = 512: index 0 is the window's end, 256 sits next to its middle, 128 next to a
    // quarter, where a cosine sum is about a0 - a1 + a2 - a3, a0 + a1 + a2 + a3 and a0 - a2.
    const double i0 = BesselI0(2.1);
    // Expected end, middle and quarter values; Blackman (0.42, 0.5, 0.08) gives 0.42 - 0.5 + 0.08
    // = 0 at the end and 0.42 - 0.08 = 0.34 at the quarter, Hamming gives 0.54 - 0.46 = 0.08 at
    // the end, and the Kaiser-type rows use I0(beta·sqrt(1 - x²)) / I0(beta) with x² = 1 at the
    // end and 0.25 at the quarter.
    const struct {
        int window;
        double end;
        double middle;
        double quarter;
    } cases[] = {
        {WindowRect, 1.0, 1.0, 1.0},
        {WindowKaiser, 1 / i0, 1.0, BesselI0(2.1 * std::sqrt(0.75)) / i0},
        {WindowSinc, 1 / BesselI0(3.1), 1.0, BesselI0(3.1 * std::sqrt(0.75)) / BesselI0(3.1)},
        {WindowHanning, 0.0, 1.0, 0.5},
        {WindowHamming, 0.08, 1.0, 0.54},
        {WindowBlackman, 0.0, 1.0, 0.34},
        {WindowBlackmanHarris, 0.00006, 1.0, 0.21747},
        {WindowBlackmanNuttal, 0.0003628, 1.0, 0.2269824},
        {WindowNuttal, 0.0, 1.0, 0.211536},
        {WindowKaiserBessel, 0.001, 0.999, 0.304},
        {WindowSine, 1 / BesselI0(4.1), 1.0, BesselI0(4.1 * std::sqrt(0.75)) / BesselI0(4.1)},
    };
    // Only index 0 lies exactly on a named point, so it gets the 1e-12 tolerance; 256 and 128 are
    // a fraction of a sample off, hence the looser bounds.
    for (const auto& c : cases) {
        BuildWindow(c.window, 512, 21.0);
        EXPECT_NEAR(WindowBuffer[0], c.end, 1e-12) << "window " << c.window;
        EXPECT_NEAR(WindowBuffer[256], c.middle, 1e-4) << "window " << c.window;
        EXPECT_NEAR(WindowBuffer[128], c.quarter, 5e-3) << "window " << c.window;
    }
    // Pins the Kaiser end as a number, 1 / 2.446283 = 0.408783, so a change in BesselI0 cannot
    // pass by moving both sides of the table check at once.
    BuildWindow(WindowKaiser, 512, 21.0);
    EXPECT_NEAR(WindowBuffer[0], 0.408783, 1e-6);
}

TEST(WindowTest, WritesOnlyIndices0ToHalfNAndNothingForAnUnknownWindow) {
    // Filling with 7 marks every slot; for N = 256 only indices 0 to 128 may change, so 129 must
    // still hold the mark.
    std::fill(std::begin(WindowBuffer), std::end(WindowBuffer), 7.0);
    BuildWindow(WindowHamming, 256, 21.0);
    EXPECT_NE(WindowBuffer[128], 7.0);
    EXPECT_EQ(WindowBuffer[129], 7.0);
    // These ids are treated as unknown, and BuildWindow must then leave every slot untouched.
    for (int window : {0, 12, -1}) {
        std::fill(std::begin(WindowBuffer), std::end(WindowBuffer), 7.0);
        BuildWindow(window, 512, 21.0);
        EXPECT_TRUE(
            std::all_of(std::begin(WindowBuffer), std::end(WindowBuffer), [](double w) { return w == 7.0; }))
            << "window " << window;
    }
}

TEST(KaiserValueTest, RisesFromTheEndToTheMiddle) {
    // Index 0 is the window's end, where the numerator is I0(0) = 1, leaving 1 / I0(beta).
    EXPECT_DOUBLE_EQ(KaiserValue(0, 512, 2.1), 1 / BesselI0(2.1));
    // Strictly rising over the first half rules out any plateau or dip before the middle at beta
    // 6.
    for (int i = 1; i < 256; ++i)
        EXPECT_GT(KaiserValue(i, 512, 6.0), KaiserValue(i - 1, 512, 6.0)) << "index " << i;
    EXPECT_NEAR(KaiserValue(256, 512, 6.0), 1.0, 1e-4);
}

TEST(DesignFirTest, RectangularLowPass) {
    Design(512, LowPass, 1000.0, 200.0, WindowRect);
    // With N = 512 the centre is 255.5, so taps 255 and 256 sit at d = ∓0.5: sin(2π·1000·0.5 /
    // 48000) / (π·0.5) = sin(π/48) / (π/2).
    const double centre = std::sin(kPi / 48) / (kPi / 2);
    EXPECT_DOUBLE_EQ(CoefficientBuffer[255], centre);
    EXPECT_DOUBLE_EQ(CoefficientBuffer[256], centre);
    EXPECT_NEAR(centre, 0.0416369, 1e-7);
    // Exact equality, not a tolerance: mirrored taps must be computed to the same bits.
    for (int i = 0; i < 512; ++i)
        EXPECT_EQ(CoefficientBuffer[i], CoefficientBuffer[511 - i]) << "tap " << i;
    // The tap sum is the gain at 0 Hz; the truncated rectangular sinc lands slightly above 1, at
    // about 1.009.
    EXPECT_NEAR(std::accumulate(std::begin(CoefficientBuffer), std::end(CoefficientBuffer), 0.0), 1.009,
                5e-4);
}

TEST(DesignFirTest, MagnitudeAtNamedFrequencies) {
    // Cut-off at 1000 Hz: windowed designs sit near -6.02 dB (half amplitude) there, the high-pass
    // at 10 Hz checks stopband depth and at 10 kHz passband flatness.
    const struct {
        FilterType type;
        int window;
        double hz;
        double db;
        double tolerance;
    } cases[] = {
        {LowPass, WindowRect, 1000.0, -5.98, 5e-3},     {LowPass, WindowHamming, 1000.0, -6.02, 5e-3},
        {LowPass, WindowHamming, 10.0, 0.006, 5e-4},    {HighPass, WindowHamming, 10.0, -62.6, 5e-2},
        {HighPass, WindowHamming, 1000.0, -6.02, 5e-3}, {HighPass, WindowHamming, 10000.0, 0.0, 5e-3},
    };
    for (const auto& c : cases) {
        Design(512, c.type, 1000.0, 200.0, c.window);
        EXPECT_NEAR(EvalResponse(CoefficientBuffer, c.hz), c.db, c.tolerance)
            << "type " << c.type << ", window " << c.window << ", " << c.hz << " Hz";
    }
}

TEST(DesignFirTest, PassThroughIsAUnitImpulseWithAFlatResponse) {
    Design(256, PassThrough, 1000.0, 200.0, WindowHamming);
    // The impulse sits at tap 0, not the centre, and its transform is 1 at every frequency, hence
    // 0 dB across the grid.
    EXPECT_EQ(CoefficientBuffer[0], 1.0);
    EXPECT_TRUE(
        std::all_of(CoefficientBuffer + 1, std::end(CoefficientBuffer), [](double t) { return t == 0.0; }));
    double db[kFrequencyGridSize];
    EvalResponseGrid(CoefficientBuffer, FrequencyGrid.data(), kFrequencyGridSize, db);
    for (int k = 0; k < kFrequencyGridSize; ++k)
        EXPECT_NEAR(db[k], 0.0, 1e-12) << FrequencyGrid[k] << " Hz";
}

TEST(DesignFirTest, BandPassWithReversedEdgesNegatesEveryTap) {
    Design(512, BandPass, 200.0, 1000.0, WindowHamming);
    const std::vector<double> upward = Taps();
    Design(512, BandPass, 1000.0, 200.0, WindowHamming);
    // Pins one tap of the upward design as a number, so the negation check below cannot pass on
    // two equally wrong designs.
    EXPECT_NEAR(upward[255], 0.0333035, 1e-7);
    for (int i = 0; i < 512; ++i)
        EXPECT_EQ(CoefficientBuffer[i], -upward[i]) << "tap " << i;

    // A sign flip leaves |H| unchanged, so the two grid responses must agree bit for bit.
    double reversedDb[kFrequencyGridSize];
    double upwardDb[kFrequencyGridSize];
    EvalResponseGrid(CoefficientBuffer, FrequencyGrid.data(), kFrequencyGridSize, reversedDb);
    EvalResponseGrid(upward.data(), FrequencyGrid.data(), kFrequencyGridSize, upwardDb);
    EXPECT_TRUE(std::equal(std::begin(reversedDb), std::end(reversedDb), std::begin(upwardDb)));
}

TEST(DesignFirTest, WindowFactorsReachTheEndTaps) {
    Design(512, LowPass, 1000.0, 200.0, WindowKaiser, 21.0);
    // Tap 0 of a 512-tap design sits 255.5 samples before the centre; under Kaiser at p = 21 it is
    // the sinc there divided by I0(2.1), the window's end value.
    const double d = -255.5;
    EXPECT_DOUBLE_EQ(CoefficientBuffer[0],
                     std::sin(2 * kPi * 1000.0 * d / kRate) / (kPi * d) / BesselI0(2.1));
    // Hanning's end value is 0, so both end taps vanish while tap 1 does not.
    Design(512, LowPass, 1000.0, 200.0, WindowHanning);
    EXPECT_EQ(CoefficientBuffer[0], 0.0);
    EXPECT_EQ(CoefficientBuffer[511], 0.0);
    EXPECT_NE(CoefficientBuffer[1], 0.0);
}

TEST(DesignFirTest, ShorterDesignsLeaveTheUpperTapsZero) {
    Design(256, LowPass, 1000.0, 200.0, WindowRect);
    // A 256-tap design mirrors within 0 to 255; tap 255 is nonzero under a rectangular window, so
    // the zeros above it show DesignFir stops at n.
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(CoefficientBuffer[i], CoefficientBuffer[255 - i]) << "tap " << i;
    EXPECT_NE(CoefficientBuffer[255], 0.0);
    EXPECT_TRUE(
        std::all_of(CoefficientBuffer + 256, std::end(CoefficientBuffer), [](double t) { return t == 0.0; }));
}

// The response formula summed directly in extended precision, as the reference for the
// engine's folded sum: the angles i * w are exact (a 53-bit w times a 9-bit i fits the
// 64-bit significand) and the sum's rounding is far below that of doubles.
class ExactResponse {
public:
    // Tables are stored row by row: entry k·kMaxTaps + i holds the angle for frequency k and tap
    // i.
    explicit ExactResponse(std::vector<double> freqs) : m_freqs(std::move(freqs)) {
        for (double f : m_freqs) {
            const double w = 2.0 * f * kPi / kRate;
            for (int i = 0; i < kMaxTaps; ++i) {
                m_cos.push_back(std::cos(static_cast<long double>(i) * w));
                m_sin.push_back(std::sin(static_cast<long double>(i) * w));
            }
        }
    }
    const std::vector<double>& Freqs() const { return m_freqs; }
    // Returns |Σ t_i·e^(-j·i·w_k)| for frequency k; taps must hold at least kMaxTaps entries,
    // since every one is read.
    long double Magnitude(const std::vector<double>& taps, std::size_t k) const {
        long double re = 0;
        long double im = 0;
        for (int i = 0; i < kMaxTaps; ++i) {
            re += m_cos[k * kMaxTaps + i] * taps[i];
            im -= m_sin[k * kMaxTaps + i] * taps[i];
        }
        return std::sqrt(re * re + im * im);
    }

private:
    std::vector<double> m_freqs;
    std::vector<long double> m_cos;
    std::vector<long double> m_sin;
};

class ResponseAccuracyTest : public testing::Test {
protected:
    // Built once for the whole suite, since the tables hold kMaxTaps sines and cosines per
    // frequency; tests only read them.
    static void SetUpTestSuite() {
        s_grid = new ExactResponse({FrequencyGrid.begin(), FrequencyGrid.end()});
        // DC, Nyquist, above Nyquist, off-grid points; 7 is not a multiple of any lane count.
        s_odd = new ExactResponse({0.0, 24000.0, 30000.5, 1234.5678, 5.0, 47999.0, 19999.9});
    }
    static void TearDownTestSuite() {
        delete s_grid;
        delete s_odd;
    }
    void SetUp() override {
        // Skips each test, not the suite setup, so the tables are still built where long double
        // has fewer than 64 significand bits.
        if (std::numeric_limits<long double>::digits < 64)
            GTEST_SKIP() << "needs an extended-precision long double";
    }

    // Within `units` roundings of sum |taps| in amplitude everywhere and within 1e-9 dB above
    // -100 dB. Designs reach about 10 units where many terms add up coherently; the plain
    // double sum, with its rounded angles, strays up to about 180.
    static void ExpectMatchesExact(const std::vector<double>& taps, const ExactResponse& exact, double units,
                                   const std::string& what) {
        const std::vector<double>& freqs = exact.Freqs();
        std::vector<double> db(freqs.size());
        EvalResponseGrid(taps.data(), freqs.data(), static_cast<int>(freqs.size()), db.data());
        double absSum = 0;
        for (double t : taps)
            absSum += std::abs(t);
        // Amplitude bound of `units` half-ulps scaled by Σ|t|; with units = 16 and Σ|t| = 2 it is
        // 16 · 1.11e-16 · 2 ≈ 3.6e-15.
        const double bound = units * std::numeric_limits<double>::epsilon() / 2 * absSum;
        for (std::size_t k = 0; k < freqs.size(); ++k) {
            const long double reference = exact.Magnitude(taps, k);
            const double referenceDb = 20 * std::log10(static_cast<double>(reference));
            // The engine reports dB, so its amplitude is recovered as 10^(dB/20) before comparing.
            EXPECT_LE(std::abs(std::pow(10.0, db[k] / 20) - reference), bound)
                << what << ", " << freqs[k] << " Hz";
            // Below -100 dB (amplitude 1e-5) an absolute error near the bound becomes a large dB
            // error, so only the amplitude check applies there.
            if (referenceDb > -100) {
                EXPECT_NEAR(db[k], referenceDb, 1e-9) << what << ", " << freqs[k] << " Hz";
            }
        }
    }

    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite.
    static ExactResponse* s_grid;
    static ExactResponse* s_odd;
};

ExactResponse* ResponseAccuracyTest::s_grid = nullptr;
ExactResponse* ResponseAccuracyTest::s_odd = nullptr;

TEST_F(ResponseAccuracyTest, DesignsOfEveryTypeWindowLengthAndEdge) {
    const int lengths[] = {256, 288, 320, 416, 480, 512};
    const double edges[][2] = {{1000, 200}, {20, 20000}, {5000, 12000}, {150, 160}, {19000, 300}, {440, 880}};
    const double params[] = {21, 60, 120};
    // pick counts designs: lengths cycle every 6 picks, edges change every 2 and params every 3,
    // so pick 7 gives N = 288, edges 150/160 and p = 60.
    int pick = 0;
    for (FilterType type : {LowPass, HighPass, BandPass}) {
        for (int window = WindowRect; window <= WindowSine; ++window) {
            for (int variant = 0; variant < 3; ++variant, ++pick) {
                const int n = lengths[pick % 6];
                const double* edge = edges[(pick / 2) % 6];
                Design(n, type, edge[0], edge[1], window, params[pick % 3]);
                std::ostringstream what;
                what << "type " << type << " window " << window << " N " << n << " edges " << edge[0] << "/"
                     << edge[1];
                ExpectMatchesExact(Taps(), *s_grid, 16, what.str());
            }
        }
    }
}

TEST_F(ResponseAccuracyTest, AnyTapsAtAnyFrequencies) {
    // Random taps have no coherent partial sums, so rounding stays near one unit; the rounded
    // angles of a naive sum would show as 10 to 20.
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> value(-0.1, 0.1);
    // 511 fills every tap, 300 leaves the upper ones zero, and 0 is a single tap whose magnitude
    // is |t0| at every frequency.
    for (int last : {511, 300, 0}) {
        std::vector<double> taps(kMaxTaps, 0.0);
        for (int i = 0; i <= last; ++i)
            taps[i] = value(random);
        const std::string what = "random taps 0.." + std::to_string(last);
        ExpectMatchesExact(taps, *s_grid, 6, what);
        ExpectMatchesExact(taps, *s_odd, 6, what);
    }
    // A real design at DC, Nyquist, above Nyquist and off-grid points.
    Design(512, BandPass, 300, 3000, WindowBlackman);
    ExpectMatchesExact(Taps(), *s_odd, 16, "band-pass off the grid");
}

TEST(EvalResponseTest, SingleAndGridEvaluationsAgreeExactly) {
    Design(416, HighPass, 2000.0, 200.0, WindowNuttal);
    double db[kFrequencyGridSize];
    EvalResponseGrid(CoefficientBuffer, FrequencyGrid.data(), kFrequencyGridSize, db);
    // Checks every seventh grid point with exact equality, so EvalResponse and EvalResponseGrid
    // must round the same way.
    for (int k = 0; k < kFrequencyGridSize; k += 7)
        EXPECT_EQ(EvalResponse(CoefficientBuffer, FrequencyGrid[k]), db[k]) << FrequencyGrid[k] << " Hz";
}

TEST(EvalResponseTest, ZeroMagnitudeIsMinusInfinity) {
    const double zeros[kMaxTaps] = {};
    // All-zero taps give magnitude 0 and 20·log10(0) = -infinity, from the single-frequency and
    // grid paths alike.
    EXPECT_EQ(EvalResponse(zeros, 1000.0), -std::numeric_limits<double>::infinity());
    const double freqs[] = {10.0, 24000.0};
    double db[2];
    EvalResponseGrid(zeros, freqs, 2, db);
    EXPECT_EQ(db[0], -std::numeric_limits<double>::infinity());
    EXPECT_EQ(db[1], -std::numeric_limits<double>::infinity());
}

TEST(FormatTapTest, ThreeExponentDigits) {
    // Fifteen significant digits, one before the point and fourteen after, plus a signed
    // three-digit exponent: always 21 characters per tap.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.00000000000000e+000"},
        {-0.0, "-0.00000000000000e+000"},
        {1.0, "1.00000000000000e+000"},
        {-0.5, "-5.00000000000000e-001"},
        {0.041636925242621185, "4.16369252426212e-002"},
        {123456.789, "1.23456789000000e+005"},
        {9.999999999999998, "1.00000000000000e+001"}, // rounding carries into the exponent
        {1e-100, "1.00000000000000e-100"},
        {1e100, "1.00000000000000e+100"},
        {2.2250738585072014e-308, "2.22507385850720e-308"},
        {5e-324, "4.94065645841247e-324"}, // smallest subnormal
        {1.7976931348623157e308, "1.79769313486232e+308"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTap(c.value), c.text);
}

class CoefficientFileTest : public testing::Test {
protected:
    void SetUp() override {
        // A folder unique to the run and the test, from a random number and the test name, so
        // parallel runs and leftovers of earlier ones cannot change a result.
        m_dir =
            fs::temp_directory_path() / ("fir-engine-test-" + std::to_string(std::random_device{}()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static std::string Read(const fs::path& path) {
        // Binary mode keeps CR LF as written, which the byte-exact checks rely on.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteText(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path m_dir;
};

TEST_F(CoefficientFileTest, PassThroughFileIsByteExact) {
    Design(512, PassThrough, 1000.0, 200.0, WindowRect);
    ASSERT_TRUE(WriteCoefficientFile(CoefficientBuffer, m_dir / "fir-b.txt"));
    // One 21-character tap plus CR LF per line, 512 lines in all.
    std::string expected = "1.00000000000000e+000\r\n";
    for (int i = 1; i < 512; ++i)
        expected += "0.00000000000000e+000\r\n";
    EXPECT_EQ(Read(m_dir / "fir-b.txt"), expected);
    // After a successful write nothing may remain at the temporary name.
    EXPECT_FALSE(fs::exists(m_dir / "fir-b.txt.tmp"));
}

TEST_F(CoefficientFileTest, ShortDesignStillWrites512LinesThatReadBackAsTheTaps) {
    // The stale file must be replaced wholesale, not appended to or partly overwritten.
    WriteText(m_dir / "fir-b.txt", "an older, longer file\r\n");
    Design(256, LowPass, 1000.0, 200.0, WindowHamming);
    ASSERT_TRUE(WriteCoefficientFile(CoefficientBuffer, m_dir / "fir-b.txt"));

    const std::string text = Read(m_dir / "fir-b.txt");
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    ASSERT_EQ(lines.size(), 512u);
    // Every byte lies inside a line or its CR LF, so nothing trails the last line.
    EXPECT_EQ(text.size(),
              std::accumulate(lines.begin(), lines.end(), std::size_t{0},
                              [](std::size_t sum, const std::string& l) { return sum + l.size() + 2; }));
    for (int i = 0; i < 512; ++i) {
        EXPECT_EQ(lines[i], FormatTap(CoefficientBuffer[i])) << "line " << i;
        // Fifteen significant digits must read back within 1e-14 relative.
        EXPECT_NEAR(std::stod(lines[i]), CoefficientBuffer[i], 1e-14 * std::abs(CoefficientBuffer[i]));
    }
    // Tap 300 lies past the 256-tap design, so the file holds the zero the buffer has there.
    EXPECT_EQ(lines[300], "0.00000000000000e+000");
}

TEST_F(CoefficientFileTest, DefaultPathIsFirBInTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    // The working folder changes only around the write and is restored before any check, so
    // TearDown can remove m_dir.
    fs::current_path(m_dir);
    Design(512, PassThrough, 1000.0, 200.0, WindowRect);
    const bool written = WriteCoefficientFile(CoefficientBuffer);
    fs::current_path(previous);
    EXPECT_TRUE(written);
    // 512 lines of 23 bytes: 21 characters plus CR LF.
    EXPECT_EQ(fs::file_size(m_dir / "fir-b.txt"), 512u * 23u);
}

// Whatever stands at the temporary name is replaced, never written through: a link
// placed there (to a file, or dangling) or a leftover of a write cut short.
TEST_F(CoefficientFileTest, EntryAtTheTemporaryNameIsReplacedNotFollowed) {
    const struct {
        const char* what;
        std::function<void(const fs::path& temp, const fs::path& target)> prepare;
    } cases[] = {
        {"link to a file",
         [](const fs::path& temp, const fs::path& target) {
             WriteText(target, "keep");
             fs::create_symlink(target, temp);
         }},
        {"dangling link", [](const fs::path& temp, const fs::path& target) { fs::create_symlink(target, temp); }},
        {"leftover file", [](const fs::path& temp, const fs::path&) { WriteText(temp, "cut sh"); }},
    };
    // One design serves all cases; each case starts from an emptied folder.
    Design(512, PassThrough, 1000.0, 200.0, WindowRect);
    for (const auto& c : cases) {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        const fs::path target = m_dir / "elsewhere.txt";
        c.prepare(m_dir / "fir-b.txt.tmp", target);
        const bool targetExisted = fs::exists(target);
        // A missing target reads as an empty string, and must read the same afterwards.
        const std::string before = Read(target);

        EXPECT_TRUE(WriteCoefficientFile(CoefficientBuffer, m_dir / "fir-b.txt")) << c.what;
        EXPECT_EQ(fs::exists(target), targetExisted) << c.what;
        EXPECT_EQ(Read(target), before) << c.what;
        // symlink_status inspects the entry itself, so a link left at fir-b.txt would fail this.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(m_dir / "fir-b.txt"))) << c.what;
        EXPECT_EQ(fs::file_size(m_dir / "fir-b.txt"), 512u * 23u) << c.what;
        EXPECT_FALSE(fs::exists(fs::symlink_status(m_dir / "fir-b.txt.tmp"))) << c.what;
    }
}

TEST_F(CoefficientFileTest, FailureReturnsFalseAndLeavesTheOldFile) {
    // Each case prepares the folder and returns the path to write.
    const struct {
        const char* what;
        std::function<fs::path(const fs::path&)> prepare;
    } cases[] = {
        {"missing folder", [](const fs::path& dir) { return dir / "missing" / "fir-b.txt"; }},
        {"temporary name taken by a folder",
         [](const fs::path& dir) {
             fs::create_directory(dir / "fir-b.txt.tmp");
             return dir / "fir-b.txt";
         }},
        {"target is a folder that cannot be replaced",
         [](const fs::path& dir) {
             fs::create_directories(dir / "taken" / "fir-b.txt");
             WriteText(dir / "taken" / "fir-b.txt" / "inside", "keep");
             return dir / "taken" / "fir-b.txt";
         }},
    };
    Design(512, LowPass, 1000.0, 200.0, WindowRect);
    for (const auto& c : cases) {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        WriteText(m_dir / "fir-b.txt", "good");
        const fs::path target = c.prepare(m_dir);
        // operator+= appends to the file name itself, giving taken/fir-b.txt.tmp rather than a
        // child path.
        const fs::path temp = fs::path(target) += ".tmp";
        const bool tempExisted = fs::exists(temp);
        const bool targetWasFolder = fs::is_directory(target);

        EXPECT_FALSE(WriteCoefficientFile(CoefficientBuffer, target)) << c.what;
        EXPECT_EQ(Read(m_dir / "fir-b.txt"), "good") << c.what;
        // A failed write must leave no temporary file, yet a folder that already stood at that
        // name stays.
        EXPECT_FALSE(fs::is_regular_file(temp)) << c.what;
        EXPECT_EQ(fs::exists(temp), tempExisted) << c.what << ": what it did not create stays";
        EXPECT_EQ(fs::is_directory(target), targetWasFolder) << c.what;
    }
}

} // namespace
