// The filter maths against reference responses from scipy (FilterReference.inc, made by
// filter_reference.py beside this file), and the properties a crossover must have.
#include "Channel_Response.h"
#include "DataConver.h"
#include "DataConver_Names.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// One reference point for a single EQ band: its design values, then the frequency it is evaluated
// at with the expected magnitude and phase.
struct Band_Row {
    Band_Type Type;
    double Freq, Gain, Q;
    double At, Mag_Db, Phase_Deg;
};

// One reference point for a crossover of a given type and side.
struct Xover_Row {
    int Type;
    Xover_Side Side;
    double Freq;
    double At, Mag_Db, Phase_Deg;
};

// One reference point for a whole channel chain.
struct Point_Row {
    double At, Mag_Db, Phase_Deg;
};

#include "FilterReference.inc"

// FilterNames is indexed by crossover type in messages, so every type must have a name.
static_assert(kXoverTypeCount == kFilterTypeCount, "one crossover design per name in the name table");

// Magnitude tolerance in dB; phase uses kDegreeTolerance, compared modulo 360.
constexpr double kDbTolerance = 0.001;
constexpr double kDegreeTolerance = 0.01;
constexpr double kHalfPowerDb = -3.0102999566398120; // 10 log10(1/2)

// Builds failure messages such as "<name> high-pass 1000.000000 Hz".
std::string Xover_Name(int type, Xover_Side side, double freq) {
    return std::string(FilterNames[type]) + (side == Xover_Side::High_Pass ? " high-pass " : " low-pass ") +
           std::to_string(freq) + " Hz";
}

