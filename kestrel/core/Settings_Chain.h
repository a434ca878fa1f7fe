// A processor's settings as the filter maths reads them: the chain of a channel (gain,
// polarity, EQ bands, crossovers and the FIR taps of a FIR model's output) and the
// crosspoints of the mixing matrix, read from the settings image through the settings
// table. The editor's response graphs and vantorctl's response both start here.
//
// Channels are numbered from 0 here, as the editor numbers them; their parameter paths
// from 1 ("in1", "out1").
#pragma once

#include "Channel_Response.h"
#include "Machine_Table.h"
#include "Settings_Image.h"

#include <cstdint>
#include <span>
#include <string>

// "in1" .. "in8", "out1" .. "out8": the path of a channel's parameters.
std::string Channel_Path(ChannelDirection direction, int channel);

// Whether the model has the channel.
bool Has_Channel(const MachineModel& model, ChannelDirection direction, int channel);

// The chain of a channel the model has, from a settings image (kSettingsImageSize bytes).
// The taps of a FIR model's output end at their last nonzero tap (one zero tap when all
// are zero: the filter then passes nothing); other channels have none.
Channel_Chain Chain_Of(const MachineModel& model, std::span<const std::uint8_t> image, ChannelDirection direction,
                       int channel);

// The crosspoint through which an output takes an input.
Matrix_Point Crosspoint_Of(std::span<const std::uint8_t> image, int output, int input);
