/*
 * Computes a channel's response at each FrequencyGrid frequency and formats it. ParseChannel turns
 * "inN"/"outN" into a direction and a 0-based index. ResponseOf checks that the model has the
 * channel and builds its filter chain from the settings image. It then evaluates either the chain
 * alone or input chain, crosspoint and output chain together into one complex value per frequency.
 * Each value becomes a line of frequency, dB level clamped at kResponseFloorDb, and phase. The CSV
 * and table writers share one snprintf helper.
 */
#include "Ctl_Response.h"

#include "Channel_Response.h"
#include "DataConver.h"
#include "Settings_Chain.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

bool Check(const MachineModel& model, const std::optional<Channel_Name>& channel, const std::string& text,
           std::string& error) {
    // An unparsable name (empty optional) and a channel the model lacks give the same message.
    if (channel && Has_Channel(model, channel->Direction, channel->Index)) return true;
    error = "no channel " + text + " on the " + model.English;
    return false;
}

// Zero for what prints as zero, so that no "-0.000" shows.
double Tidy(double value) { return std::abs(value) < 5e-5 ? 0.0 : value; }

std::string Format(const char* pattern, const Response_Line& line) {
    char text[96];
    // The pattern must take three doubles in the order frequency, level, phase.
    std::snprintf(text, sizeof text, pattern, line.Freq, Tidy(line.Db), Tidy(line.Phase));
    return text;
}

// An exact zero has no phase: it prints as 0.
Response_Line LineAt(double freq, std::complex<double> h) {
    // The level is clamped to kResponseFloorDb.
    return {freq, std::max(kResponseFloorDb, Magnitude_Db(h)), h == 0.0 ? 0.0 : Phase_Deg(h)};
}

}  // namespace

// "in3" -> input 2; empty for anything else.
std::optional<Channel_Name> ParseChannel(const std::string& text) {
    const bool input = text.rfind("in", 0) == 0;
    const bool output = text.rfind("out", 0) == 0;
    if (!input && !output) return std::nullopt;
    const char* digits = text.data() + (input ? 2 : 3);
    const char* end = text.data() + text.size();
    int number = 0;
    const auto [stop, status] = std::from_chars(digits, end, number);
    // Rejects a missing number ("in"), trailing text ("in3x"), a leading zero ("in0", "in03") and
    // overflow. "out12" parses to output index 11; whether the model has it is left to Check.
    if (status != std::errc() || stop != end || digits == end || *digits == '0') return std::nullopt;
    return Channel_Name{input ? DirectionInput : DirectionOutput, number - 1};
}

std::optional<std::vector<Response_Line>> ResponseOf(const ProcessorSettings& settings, const std::string& channelText,
                                                     const std::string& fromText, std::string& error) {
    const MachineModel& model = *settings.Model;
    const auto channel = ParseChannel(channelText);
    if (!Check(model, channel, channelText, error)) return std::nullopt;
    const CResponse_Grid grid(FrequencyGrid);
    // Every frequency starts at 1 before the evaluators write into it.
    std::vector<std::complex<double>> response(FrequencyGrid.size(), 1.0);
    const Channel_Chain chain = Chain_Of(model, settings.Image, channel->Direction, channel->Index);
    bool designed = false;
    if (fromText.empty()) {
        designed = Channel_Response(chain, grid, response);
    } else {
        const auto from = ParseChannel(fromText);
        // --from is refused on an input channel or when it names an output. An unparsable --from
        // passes here and is reported by Check.
        if (channel->Direction != DirectionOutput || (from && from->Direction != DirectionInput)) {
            error = "--from takes an input (in1..in8) and goes with an output";
            return std::nullopt;
        }
        if (!Check(model, from, fromText, error)) return std::nullopt;
        // The input's chain, the matrix crosspoint from that input to this output, then the
        // output's chain.
        designed = Total_Response(Chain_Of(model, settings.Image, DirectionInput, from->Index),
                                  Crosspoint_Of(settings.Image, channel->Index, from->Index), chain, grid, response);
    }
    // Both evaluators report with false that a filter cannot be evaluated.
    if (!designed) {
        error = "the filters of " + channelText + " cannot be evaluated (a cut-off at or above 24 kHz?)";
        return std::nullopt;
    }
    std::vector<Response_Line> lines;
    for (std::size_t i = 0; i < response.size(); ++i) {
        lines.push_back(LineAt(FrequencyGrid[i], response[i]));
    }
    return lines;
}

std::string ResponseCsv(const std::vector<Response_Line>& lines) {
    std::string text = "freq_hz,mag_db,phase_deg\n";
    for (const Response_Line& line : lines) text += Format("%.6g,%.4f,%.3f\n", line);
    return text;
}

std::string ResponseTable(const std::vector<Response_Line>& lines) {
    std::string text = "   freq (Hz)   level (dB)  phase (deg)\n";
    for (const Response_Line& line : lines) text += Format("%12.2f %12.3f %12.2f\n", line);
    return text;
}
