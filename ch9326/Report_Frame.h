// The bridge's report framing, and the report sizes it is framed to, read from
// the device's report descriptor.
//
// Every report, in both directions, carries: one count byte, that many data
// bytes, zero padding up to the report's length. The report id, where the
// device numbers its reports, is added and removed by the port, not here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The bridge's serial settings: five codes in one feature report.
inline constexpr std::size_t SERIAL_SETTINGS_LENGTH = 5;

struct ReportLayout {
    std::size_t InputLength = 32;  // bytes of an input report, report id not counted
    std::size_t OutputLength = 32; // bytes of an output report, report id not counted
    std::size_t FeatureLength = SERIAL_SETTINGS_LENGTH; // bytes of the settings' feature report
    std::uint8_t InputId = 0;      // 0: reports are not numbered
    std::uint8_t OutputId = 0;
    std::uint8_t FeatureId = 0;
};

// The longest input, output and feature report the descriptor declares. A
// direction the descriptor declares no report of 2 to 1024 bytes for (a
// feature report: of 5 to 1024 bytes), and every direction of an empty or
// truncated descriptor, keeps its default, unnumbered.
ReportLayout ParseReportDescriptor(std::span<const std::uint8_t> descriptor);

// The feature report that carries `settings` (at most FeatureLength bytes), as
// the device takes it: the report id (0 when reports are not numbered), then
// the settings, then zeros up to the report's length.
std::vector<std::uint8_t> FeatureReport(std::span<const std::uint8_t> settings, const ReportLayout& layout);

// Splits `data` into report bodies of `reportLength` bytes (at least 2).
std::vector<std::vector<std::uint8_t>> FrameReports(std::span<const std::uint8_t> data,
                                                    std::size_t reportLength);

// The data bytes a report body carries; empty when its count byte does not fit the body.
std::span<const std::uint8_t> ReportData(std::span<const std::uint8_t> body);