// Distance of two angles in degrees, modulo 360.
double Angle_Distance(double a, double b) {
    // fmod of the absolute difference lies in [0, 360), and the shorter way round is taken: 359
    // and 1 give d = 358, so the result is 2.
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

void Expect_Point(std::complex<double> h, double magDb, double phaseDeg, const std::string& what) {
    EXPECT_NEAR(Magnitude_Db(h), magDb, kDbTolerance) << what;
    EXPECT_LE(Angle_Distance(Phase_Deg(h), phaseDeg), kDegreeTolerance) << what << ": phase " << Phase_Deg(h);
}

// A one-point grid with the response started at 1, so the result is the product of the sections
// alone.
std::complex<double> Sections_At(const Section_List& sections, double freq) {
    const double at[] = {freq};
    Response h(1, 1.0);
    CResponse_Grid(at).Apply_Sections(sections, h);
    return h[0];
}

// The grid's frequencies below Nyquist.
std::span<const double> Audio_Grid() {
    // first(n) takes indices 0 to n-1, so the Nyquist point itself is left out.
    return std::span(FrequencyGrid).first(GridIndex(kNyquist));
}

void Expect_Response(const Channel_Chain& chain, std::span<const Point_Row> rows) {
    std::vector<double> at;
    for (const Point_Row& row : rows)
        at.push_back(row.At);
    // Channel_Response must fill every point; the rows fix the frequencies.
    Response h(at.size());
    ASSERT_TRUE(Channel_Response(chain, CResponse_Grid(at), h));
    for (std::size_t i = 0; i < at.size(); ++i)
        Expect_Point(h[i], rows[i].Mag_Db, rows[i].Phase_Deg, std::to_string(at[i]) + " Hz");
}

TEST(FilterReferenceTest, BandsMatchTheCookbook) {
    // Each band is designed, then evaluated at its row's frequency; a refused design fails the
    // test before evaluation.
    for (const Band_Row& row : kBandRows) {
        const std::optional<Biquad> band = Design_Band(row.Type, row.Freq, row.Gain, row.Q);
        const std::string what = "type " + std::to_string(int(row.Type)) + " at " + std::to_string(row.Freq) +
                                 " Hz, " + std::to_string(row.Gain) + " dB, Q " + std::to_string(row.Q) +
                                 ", seen at " + std::to_string(row.At) + " Hz";
        ASSERT_TRUE(band) << what;
        Expect_Point(Sections_At({*band}, row.At), row.Mag_Db, row.Phase_Deg, what);
    }
}

TEST(FilterReferenceTest, CrossoversMatchScipy) {
    for (const Xover_Row& row : kXoverRows) {
        const std::string what = Xover_Name(row.Type, row.Side, row.Freq) + ", seen at " + std::to_string(row.At);
        Section_List sections;
        ASSERT_TRUE(Design_Crossover(row.Type, row.Side, row.Freq, sections)) << what;
        Expect_Point(Sections_At(sections, row.At), row.Mag_Db, row.Phase_Deg, what);
    }
}

// The channel of filter_reference.py: gain, inverted phase, a bypassed band, Bessel and
// Linkwitz-Riley crossovers.
TEST(FilterReferenceTest, ChannelMatchesScipy) {
    Channel_Chain chain;
    chain.Gain = -4.5;
    chain.Inverted = true;
    chain.Bands = {{Band_Type::Peak, 250.0, -3.0, 2.0, false},
                   {Band_Type::Low_Shelf, 80.0, 4.0, 0.7, false},
                   {Band_Type::High_Shelf, 10000.0, -2.0, 0.7, true},
                   {Band_Type::Peak, 3150.0, 6.0, 8.0, false}};
    // A crossover is {type, cut-off, bypassed}; the fifth field of each band is likewise its
    // bypass flag, so the 10 kHz shelf is bypassed.
    chain.High_Pass = {9, 45.0, false};
    chain.Low_Pass = {15, 16000.0, false};
    Expect_Response(chain, kChannelRows);
}

TEST(FilterReferenceTest, FirTapsMatchFreqz) {
    Channel_Chain chain;
    // Seven taps with no bands or crossovers, so the response is the FIR alone.
    chain.Taps = {0.25, 0.5, 0.25, -0.125, 0.0625, -0.03125, 0.015625};
    Expect_Response(chain, kFirRows);
}

TEST(CrossoverTest, EveryTypeIsHalfPowerAtItsCutOffOrQuarterPowerForLinkwitzRiley) {
    for (int type = 0; type < kXoverTypeCount; ++type) {
        // Types 12 and up expect twice the half-power value, about -6.02 dB; the others expect
        // about -3.01 dB.
        const double expected = type >= 12 ? 2 * kHalfPowerDb : kHalfPowerDb;
        for (Xover_Side side : {Xover_Side::High_Pass, Xover_Side::Low_Pass}) {
            for (double freq : {20.0, 1000.0, 20000.0}) {
                Section_List sections;
                ASSERT_TRUE(Design_Crossover(type, side, freq, sections));
                EXPECT_NEAR(Magnitude_Db(Sections_At(sections, freq)), expected, kDbTolerance)
                    << Xover_Name(type, side, freq);
            }
        }
    }
}

// An LR pair sums to a flat magnitude: in phase for LR_24 and LR_48, with one side
// inverted for LR_12 and LR_36.
TEST(CrossoverTest, LinkwitzRileyPairsSumFlat) {
    const CResponse_Grid grid(Audio_Grid());
    for (int type = 12; type < 16; ++type) {
        Section_List high, low;
        ASSERT_TRUE(Design_Crossover(type, Xover_Side::High_Pass, 1200.0, high));
        ASSERT_TRUE(Design_Crossover(type, Xover_Side::Low_Pass, 1200.0, low));
        Response hp(grid.Size(), 1.0), lp(grid.Size(), 1.0);
        grid.Apply_Sections(high, hp);
        grid.Apply_Sections(low, lp);
        // Even types sum as lp - hp and odd types as lp + hp; the sum must be 0 dB at every audio
        // grid point.
        const double sign = type % 2 ? 1.0 : -1.0;
        for (int i = 0; i < grid.Size(); ++i)
            EXPECT_NEAR(Magnitude_Db(lp[i] + sign * hp[i]), 0.0, kDbTolerance)
                << FilterNames[type] << " at " << Audio_Grid()[i] << " Hz";
    }
}

TEST(CrossoverTest, RefusesCutOffsOutsideTheBandAndUnknownTypes) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        int type;
        double freq;
    } cases[] = {{0, 24000.0}, {15, 24000.0}, {11, 30000.0}, {3, 0.0}, {3, -100.0},
                 {3, kNaN},    {3, kInf},     {-1, 1000.0},  {16, 1000.0}};
    for (const auto& c : cases) {
        for (Xover_Side side : {Xover_Side::High_Pass, Xover_Side::Low_Pass}) {
            // Pre-filled with two sections so the size check below proves a refusal leaves the
            // list untouched.
            Section_List sections(2, Biquad{1, 0, 0, 0, 0});
            EXPECT_FALSE(Design_Crossover(c.type, side, c.freq, sections)) << c.type << " at " << c.freq;
            EXPECT_EQ(sections.size(), 2u);
        }
    }
    Section_List sections;
    // 23999 Hz is accepted where 24000 Hz is refused, so the limit is strictly below 24000.
    EXPECT_TRUE(Design_Crossover(15, Xover_Side::Low_Pass, 23999.0, sections));
}

