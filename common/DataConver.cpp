#include "DataConver.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <climits>
#include <cmath>

// Defined constexpr so that AudioBandGrid is sliced from it at compile time.
// clang-format off
constexpr std::array<double, kFrequencyGridSize> FrequencyGrid = {
    10.0, 10.2, 10.4, 10.6, 10.8, 11.0, 11.3, 11.5, 11.7, 11.9,
    12.2, 12.4, 12.6, 12.9, 13.1, 13.4, 13.7, 13.9, 14.2, 14.5,
    14.7, 15.0, 15.3, 15.6, 15.9, 16.2, 16.6, 16.9, 17.2, 17.5,
    17.9, 18.2, 18.6, 18.9, 19.3, 19.7, 20.1, 20.5, 20.9, 21.3,
    21.7, 22.1, 22.5, 23.0, 23.4, 23.9, 24.3, 24.8, 25.3, 25.8,
    26.3, 26.8, 27.3, 27.8, 28.4, 28.9, 29.5, 30.1, 30.7, 31.3,
    31.9, 32.5, 33.1, 33.8, 34.4, 35.1, 35.8, 36.5, 37.2, 37.9,
    38.6, 39.4, 40.1, 40.9, 41.7, 42.5, 43.4, 44.2, 45.1, 45.9,
    46.8, 47.7, 48.7, 49.6, 50.6, 51.6, 52.6, 53.6, 54.6, 55.7,
    56.8, 57.9, 59.0, 60.1, 61.3, 62.5, 63.7, 65.0, 66.2, 67.5,
    68.8, 70.2, 71.5, 72.9, 74.3, 75.8, 77.2, 78.7, 80.3, 81.8,
    83.4, 85.0, 86.7, 88.4, 90.1, 91.9, 94.0, 95.0, 97.0, 99.0,
    101.0, 103.0, 105.0, 107.0, 109.0, 111.0, 114.0, 116.0, 118.0, 120.0,
    123.0, 125.0, 127.0, 130.0, 132.0, 135.0, 138.0, 140.0, 143.0, 146.0,
    149.0, 152.0, 154.0, 157.0, 161.0, 164.0, 167.0, 170.0, 173.0, 177.0,
    180.0, 184.0, 187.0, 191.0, 195.0, 198.0, 202.0, 206.0, 210.0, 214.0,
    218.0, 223.0, 227.0, 231.0, 236.0, 241.0, 245.0, 250.0, 255.0, 260.0,
    265.0, 270.0, 275.0, 281.0, 286.0, 292.0, 297.0, 303.0, 309.0, 315.0,
    321.0, 327.0, 334.0, 340.0, 347.0, 354.0, 360.0, 367.0, 375.0, 382.0,
    389.0, 397.0, 405.0, 412.0, 420.0, 429.0, 437.0, 445.0, 454.0, 463.0,
    472.0, 481.0, 490.0, 500.0, 510.0, 520.0, 530.0, 540.0, 551.0, 561.0,
    572.0, 583.0, 595.0, 606.0, 618.0, 630.0, 642.0, 655.0, 667.0, 680.0,
    694.0, 707.0, 721.0, 735.0, 749.0, 764.0, 779.0, 794.0, 809.0, 825.0,
    841.0, 857.0, 874.0, 891.0, 908.0, 926.0, 944.0, 962.0, 981.0, 1000.0,
    1020.0, 1040.0, 1060.0, 1080.0, 1100.0, 1120.0, 1140.0, 1170.0, 1190.0, 1210.0,
    1240.0, 1260.0, 1280.0, 1310.0, 1330.0, 1360.0, 1390.0, 1410.0, 1440.0, 1470.0,
    1500.0, 1530.0, 1560.0, 1590.0, 1620.0, 1650.0, 1680.0, 1710.0, 1750.0, 1780.0,
    1820.0, 1850.0, 1890.0, 1920.0, 1960.0, 2000.0, 2040.0, 2080.0, 2120.0, 2160.0,
    2200.0, 2240.0, 2290.0, 2330.0, 2380.0, 2420.0, 2470.0, 2520.0, 2570.0, 2620.0,
    2670.0, 2720.0, 2770.0, 2830.0, 2880.0, 2940.0, 3000.0, 3050.0, 3110.0, 3170.0,
    3240.0, 3300.0, 3360.0, 3430.0, 3500.0, 3560.0, 3630.0, 3700.0, 3780.0, 3850.0,
    3920.0, 4000.0, 4080.0, 4160.0, 4240.0, 4320.0, 4400.0, 4490.0, 4580.0, 4670.0,
    4760.0, 4850.0, 4940.0, 5040.0, 5140.0, 5240.0, 5340.0, 5440.0, 5550.0, 5660.0,
    5770.0, 5880.0, 5990.0, 6110.0, 6230.0, 6350.0, 6470.0, 6600.0, 6730.0, 6860.0,
    6990.0, 7130.0, 7270.0, 7410.0, 7550.0, 7700.0, 7850.0, 8000.0, 8160.0, 8310.0,
    8480.0, 8640.0, 8810.0, 8980.0, 9150.0, 9330.0, 9510.0, 9700.0, 9890.0, 10100.0,
    10300.0, 10500.0, 10700.0, 10900.0, 11100.0, 11300.0, 11500.0, 11800.0, 12000.0, 12200.0,
    12500.0, 12700.0, 12900.0, 13200.0, 13500.0, 13700.0, 14000.0, 14300.0, 14500.0, 14800.0,
    15100.0, 15400.0, 15700.0, 16000.0, 16300.0, 16600.0, 17000.0, 17300.0, 17600.0, 18000.0,
    18300.0, 18700.0, 19000.0, 19400.0, 19800.0, 20200.0, 20600.0, 21000.0, 21400.0, 21800.0,
    22200.0, 22600.0, 23100.0, 23500.0, 24000.0, 24400.0, 24900.0, 25400.0, 25900.0, 26400.0,
    26900.0, 27400.0, 28000.0, 28500.0, 29100.0, 29600.0, 30200.0, 30800.0, 31400.0, 32000.0,
};
// clang-format on

