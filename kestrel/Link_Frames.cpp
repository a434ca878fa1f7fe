#include "Link_Frames.h"

#include <algorithm>
#include <chrono>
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

std::vector<std::uint8_t> ReceiveAnswerBytes(CLink_Port& port, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<std::uint8_t> unit;
    while (unit.size() < kAnswerSize) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        const std::vector<std::uint8_t> bytes = port.Receive(static_cast<int>(left));
        unit.insert(unit.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(
                                                                  std::min(bytes.size(), kAnswerSize - unit.size())));
    }
    return unit;
}
