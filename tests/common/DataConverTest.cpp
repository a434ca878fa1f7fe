#include "DataConver.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

// 1000 * 2^((i - 239) / 36) to three significant digits, halves rounded up. Apart from
// the exact half 31.25 (i = 59) every value lies more than 1e-3 of a unit away from a
// rounding boundary, so double precision (error near 1e-13) decides each one safely.
double RoundedGridFormula(int i) {
    const double v = 1000.0 * std::exp2((i - 239) / 36.0);
    const int exponent = static_cast<int>(std::floor(std::log10(v))) - 2;
    const double power = std::pow(10.0, std::abs(exponent)); // exact for these small powers
    const double scaled = exponent >= 0 ? v / power : v * power;
    const double digits = std::floor(scaled + 0.5);
    return exponent >= 0 ? digits * power : digits / power;
}

TEST(FrequencyGridTest, EveryEntryIsTheRoundedFormulaExceptTheFourFixedOnes) {
    const double fixed[] = {94.0, 95.0, 97.0, 99.0};
    for (int i = 0; i < kFrequencyGridSize; ++i) {
        const bool isFixed = i >= 116 && i <= 119;
        EXPECT_EQ(FrequencyGrid[i], isFixed ? fixed[i - 116] : RoundedGridFormula(i)) << "entry " << i;
    }
}

TEST(FrequencyGridTest, NamedEntries) {
    const struct {
        int index;
        double hz;
    } cases[] = {{0, 10.0},    {35, 19.7},    {59, 31.3},    {115, 91.9},    {116, 94.0},   {119, 99.0},
                 {120, 101.0}, {239, 1000.0}, {240, 1020.0}, {396, 20600.0}, {419, 32000.0}};
    for (const auto& c : cases)
        EXPECT_EQ(FrequencyGrid[c.index], c.hz) << "entry " << c.index;
}

TEST(AudioBandGridTest, IsEntries35To396OfTheGrid) {
    for (int j = 0; j < kAudioBandSize; ++j) {
        EXPECT_EQ(AudioBandGrid[j], FrequencyGrid[j + kAudioBandOffset]) << "entry " << j;
        EXPECT_EQ(BandFreq(j), AudioBandGrid[j]);
    }
    EXPECT_EQ(AudioBandGrid.front(), 19.7);
    EXPECT_EQ(AudioBandGrid.back(), 20600.0);
}

TEST(BandFreqDeathTest, IndexOutsideTheTableAsserts) {
    // Release builds have no assertion and clamp to the table's ends instead.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(BandFreq(362), 20600.0), "DataConver");
    EXPECT_DEBUG_DEATH(EXPECT_EQ(BandFreq(-1), 19.7), "DataConver");
}

