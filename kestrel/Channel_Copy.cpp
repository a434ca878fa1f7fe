#include "Channel_Copy.h"

#include "Channel_Links.h"
#include "Channel_Params.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

// The bytes of one channel of either direction.
const std::uint8_t* ChannelBytes(const ChannelBlock& block, ChannelDirection direction, int channel) {
    return direction == DirectionOutput ? reinterpret_cast<const std::uint8_t*>(&block.Outputs[channel])
                                        : reinterpret_cast<const std::uint8_t*>(&block.Inputs[channel]);
}

std::uint8_t* ChannelBytes(ChannelBlock& block, ChannelDirection direction, int channel) {
    return const_cast<std::uint8_t*>(ChannelBytes(std::as_const(block), direction, channel));
}

int ChannelCount(const DeviceData& data, ChannelDirection direction) {
    return std::min<int>(direction == DirectionOutput ? data.OutputCount : data.InputCount, kMaxChannels);
}

// The flagged channels among the first count and, as for an edit, every channel
// linked with one of them.
std::array<bool, kMaxChannels> ReachedChannels(const ChannelBlock& block, ChannelDirection direction,
                                               const std::int32_t* targets, int count) {
    std::array<bool, kMaxChannels> reached{};
    for (int c = 0; c < count; ++c) {
        if (!targets[c]) continue;
        for (int linked : LinkedChannels(block, direction, c, count)) reached[static_cast<std::size_t>(linked)] = true;
    }
    return reached;
}

}  // namespace

void CopyChannelSettings(const DeviceData& source, DeviceData& target, const Public_CHannel_Copy_Data& copy) {
    if (copy.Mode != DirectionInput && copy.Mode != DirectionOutput) return;
    const auto direction = static_cast<ChannelDirection>(copy.Mode);
    const bool output = direction == DirectionOutput;
    const int from = output ? copy.OutSourceChannel : copy.InSourceChannel;
    if (from < 0 || from >= ChannelCount(source, direction)) return;
    const std::int32_t* targets = output ? copy.OutTargets : copy.InTargets;
    const std::int32_t* settings = output ? copy.OutParams : copy.InParams;
    const std::size_t size = output ? sizeof(OutputChannel) : sizeof(InputChannel);

    // Taken first: the source channel may be one of the targets.
    std::uint8_t original[std::max(sizeof(InputChannel), sizeof(OutputChannel))];
    std::memcpy(original, ChannelBytes(Channels(source), direction, from), size);
    ChannelBlock& block = Channels(target);
    const int count = ChannelCount(target, direction);
    const std::array<bool, kMaxChannels> reached = ReachedChannels(block, direction, targets, count);
    for (int c = 0; c < count; ++c) {
        if (!reached[static_cast<std::size_t>(c)]) continue;
        std::uint8_t* channel = ChannelBytes(block, direction, c);
        for (int s = 0; s < kSettingCount; ++s) {
            const SettingSpan span = output ? OutputSettingSpan(s) : InputSettingSpan(s);
            if (settings[s] && span.Size) std::memcpy(channel + span.Offset, original + span.Offset, span.Size);
        }
    }
}
