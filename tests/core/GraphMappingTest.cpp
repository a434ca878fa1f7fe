// The graph mappings that turn a dragged point back into frequency and level.
#include "DataConver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each offset is mapped to a value and back, with an error allowed of 1e-4 of the axis size; for
// 761 pixels that is about 0.08 px.
TEST(GraphMappingTest, PixelToFrequencyAndLevelRoundTrip) {
    for (int size : {1, 300, 761}) {
        for (double offset = 0; offset <= size; offset += size / 50.0) {
            EXPECT_NEAR(FreqToXF(XToFreqF(offset, size), size), offset, 1e-4 * size) << offset << " of " << size;
            EXPECT_NEAR(DbToY40F(YToDb40F(offset, size), size), offset, 1e-4 * size) << offset << " of " << size;
        }
    }
    for (double hz : {10.0, 19.7, 1000.0, 12345.0, 30000.0})
        EXPECT_NEAR(XToFreqF(FreqToXF(hz, 761), 761), hz, 1e-5 * hz);
    for (double db : {20.0, 7.3, 0.0, -0.1, -20.0})
        EXPECT_NEAR(YToDb40F(DbToY40F(db, 400), 400), db, 1e-4);
}

TEST(GraphMappingTest, AxisEndsAndClamping) {
    // Offset 0 gives 10 Hz and +20 dB, and the full size gives 30000 Hz and -20 dB. The midpoint
    // gives sqrt(10 * 30000), about 547.7 Hz, and 0 dB, so frequency is logarithmic across the
    // axis and level is linear over 40 dB. Offsets past either end are clamped, and a size of zero
    // or less reads as the low end.
    const struct {
        double offset;
        int size;
        double hz, db;
    } cases[] = {{0, 600, 10.0, 20.0},     {600, 600, 30000.0, -20.0}, {300, 600, std::sqrt(10.0 * 30000.0), 0.0},
                 {-25, 600, 10.0, 20.0},   {900, 600, 30000.0, -20.0}, {1e9, 600, 30000.0, -20.0},
                 {50, 0, 10.0, 20.0},      {50, -10, 10.0, 20.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(XToFreqF(c.offset, c.size), c.hz, 1e-9 * c.hz) << c.offset << " of " << c.size;
        EXPECT_DOUBLE_EQ(YToDb40F(c.offset, c.size), c.db) << c.offset << " of " << c.size;
    }
}

} // namespace
