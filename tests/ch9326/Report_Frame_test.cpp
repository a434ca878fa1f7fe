#include "Report_Frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <ostream>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct DescriptorCase {
    const char* name;
    Bytes descriptor;
    std::size_t inputLength;
    std::size_t outputLength;
    std::uint8_t inputId;
    std::uint8_t outputId;
    std::size_t featureLength = 5;
    std::uint8_t featureId = 0;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DescriptorCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseReportDescriptorTest : public testing::TestWithParam<DescriptorCase> {};

TEST_P(ParseReportDescriptorTest, FindsReportSizes) {
    const DescriptorCase& c = GetParam();
    const ReportLayout layout = ParseReportDescriptor(c.descriptor);
    EXPECT_EQ(layout.InputLength, c.inputLength);
    EXPECT_EQ(layout.OutputLength, c.outputLength);
    EXPECT_EQ(layout.InputId, c.inputId);
    EXPECT_EQ(layout.OutputId, c.outputId);
    EXPECT_EQ(layout.FeatureLength, c.featureLength);
    EXPECT_EQ(layout.FeatureId, c.featureId);
}

// Items: 75 size, 95 count, 85 id, 81 input, 91 output, B1 feature, A4 push, B4 pop.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, ParseReportDescriptorTest,
    testing::Values(
        DescriptorCase{"Empty", {}, 32, 32, 0, 0},
        DescriptorCase{
            "Unnumbered", {0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0x95, 0x10, 0x91, 0x02}, 64, 16, 0, 0},
        DescriptorCase{"BitsAddUpPerReport",
                       {0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x75, 0x08, 0x95, 0x03, 0x81, 0x02},
                       4,
                       32,
                       0,
                       0},
        DescriptorCase{"NumberedLargestWins",
                       {0x75, 0x08, 0x85, 0x01, 0x95, 0x04, 0x81, 0x02, 0x85, 0x02, 0x95, 0x3F, 0x81, 0x02,
                        0x96, 0x00, 0x01, 0x91, 0x02},
                       63,
                       256,
                       2,
                       2},
        DescriptorCase{"NumberedFeature",
                       {0x75, 0x08, 0x85, 0x01, 0x95, 0x20, 0x81, 0x02, 0x85, 0x02, 0x91, 0x02, 0x85, 0x03,
                        0x95, 0x08, 0xB1, 0x02},
                       32,
                       32,
                       1,
                       2,
                       8,
                       3},
        DescriptorCase{"FeatureTooShortForTheSettings",
                       {0x75, 0x08, 0x85, 0x04, 0x95, 0x04, 0xB1, 0x02},
                       32,
                       32,
                       0,
                       0},
        DescriptorCase{"PushPopRestoresGlobals",
                       {0x75, 0x08, 0x95, 0x08, 0xA4, 0x95, 0x02, 0x91, 0x02, 0xB4, 0x81, 0x02},
                       8,
                       2,
                       0,
                       0},
        DescriptorCase{"LongItemSkipped",
                       {0xFE, 0x02, 0x10, 0x81, 0x02, 0x75, 0x08, 0x95, 0x10, 0x81, 0x02},
                       16,
                       32,
                       0,
                       0},
        DescriptorCase{
            "TruncatedItemKeepsDefaults", {0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0x96, 0x01}, 32, 32, 0, 0},
        DescriptorCase{
            "TruncatedLongItemKeepsDefaults", {0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0xFE, 0x09}, 32, 32, 0, 0},
        DescriptorCase{"OneByteReportUnusable", {0x75, 0x08, 0x95, 0x01, 0x81, 0x02}, 32, 32, 0, 0},
        DescriptorCase{"HugeReportUnusable",
                       {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02, 0x81, 0x02},
                       32,
                       32,
                       0,
                       0}),
    [](const testing::TestParamInfo<DescriptorCase>& info) { return info.param.name; });

TEST(ParseReportDescriptor, ArbitraryBytesGiveUsableSizes) {
    std::mt19937 random(9326);
    for (int i = 0; i < 2000; ++i) {
        Bytes descriptor(random() % 64);
        for (auto& b : descriptor) {
            b = static_cast<std::uint8_t>(random());
        }
        const ReportLayout layout = ParseReportDescriptor(descriptor);
        EXPECT_GE(layout.InputLength, 2u);
        EXPECT_LE(layout.InputLength, 1024u);
        EXPECT_GE(layout.OutputLength, 2u);
        EXPECT_LE(layout.OutputLength, 1024u);
        EXPECT_GE(layout.FeatureLength, 5u);
        EXPECT_LE(layout.FeatureLength, 1024u);
    }
}

// The settings go out in the report the descriptor numbers and sizes for them.
TEST(FeatureReport, CarriesTheSettingsInTheDeclaredReport) {
    const Bytes codes{13, 4, 1, 4, 48};
    EXPECT_EQ(FeatureReport(codes, ReportLayout{}), (Bytes{0, 13, 4, 1, 4, 48}));
    const Bytes numbered{0x75, 0x08, 0x85, 0x01, 0x95, 0x20, 0x81, 0x02, 0x85, 0x03, 0x95, 0x08, 0xB1, 0x02};
    EXPECT_EQ(FeatureReport(codes, ParseReportDescriptor(numbered)), (Bytes{3, 13, 4, 1, 4, 48, 0, 0, 0}));
}

TEST(FrameReports, SplitsIntoCountedPaddedReportsAndJoinsBack) {
    for (const std::size_t length : {0u, 1u, 31u, 32u, 63u, 100u}) {
        Bytes data(length);
        std::iota(data.begin(), data.end(), std::uint8_t{1});
        const auto reports = FrameReports(data, 32);
        EXPECT_EQ(reports.size(), (length + 30) / 31) << length;
        Bytes joined;
        for (const Bytes& report : reports) {
            ASSERT_EQ(report.size(), 32u);
            const auto carried = ReportData(report);
            EXPECT_TRUE(std::all_of(report.begin() + 1 + static_cast<std::ptrdiff_t>(carried.size()),
                                    report.end(), [](std::uint8_t b) { return b == 0; }));
            joined.insert(joined.end(), carried.begin(), carried.end());
        }
        EXPECT_EQ(joined, data) << length;
    }
}

TEST(FrameReports, CountByteLimitsLongReports) {
    const Bytes data(300, 7);
    const auto reports = FrameReports(data, 512);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0][0], 255);
    EXPECT_EQ(reports[1][0], 45);
}

TEST(ReportData, CountBeyondTheReportCarriesNothing) {
    EXPECT_TRUE(ReportData(Bytes{}).empty());
    EXPECT_TRUE(ReportData(Bytes{4, 1, 2, 3}).empty());
    EXPECT_EQ(ReportData(Bytes{3, 1, 2, 3}).size(), 3u);
}

} // namespace
