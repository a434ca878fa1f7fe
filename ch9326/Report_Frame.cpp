#include "Report_Frame.h"

#include <algorithm>
#include <map>

namespace {

constexpr std::size_t kMaxReportLength = 1024;
constexpr std::size_t kMaxCount = 255; // what the count byte can say
constexpr std::uint64_t kBitsCap = std::uint64_t{1} << 40;

// Item prefixes (tag, type; size bits cleared) the parser needs.
constexpr std::uint8_t kInput = 0x80;
constexpr std::uint8_t kOutput = 0x90;
constexpr std::uint8_t kFeature = 0xB0;
constexpr std::uint8_t kReportSize = 0x74;
constexpr std::uint8_t kReportId = 0x84;
constexpr std::uint8_t kReportCount = 0x94;
constexpr std::uint8_t kPush = 0xA4;
constexpr std::uint8_t kPop = 0xB4;
constexpr std::uint8_t kLongItem = 0xFE;

struct Globals {
    std::uint32_t ReportSize = 0;
    std::uint32_t ReportCount = 0;
    std::uint8_t ReportId = 0;
};

using BitsById = std::map<std::uint8_t, std::uint64_t>;

void AddBits(BitsById& bits, const Globals& globals) {
    std::uint64_t& total = bits[globals.ReportId];
    total = std::min(kBitsCap, total + std::uint64_t{globals.ReportSize} * globals.ReportCount);
}

constexpr std::size_t kMinReportLength = 2;

// The report with the most bits, when its length is usable.
void ChooseReport(const BitsById& bits, std::size_t minLength, std::size_t& length, std::uint8_t& id) {
    const auto largest = std::max_element(bits.begin(), bits.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    if (largest == bits.end()) {
        return;
    }
    const std::uint64_t bytes = (largest->second + 7) / 8;
    if (bytes >= minLength && bytes <= kMaxReportLength) {
        length = static_cast<std::size_t>(bytes);
        id = largest->first;
    }
}

} // namespace

ReportLayout ParseReportDescriptor(std::span<const std::uint8_t> descriptor) {
    Globals globals;
    std::vector<Globals> pushed;
    BitsById inputBits;
    BitsById outputBits;
    BitsById featureBits;
    std::size_t i = 0;
    while (i < descriptor.size()) {
        const std::uint8_t prefix = descriptor[i];
        if (prefix == kLongItem) {
            if (i + 1 >= descriptor.size() || i + 3 + descriptor[i + 1] > descriptor.size()) {
                return {};
            }
            i += 3 + descriptor[i + 1];
            continue;
        }
        const std::size_t size = (prefix & 3) == 3 ? 4 : prefix & 3;
        if (i + 1 + size > descriptor.size()) {
            return {};
        }
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < size; ++k) {
            value |= std::uint32_t{descriptor[i + 1 + k]} << (8 * k);
        }
        i += 1 + size;
        switch (prefix & 0xFC) {
        case kReportSize:
            globals.ReportSize = value;
            break;
        case kReportCount:
            globals.ReportCount = value;
            break;
        case kReportId:
            globals.ReportId = static_cast<std::uint8_t>(value);
            break;
        case kPush:
            pushed.push_back(globals);
            break;
        case kPop:
            if (!pushed.empty()) {
                globals = pushed.back();
                pushed.pop_back();
            }
            break;
        case kInput:
            AddBits(inputBits, globals);
            break;
        case kOutput:
            AddBits(outputBits, globals);
            break;
        case kFeature:
            AddBits(featureBits, globals);
            break;
        default:
            break;
        }
    }
    ReportLayout layout;
    ChooseReport(inputBits, kMinReportLength, layout.InputLength, layout.InputId);
    ChooseReport(outputBits, kMinReportLength, layout.OutputLength, layout.OutputId);
    ChooseReport(featureBits, SERIAL_SETTINGS_LENGTH, layout.FeatureLength, layout.FeatureId);
    return layout;
}

std::vector<std::uint8_t> FeatureReport(std::span<const std::uint8_t> settings, const ReportLayout& layout) {
    std::vector<std::uint8_t> report(1 + layout.FeatureLength, std::uint8_t{0});
    report[0] = layout.FeatureId;
    std::copy_n(settings.begin(), std::min(settings.size(), layout.FeatureLength), report.begin() + 1);
    return report;
}

std::vector<std::vector<std::uint8_t>> FrameReports(std::span<const std::uint8_t> data,
                                                    std::size_t reportLength) {
    const std::size_t perReport = std::min(reportLength - 1, kMaxCount);
    std::vector<std::vector<std::uint8_t>> reports;
    for (std::size_t offset = 0; offset < data.size(); offset += perReport) {
        const std::size_t count = std::min(perReport, data.size() - offset);
        std::vector<std::uint8_t>& body = reports.emplace_back(reportLength, std::uint8_t{0});
        body[0] = static_cast<std::uint8_t>(count);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(offset), count, body.begin() + 1);
    }
    return reports;
}

std::span<const std::uint8_t> ReportData(std::span<const std::uint8_t> body) {
    if (body.empty() || body[0] >= body.size()) {
        return {};
    }
    return body.subspan(1, body[0]);
}
