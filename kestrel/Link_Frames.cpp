#include "Link_Frames.h"

#include <algorithm>
#include <numeric>

bool IsProbeFrame(std::span<const std::uint8_t> unit) {
    return std::ranges::equal(unit, kProbeFrame);
}

bool IsAnswerFrom(std::span<const std::uint8_t> unit, std::span<const std::uint8_t, kDeviceIdSize> deviceId) {
    if (unit.size() != kAnswerSize) return false;
    return std::ranges::equal(unit.subspan(kAnswerInfoOffset + kDeviceIdOffset, kDeviceIdSize), deviceId);
}

AnswerFrame MakeAnswerFrame(std::span<const std::uint8_t, kInfoBlockSize> info) {
    AnswerFrame frame{0xFF, 0x55, static_cast<std::uint8_t>(kAnswerSize - 4), 0x00};
    std::ranges::copy(info, frame.begin() + kAnswerInfoOffset);
    frame.back() = static_cast<std::uint8_t>(std::accumulate(frame.begin() + 2, frame.end() - 1, 0u));
    return frame;
}