TEST(NearestIndexTest, GridIndexPicksTheNearerNeighbourAndTheHigherOnATie) {
    const struct {
        double hz;
        int index;
    } cases[] = {{1000.0, 239},  {1005.0, 239}, {1010.0, 240}, {1015.0, 240}, {10.15, 1},
                 {10.05, 0},     {10.0, 0},     {9.0, 0},      {-5.0, 0},     {31999.0, 419},
                 {32000.0, 419}, {32000.5, 0},  {1e9, 0},      {NAN, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GridIndex(c.hz), c.index) << c.hz << " Hz";
}

TEST(NearestIndexTest, BandIndexUsesTheBandTable) {
    const struct {
        double hz;
        int index;
    } cases[] = {{20.0, 1}, {19.7, 0}, {10.0, 0}, {1000.0, 204}, {20600.0, 361}, {20601.0, 0}, {25000.0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(BandIndex(c.hz), c.index) << c.hz << " Hz";
}

TEST(NearestIndexTest, EveryEntryFindsItself) {
    for (int i = 1; i < kFrequencyGridSize; ++i)
        EXPECT_EQ(GridIndex(FrequencyGrid[i]), i);
    for (int j = 1; j < kAudioBandSize; ++j)
        EXPECT_EQ(BandIndex(AudioBandGrid[j]), j);
}

TEST(OrderIndexTest, PositionInTheOrderList) {
    const struct {
        int taps;
        int index;
    } cases[] = {{256, 0}, {257, 1}, {288, 1}, {289, 2}, {300, 2}, {320, 2}, {352, 3}, {384, 4},
                 {416, 5}, {448, 6}, {480, 7}, {481, 8}, {512, 8}, {513, 0}, {0, 0},   {-288, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(OrderIndex(c.taps), c.index) << c.taps << " taps";
}

TEST(CoefBytesTest, BigEndianSinglePrecision) {
    const struct {
        double value;
        std::uint8_t bytes[4];
    } cases[] = {{1.0, {0x3F, 0x80, 0x00, 0x00}},
                 {-0.5, {0xBF, 0x00, 0x00, 0x00}},
                 {0.0, {0x00, 0x00, 0x00, 0x00}},
                 {-0.0, {0x80, 0x00, 0x00, 0x00}},
                 {0.1, {0x3D, 0xCC, 0xCC, 0xCD}}}; // 0.1 rounds to the nearest float
    for (const auto& c : cases) {
        std::vector<double> coefs(kFirCoefCount, 0.0);
        coefs[0] = c.value;
        std::vector<std::uint8_t> bytes(kFirCoefBytes, 0xEE);
        CoefsToBytes(std::span<std::uint8_t, kFirCoefBytes>(bytes.data(), kFirCoefBytes),
                     std::span<const double, kFirCoefCount>(coefs.data(), kFirCoefCount));
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(bytes[b], c.bytes[b]) << c.value << " byte " << b;

        std::vector<double> back(kFirCoefCount, 7.0);
        CoefsFromBytes(std::span<const std::uint8_t, kFirCoefBytes>(bytes.data(), kFirCoefBytes),
                       std::span<double, kFirCoefCount>(back.data(), kFirCoefCount));
        EXPECT_EQ(back[0], static_cast<double>(static_cast<float>(c.value)));
        EXPECT_EQ(std::signbit(back[0]), std::signbit(c.value));
    }
}

TEST(CoefBytesTest, CoefficientKOccupiesBytes4KTo4KPlus3) {
    std::uint8_t bytes[kFirCoefBytes];
    double coefs[kFirCoefCount];
    for (int k = 0; k < kFirCoefCount; ++k)
        coefs[k] = k - 256.25; // exact in single precision
    CoefsToBytes(bytes, coefs);
    // -256.25 is 0xC3802000, 254.75 is 0x437EC000.
    const std::uint8_t last[] = {0x43, 0x7E, 0xC0, 0x00};
    const std::uint8_t first[] = {0xC3, 0x80, 0x20, 0x00};
    for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(bytes[b], first[b]);
        EXPECT_EQ(bytes[4 * 511 + b], last[b]);
    }
    double back[kFirCoefCount];
    CoefsFromBytes(bytes, back);
    for (int k = 0; k < kFirCoefCount; ++k)
        EXPECT_EQ(back[k], coefs[k]) << "coefficient " << k;
}

TEST(ScaleTest, FrequencyAxis) {
    const struct {
        double hz;
        int w;
        int x;
    } toX[] = {{10.0, 1, 0},        {10.0, 640, 0},        {10.0, 1000, 0},     {100.0, 1000, 287},
               {1000.0, 1000, 575}, {30000.0, 1000, 1000}, {20000.0, 640, 607}, {0.0, 100, INT_MIN}};
    for (const auto& c : toX)
        EXPECT_EQ(FreqToX(c.hz, c.w), c.x) << c.hz << " Hz, w " << c.w;
    EXPECT_EQ(FreqToXF(10.0, 640), 0.0f);
    EXPECT_FLOAT_EQ(FreqToXF(1000.0, 1000), 575.18845f);

    const struct {
        int x;
        int w;
        int hz;
    } toFreq[] = {{0, 1000, 10}, {287, 1000, 99}, {575, 1000, 998}, {320, 640, 547}, {1000, 1000, 30000}};
    for (const auto& c : toFreq)
        EXPECT_EQ(XToFreq(c.x, c.w), c.hz) << "x " << c.x << ", w " << c.w;
}

TEST(ScaleTest, LevelAxes) {
    const struct {
        double db;
        int h;
        int y;
    } y40[] = {{20.0, 100, 0},  {20.0, 333, 0}, {-20.0, 400, 400}, {0.0, 400, 200},
               {19.99, 400, 0}, {19.9, 400, 1}, {25.0, 400, -49}}; // truncation toward zero
    for (const auto& c : y40)
        EXPECT_EQ(DbToY40(c.db, c.h), c.y) << c.db << " dB, h " << c.h;

    EXPECT_EQ(DbToY40F(0.0, 400), 200.0f);
    EXPECT_EQ(DbToY40F(-20.0, 400), 400.0f);
    for (int h : {1, 140, 300, 401, 777}) {
        EXPECT_EQ(DbToYF(-120.0, h), static_cast<float>(h)) << "h " << h;
        EXPECT_EQ(DbToYF(20.0, h), 0.0f) << "h " << h;
    }
    EXPECT_EQ(DbToYF(-50.0, 140), 70.0f);
}

TEST(ScaleTest, LevelFromOffsetIsMovedHalfAUnitAwayFromZero) {
    const struct {
        int y;
        int h;
        double db;
    } from40[] = {{0, 400, 20.5},    {100, 400, 10.5},  {200, 400, -0.5},
                  {300, 400, -10.5}, {400, 400, -20.5}, {1, 3, 20 - 40.0 / 3 + 0.5}};
    for (const auto& c : from40)
        EXPECT_DOUBLE_EQ(YToDb40(c.y, c.h), c.db) << "y " << c.y << ", h " << c.h;

    const struct {
        double y;
        int h;
        double db;
    } from140[] = {{0.9, 140, 20.5}, {20.99, 140, -0.5}, {70.5, 140, -50.5}, {140.0, 140, -120.5}};
    for (const auto& c : from140)
        EXPECT_DOUBLE_EQ(YToDb140(c.y, c.h), c.db) << "y " << c.y << ", h " << c.h;
}

TEST(ScaleTest, PhaseAndValueAxes) {
    EXPECT_EQ(PhaseToYF(180.0, 300), 0.0f);
    EXPECT_EQ(PhaseToYF(0.0, 360), 180.0f);
    EXPECT_EQ(PhaseToYF(-180.0, 360), 360.0f);
    EXPECT_EQ(PhaseToYF(90.0, 100), 25.0f);
    EXPECT_EQ(ValueToY12F(10.0, 500), 0.0f);
    EXPECT_EQ(ValueToY12F(0.0, 1200), 1000.0f);
    EXPECT_EQ(ValueToY12F(-2.0, 1200), 1200.0f);
    EXPECT_EQ(ValueToY12F(4.0, 600), 300.0f);
}

} // namespace