TEST(BandTest, RefusesFrequenciesOutsideTheBandBadQAndUnknownTypes) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        int type;
        double freq, gain, q;
    } cases[] = {{0, 24000.0, 3, 1}, {1, 25000.0, 3, 1}, {2, 0.0, 3, 1}, {0, -50.0, 3, 1}, {0, 1000.0, 3, 0},
                 {0, 1000.0, 3, -1}, {0, 1000.0, 3, kNaN}, {0, kNaN, 3, 1}, {0, 1000.0, kNaN, 1}, {3, 1000.0, 3, 1},
                 {1, 1000.0, 1e5, 1}, {0, 1000.0, -1e5, 1}, {2, 1000.0, 3, 1e-320}};
    for (const auto& c : cases)
        EXPECT_FALSE(Design_Band(static_cast<Band_Type>(c.type), c.freq, c.gain, c.q))
            << "type " << c.type << " at " << c.freq << " Hz, " << c.gain << " dB, Q " << c.q;
}

TEST(ResponseTest, MagnitudeAndPhaseOfSpecialValues) {
    const struct {
        std::complex<double> h;
        double db, degrees;
    } cases[] = {{{1, 0}, 0, 0},      {{-1, 0}, 0, 180},  {{-1, -0.0}, 0, 180},
                 {{0, 10}, 20, 90},   {{0, -0.1}, -20, -90}, {{-1e-3, -1e-3}, -56.98970004336019, -135}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Magnitude_Db(c.h), c.db, 1e-12) << c.h;
        EXPECT_NEAR(Phase_Deg(c.h), c.degrees, 1e-12) << c.h;
    }
    // Zero magnitude maps to negative infinity instead of failing.
    EXPECT_EQ(Magnitude_Db(0.0), -std::numeric_limits<double>::infinity());
}

// The grid reaches past Nyquist; at 24 kHz itself a second-order low-pass has an exact zero.
TEST(ResponseTest, LowPassIsExactlyZeroAtNyquist) {
    Section_List sections;
    ASSERT_TRUE(Design_Crossover(13, Xover_Side::Low_Pass, 2000.0, sections));
    // The test expects an exact complex zero, not merely a small value.
    EXPECT_EQ(Sections_At(sections, FrequencyGrid[GridIndex(kNyquist)]), 0.0);
}

// A chain with gain, two bands and both crossovers, shared by the response tests below.
Channel_Chain Shaped_Chain() {
    Channel_Chain chain;
    chain.Gain = 3.0;
    chain.Bands = {{Band_Type::Peak, 500.0, 6.0, 1.0, false}, {Band_Type::High_Shelf, 6000.0, -4.0, 0.7, false}};
    chain.High_Pass = {3, 60.0, false};
    chain.Low_Pass = {13, 12000.0, false};
    return chain;
}

Response Response_Of(const Channel_Chain& chain, const CResponse_Grid& grid) {
    Response h(grid.Size());
    EXPECT_TRUE(Channel_Response(chain, grid, h));
    return h;
}

TEST(ChannelResponseTest, BypassedBandsAndCrossoversAreIgnored) {
    const CResponse_Grid grid(FrequencyGrid);
    Channel_Chain bypassed = Shaped_Chain();
    bypassed.Bands.insert(bypassed.Bands.begin() + 1, {Band_Type::Peak, 2000.0, 12.0, 4.0, true});
    // Q 0 at 30 kHz would be refused if designed, so equal responses show bypassed bands are
    // skipped before design.
    bypassed.Bands.push_back({Band_Type::Low_Shelf, 30000.0, 12.0, 0.0, true}); // would be refused
    const Response plain = Response_Of(Shaped_Chain(), grid);
    const Response withBypassed = Response_Of(bypassed, grid);
    for (int i = 0; i < grid.Size(); ++i)
        EXPECT_EQ(withBypassed[i], plain[i]) << FrequencyGrid[i] << " Hz";

    Channel_Chain gainOnly;
    gainOnly.Gain = -6.0;
    // A 30 kHz cut-off is refused when active; bypassed, it leaves a flat -6 dB.
    gainOnly.High_Pass = {15, 30000.0, true};
    for (std::complex<double> h : Response_Of(gainOnly, grid))
        EXPECT_NEAR(Magnitude_Db(h), -6.0, 1e-12);
}

