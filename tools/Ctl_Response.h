// vantorctl response: a channel's frequency response at the 420 frequencies of
// FrequencyGrid, from the settings of a processor or a file.
#pragma once

#include "Settings_Values.h"

#include <optional>
#include <string>
#include <vector>

struct Channel_Name {
    ChannelDirection Direction;
    int Index;  // from 0
};

// "in3" -> input 2; empty for anything else.
std::optional<Channel_Name> ParseChannel(const std::string& text);

struct Response_Line {
    double Freq;  // Hz
    double Db;    // never below kResponseFloorDb
    double Phase; // degrees, in (-180, 180]
};

// Levels below this print as it: the grid reaches past 24 kHz, where a crossover can
// give an exact zero.
inline constexpr double kResponseFloorDb = -200.0;

// The channel ("in1".."in8", "out1".."out8") of the settings' model, on its own or, with
// `from` ("in1".."in8") on an output, from that input through the matrix. Empty, with
// the reason, for a channel or input the model lacks, `from` on an input, or a chain the
// filter maths refuses.
std::optional<std::vector<Response_Line>> ResponseOf(const ProcessorSettings& settings, const std::string& channel,
                                                     const std::string& from, std::string& error);

// "freq_hz,mag_db,phase_deg" and a line per frequency.
std::string ResponseCsv(const std::vector<Response_Line>& lines);
// Aligned columns with a heading, for a person.
std::string ResponseTable(const std::vector<Response_Line>& lines);
