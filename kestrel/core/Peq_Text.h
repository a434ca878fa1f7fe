// A channel's EQ as the filter text that measurement and equaliser programs
// write, read by content and written in either of two forms:
//
//   rew   Filter  1: ON  PK       Fc   63.0 Hz  Gain  -4.5 dB  Q  4.00
//   apo   Preamp: -6.0 dB
//         Filter 1: ON PK Fc 1000 Hz Gain -3.0 dB Q 1.41
//
// Peaks (PK, PEQ), shelves (LS/LSC/LSQ, HS/HSC/HSQ) and second-order high- and
// low-passes (HP, LP, and HPQ, LPQ with a Q of 0.707) are what a channel can
// run: the bands go to its ten EQ bands in order, the passes to its crossovers
// (Butterworth 12 dB/octave), the preamp to its gain. Everything else in the
// text that is an instruction (other filter kinds, an eleventh band, a value out
// of the channel's range, a delay or a channel selection) is listed, never
// dropped without a word. A text whose filter lines cannot be read is refused
// whole.
#pragma once

#include "Channel_Response.h"
#include "Settings_Image.h"
#include "Settings_Values.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Peq_Text_Format { Rew, Apo };

struct Peq_Import {
    std::vector<Peq_Band> Bands;  // at most kEqBands, in the text's order
    std::optional<Xover_Filter> High_Pass;
    std::optional<Xover_Filter> Low_Pass;
    std::optional<double> Preamp;       // dB
    std::vector<std::string> Problems;  // what was not taken, one line each
};

// Whether the text reads as filter text at all (a filter or preamp line).
bool Looks_Like_Peq_Text(std::string_view text);

// False, with the reason, for a text that is no filter text or has a filter
// line it cannot read.
bool Parse_Peq_Text(std::string_view text, Peq_Import& result, std::string& error);

// Puts the import on the channel (0-based): its bands become bands 1 onwards and
// the rest are flat and off; crossovers and gain change only where the text has
// them.
void Apply_Peq_Import(const Peq_Import& import, ProcessorSettings& settings, ChannelDirection direction, int channel);

// The channel's EQ as text; what the form cannot say is listed in `problems`.
std::string Peq_Text(const ProcessorSettings& settings, ChannelDirection direction, int channel,
                     Peq_Text_Format format, std::vector<std::string>& problems);
