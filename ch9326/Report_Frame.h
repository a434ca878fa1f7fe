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

struct ReportLayout {
    std::size_t InputLength = 32;  // bytes of an input report, report id not counted
    std::size_t OutputLength = 32; // bytes of an output report, report id not counted
    std::uint8_t InputId = 0;      // 0: reports are not numbered
    std::uint8_t OutputId = 0;
};

// The longest input and output report the descriptor declares. A direction the
// descriptor declares no report of 2 to 1024 bytes for, and every direction of
// an empty or truncated descriptor, keeps the default of 32 bytes, unnumbered.
ReportLayout ParseReportDescriptor(std::span<const std::uint8_t> descriptor);

// Splits `data` into report bodies of `reportLength` bytes (at least 2).
std::vector<std::vector<std::uint8_t>> FrameReports(std::span<const std::uint8_t> data,
                                                    std::size_t reportLength);

// The data bytes a report body carries; empty when its count byte does not fit the body.
std::span<const std::uint8_t> ReportData(std::span<const std::uint8_t> body);
