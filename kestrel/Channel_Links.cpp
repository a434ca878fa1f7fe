#include "Channel_Links.h"

#include <algorithm>

std::vector<int> LinkedChannels(const ChannelBlock& block, ChannelDirection direction, int channel, int count) {
    const std::uint8_t* links = LinksOf(block, direction);
    const int last = std::min(count, kMaxChannels);
    if (links[channel] == 0) return {channel};
    std::vector<int> channels;
    for (int c = 0; c < last; ++c) {
        if (links[c] == links[channel]) channels.push_back(c);
    }
    return channels;
}

void AlignLinkedChannels(ChannelBlock& block, ChannelDirection direction, int count) {
    const int last = std::min(count, kMaxChannels);
    for (int c = 0; c < last; ++c) {
        const std::vector<int> group = LinkedChannels(block, direction, c, count);
        const ChannelCore& first = CoreOf(block, direction, group.front());
        ChannelCore& core = CoreOf(block, direction, c);
        core.Gain = first.Gain;
        core.Phase = first.Phase;
        core.Mute = first.Mute;
    }
}