namespace {

constexpr std::array<double, kAudioBandSize> AudioBandSlice() {
    std::array<double, kAudioBandSize> band{};
    std::copy_n(FrequencyGrid.begin() + kAudioBandOffset, kAudioBandSize, band.begin());
    return band;
}

template <std::size_t N> int NearestIndex(const std::array<double, N>& table, double f) {
    const auto above = std::lower_bound(table.begin(), table.end(), f);
    if (above == table.begin() || above == table.end())
        return 0;
    const int i = static_cast<int>(above - table.begin());
    return f - table[i - 1] < table[i] - f ? i - 1 : i;
}

// Truncation toward zero that stays defined for values outside int (log10 of 0 gives
// -inf); NaN gives 0.
int TruncToInt(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

// Span of the logarithmic frequency axis in decades: 10 Hz to 30000 Hz.
double FreqAxisDecades() {
    return std::log10(30000.0) - 1.0;
}

double AwayFromZeroByHalf(double v) {
    return v > 0 ? v + 0.5 : v - 0.5;
}

} // namespace

constexpr std::array<double, kAudioBandSize> AudioBandGrid = AudioBandSlice();

int GridIndex(double f) {
    return NearestIndex(FrequencyGrid, f);
}

int BandIndex(double f) {
    return NearestIndex(AudioBandGrid, f);
}

double BandFreq(int i) {
    assert(i >= 0 && i < kAudioBandSize && "BandFreq: index outside AudioBandGrid");
    return AudioBandGrid[std::clamp(i, 0, kAudioBandSize - 1)];
}

int OrderIndex(int n) {
    if (n < 257 || n > 512)
        return 0;
    return (n - 257) / 32 + 1;
}

void CoefsFromBytes(std::span<const std::uint8_t, kFirCoefBytes> bytes,
                    std::span<double, kFirCoefCount> coefs) {
    for (int k = 0; k < kFirCoefCount; ++k) {
        std::uint32_t bits = 0;
        for (int b = 0; b < 4; ++b)
            bits = bits << 8 | bytes[4 * k + b];
        coefs[k] = std::bit_cast<float>(bits);
    }
}

void CoefsToBytes(std::span<std::uint8_t, kFirCoefBytes> bytes,
                  std::span<const double, kFirCoefCount> coefs) {
    for (int k = 0; k < kFirCoefCount; ++k) {
        const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(coefs[k]));
        for (int b = 0; b < 4; ++b)
            bytes[4 * k + b] = static_cast<std::uint8_t>(bits >> (24 - 8 * b));
    }
}

float FreqToXF(double f, int w) {
    return static_cast<float>((std::log10(f) - 1.0) * w / FreqAxisDecades());
}

int FreqToX(double f, int w) {
    return TruncToInt((std::log10(f) - 1.0) * w / FreqAxisDecades());
}

int XToFreq(int x, int w) {
    return TruncToInt(std::pow(10.0, FreqAxisDecades() * x / w + 1.0));
}

int DbToY40(double db, int h) {
    return TruncToInt(h / 40.0 * (20.0 - db) + 0.5);
}

float DbToY40F(double db, int h) {
    return static_cast<float>(h / 40.0 * (20.0 - db));
}

float DbToYF(double db, int h) {
    return static_cast<float>(h / 140.0 * (20.0 - db));
}

double YToDb40(int y, int h) {
    return AwayFromZeroByHalf(20.0 - y * 40.0 / h);
}

double YToDb140(double y, int h) {
    return AwayFromZeroByHalf(20.0 - TruncToInt(y) * 140.0 / h);
}

float PhaseToYF(double degrees, int h) {
    return static_cast<float>(h / 360.0 * (180.0 - degrees));
}

double XToFreqF(double x, int w) {
    const double share = w > 0 ? std::clamp(x / w, 0.0, 1.0) : 0.0;
    return std::pow(10.0, FreqAxisDecades() * share + 1.0);
}

double YToDb40F(double y, int h) {
    const double share = h > 0 ? std::clamp(y / h, 0.0, 1.0) : 0.0;
    return 20.0 - 40.0 * share;
}

float ValueToY12F(double v, int h) {
    return static_cast<float>(h / 1200.0 * ((10.0 - v) * 100.0));
}
