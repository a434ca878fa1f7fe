/*
 * Encodes frames, checks single received units, and splits a byte stream into frames, working on
 * bytes in memory only. EncodeFrame writes the field layout that FillFrame reads back, and
 * FrameCheckByte is shared by both directions. CFrame_Reader::Feed keeps unconsumed bytes in
 * m_pending between calls and hands each complete candidate span to DecodeFrame.
 */
#include "Processor_Frame.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr std::uint8_t kSync0 = 0xFF;
constexpr std::uint8_t kSync1 = 0x55;

void FillFrame(std::span<const std::uint8_t> whole, Frame& frame) {
    // Device starts right after the 4 header bytes, sequence at byte 10, command at byte 12, and
    // the payload runs from byte 13 up to, but not including, the check byte.
    std::copy_n(whole.begin() + kFrameHeader, frame.Device.size(), frame.Device.begin());
    frame.Sequence = Word(whole, kFrameHeader + 6);
    frame.Command = whole[kFrameHeader + 8];
    frame.Payload.assign(whole.begin() + kFrameHeader + kFrameBodyHead, whole.end() - 1);
}

bool CountInRange(std::size_t count) { return count >= kMinCount && count <= kMaxCount; }

}  // namespace

std::uint8_t FrameCheckByte(std::span<const std::uint8_t> countToLast) {
    // The sum is accumulated as unsigned and then cut to its low byte: bytes 0x80 and 0x90 sum to
    // 0x110, giving 0x10.
    return static_cast<std::uint8_t>(std::accumulate(countToLast.begin(), countToLast.end(), 0u));
}

std::vector<std::uint8_t> EncodeFrame(const Frame& frame) {
    if (frame.Payload.size() > kMaxPayload) return {};
    std::vector<std::uint8_t> bytes{kSync0, kSync1};
    // The count is 9 body-head bytes, the payload, and 1 check byte: an empty payload gives 10
    // (kMinCount), a 256-byte one gives 266 (kMaxCount).
    PutWord(bytes, static_cast<std::uint16_t>(kFrameBodyHead + frame.Payload.size() + 1));
    bytes.insert(bytes.end(), frame.Device.begin(), frame.Device.end());
    PutWord(bytes, frame.Sequence);
    bytes.push_back(frame.Command);
    bytes.insert(bytes.end(), frame.Payload.begin(), frame.Payload.end());
    // At this point the vector ends with the payload, so subspan(2) covers the count through the
    // last payload byte.
    bytes.push_back(FrameCheckByte(std::span(bytes).subspan(2)));
    return bytes;
}

FrameCheck DecodeFrame(std::span<const std::uint8_t> unit, Frame& frame) {
    // The count must equal exactly the bytes after the header, so a unit with extra or missing
    // bytes is Malformed rather than parsed.
    if (unit.size() < kFrameHeader + kMinCount || unit[0] != kSync0 || unit[1] != kSync1 ||
        Word(unit, 2) != unit.size() - kFrameHeader || !CountInRange(Word(unit, 2))) {
        return FrameCheck::Malformed;
    }
    // Fields are filled before the check byte is compared, so a BadChecksum result still carries
    // the sender's device and sequence.
    FillFrame(unit, frame);
    return FrameCheckByte(unit.subspan(2, unit.size() - 3)) == unit.back() ? FrameCheck::Whole : FrameCheck::BadChecksum;
}

std::vector<CFrame_Reader::Found> CFrame_Reader::Feed(std::span<const std::uint8_t> bytes) {
    std::vector<Found> found;
    m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
    std::size_t start = 0;
    for (;;) {
        const auto sync = std::adjacent_find(m_pending.begin() + static_cast<std::ptrdiff_t>(start), m_pending.end(),
                                             [](std::uint8_t a, std::uint8_t b) { return a == kSync0 && b == kSync1; });
        start = static_cast<std::size_t>(sync - m_pending.begin());
        // With no FF 55 found, start equals the size and the loop stops; a found sync also waits
        // here until its count bytes arrive.
        if (m_pending.size() - start < kFrameHeader) break;
        const std::size_t count = Word(m_pending, start + 2);
        // An FF 55 inside other data with an impossible count is skipped one byte at a time.
        if (!CountInRange(count)) {
            ++start;
            continue;
        }
        // The frame is incomplete, so `start` stays on its FF and the erase below keeps it for the
        // next Feed.
        if (m_pending.size() - start < kFrameHeader + count) break;
        Found frame;
        frame.Check = DecodeFrame(std::span(m_pending).subspan(start, kFrameHeader + count), frame.Frame);
        found.push_back(std::move(frame));
        // Sync and count are already checked, so the result is Whole or BadChecksum only; a bad
        // frame advances one byte so that a real FF 55 inside it is still found.
        start += found.back().Check == FrameCheck::Whole ? kFrameHeader + count : 1;
    }
    // A lone FF at the end may begin the next frame.
    if (start == m_pending.size() && start > 0 && m_pending.back() == kSync0) --start;
    // Whole frames, bytes with no sync, and skipped sync bytes are dropped; everything from
    // `start` on waits for more input.
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(start));
    return found;
}