TEST(ChannelResponseTest, InvertedPhaseAddsHalfATurn) {
    const CResponse_Grid grid(FrequencyGrid);
    Channel_Chain inverted = Shaped_Chain();
    inverted.Inverted = true;
    const Response plain = Response_Of(Shaped_Chain(), grid);
    const Response turned = Response_Of(inverted, grid);
    for (int i = 0; i < grid.Size(); ++i) {
        // Phase is undefined at an exact zero, so that point is skipped.
        if (plain[i] == 0.0)
            continue; // the exact zero at Nyquist has no phase
        EXPECT_DOUBLE_EQ(Magnitude_Db(turned[i]), Magnitude_Db(plain[i]));
        // Inversion keeps the magnitude and shifts the phase by 180 degrees, compared modulo 360.
        EXPECT_NEAR(Angle_Distance(Phase_Deg(turned[i]), Phase_Deg(plain[i]) + 180), 0.0, 1e-9)
            << FrequencyGrid[i] << " Hz";
    }
}

TEST(ChannelResponseTest, RefusedChainLeavesTheResponseAlone) {
    const CResponse_Grid grid(FrequencyGrid);
    Channel_Chain beyondNyquist = Shaped_Chain();
    beyondNyquist.Low_Pass = {5, 24000.0, false};
    Channel_Chain badQ = Shaped_Chain();
    badQ.Bands[1].Q = 0.0;
    Channel_Chain badGain = Shaped_Chain();
    badGain.Gain = std::numeric_limits<double>::infinity();
    Channel_Chain hugeGain = Shaped_Chain();
    hugeGain.Gain = 1e4;
    Channel_Chain badTap = Shaped_Chain();
    badTap.Taps = {0.5, std::numeric_limits<double>::quiet_NaN(), 0.5};
    const struct {
        const Channel_Chain& chain;
        bool designable;
    } cases[] = {{beyondNyquist, false}, {badQ, false}, {badGain, true}, {hugeGain, true}, {badTap, true}};
    for (const auto& c : cases) {
        // Starting at 7 everywhere shows a refused call writes no point.
        Response h(grid.Size(), 7.0);
        EXPECT_FALSE(Channel_Response(c.chain, grid, h));
        EXPECT_EQ(h, Response(grid.Size(), 7.0));
        Section_List sections(1, Biquad{1, 0, 0, 0, 0});
        EXPECT_EQ(Chain_Sections(c.chain, sections), c.designable);
        // Seven sections replace the one-entry list rather than adding to it, and a refused design
        // leaves the list at one.
        EXPECT_EQ(sections.size(), c.designable ? 7u : 1u);
    }
}

TEST(TotalResponseTest, IsInputTimesCrosspointTimesOutput) {
    const CResponse_Grid grid(FrequencyGrid);
    Channel_Chain input = Shaped_Chain();
    input.Inverted = true;
    Channel_Chain output;
    output.Gain = -2.0;
    output.Inverted = true;
    output.Bands = {{Band_Type::Low_Shelf, 120.0, 5.0, 0.7, false}};
    output.Low_Pass = {8, 9000.0, false};
    output.Taps = {0.5, 0.3, 0.2};
    const Response in = Response_Of(input, grid);
    const Response out = Response_Of(output, grid);
    Response total(grid.Size());
    ASSERT_TRUE(Total_Response(input, {true, -9.5}, output, grid, total));
    // -9.5 dB as a linear factor, 10^(-9.5/20) ≈ 0.335.
    const double crosspoint = std::pow(10.0, -9.5 / 20);
    for (int i = 0; i < grid.Size(); ++i) {
        const std::complex<double> expected = in[i] * crosspoint * out[i];
        // Relative tolerance, so small responses near the low-pass cut-off are held to the same
        // accuracy.
        EXPECT_LE(std::abs(total[i] - expected), 1e-12 * std::abs(expected)) << FrequencyGrid[i] << " Hz";
    }

    ASSERT_TRUE(Total_Response(input, {false, 0.0}, output, grid, total));
    // A crosspoint that is off gives silence at every point.
    EXPECT_EQ(total, Response(grid.Size(), 0.0));

    Response untouched(grid.Size(), 7.0);
    // A 0 Hz cut-off is refused, so the whole total must fail and leave its output at 7.
    output.High_Pass = {0, 0.0, false};
    EXPECT_FALSE(Total_Response(input, {true, 0.0}, output, grid, untouched));
    EXPECT_EQ(untouched, Response(grid.Size(), 7.0));
}

} // namespace
