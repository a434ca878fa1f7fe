// Fuzz target for the USB bridge's report framing and its report descriptor parsing.
//
// The input is read as a report descriptor, then as data framed into the reports the
// descriptor gives, and as one report body received. Checked: the lengths read are
// within what the bridge can carry or the defaults; framed data comes back whole from
// the reports' data; a received body never yields more than it holds; the settings'
// feature report has the declared length and carries the settings.
#include "Fuzz_Check.h"
#include "Report_Frame.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const ReportLayout layout = ParseReportDescriptor(input);
    const auto within = [](std::size_t length, std::size_t least) { return length >= least && length <= 1024; };
    Require(within(layout.InputLength, 2) && within(layout.OutputLength, 2), "report lengths are 2 to 1024");
    Require(within(layout.FeatureLength, SERIAL_SETTINGS_LENGTH), "the feature report holds the settings");

    std::vector<std::uint8_t> joined;
    for (const auto& body : FrameReports(input, layout.OutputLength)) {
        Require(body.size() == layout.OutputLength, "every report has the output length");
        const auto carried = ReportData(body);
        Require(!carried.empty(), "every report carries data");
        joined.insert(joined.end(), carried.begin(), carried.end());
    }
    Require(std::ranges::equal(joined, input), "framed data comes back whole");

    const auto received = ReportData(input);
    Require(received.empty() || (received.data() == data + 1 && received.size() < size),
            "a received report yields only bytes it holds");

    const auto settings = input.first(std::min(size, SERIAL_SETTINGS_LENGTH));
    const auto feature = FeatureReport(settings, layout);
    Require(feature.size() == layout.FeatureLength + 1 && feature[0] == layout.FeatureId,
            "the feature report is the report id and the declared length");
    Require(std::equal(settings.begin(), settings.end(), feature.begin() + 1), "it carries the settings");
    return 0;
}
