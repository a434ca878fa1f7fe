// Linked channels: the channels of one link group move together.
#pragma once

#include "Channel_Params.h"

#include <vector>

// The channels an edit of this one reaches: itself and, while it is linked, every
// other channel of its group among the first count channels.
std::vector<int> LinkedChannels(const ChannelBlock& block, ChannelDirection direction, int channel, int count);

// Makes every group agree: its channels take the gain, phase and mute of the
// group's first channel.
void AlignLinkedChannels(ChannelBlock& block, ChannelDirection direction, int count);
