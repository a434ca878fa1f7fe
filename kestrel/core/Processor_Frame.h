// Frames of the processor protocol (docs/processor-protocol.md), encoded and
// decoded without any input or output, so the processor simulator reads requests
// with the client's own code.
//
//   FF 55 | count (16-bit LE: bytes after it) | DeviceId (6) | sequence (16-bit LE)
//         | command | payload (0 to 256 bytes) | check: low byte of the sum of bytes 2 to n-2
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using DeviceId = std::array<std::uint8_t, 6>;
inline constexpr DeviceId kAnyDevice = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

inline constexpr std::size_t kMaxPayload = 256;
inline constexpr std::size_t kFrameHeader = 4;  // FF 55 and the count
inline constexpr std::size_t kFrameBodyHead = 9;  // DeviceId, sequence, command
inline constexpr std::size_t kMinCount = kFrameBodyHead + 1;
inline constexpr std::size_t kMaxCount = kFrameBodyHead + kMaxPayload + 1;
inline constexpr std::size_t kMaxFrameSize = kFrameHeader + kMaxCount;
// Settings bytes one read or write carries: with its offset and status it stays
// within the payload.
inline constexpr std::size_t kMaxRun = 240;
inline constexpr std::uint16_t kProbeSequence = 0xFFFF;  // the probe's, never a request's
inline constexpr int kPresetSlots = 16;
inline constexpr std::size_t kTextsPayload = 41;  // name 20, location 20, group 1
inline constexpr std::size_t kMaxFirRunTaps = kMaxRun / 4;

enum class Command : std::uint8_t {
    ReadInfo = 0x01,
    ReadLayout = 0x02,
    ReadSettings = 0x03,
    WriteSettings = 0x04,
    WriteTexts = 0x05,
    WriteCardSwitch = 0x06,
    WriteCardLevel = 0x07,
    WriteFirTaps = 0x08,
    StorePreset = 0x09,
    RecallPreset = 0x0A,
    Probe = 0x80,
};
// Set in the command byte of every acknowledgement.
inline constexpr std::uint8_t kReplyFlag = 0x40;

// The first payload byte of every acknowledgement.
enum class FrameStatus : std::uint8_t {
    Done = 0,
    BadChecksum = 1,
    BadAddress = 2,  // an offset, length, channel or slot outside what the processor has
    OutOfRange = 3,  // a value its parameter cannot take
    Busy = 4,
    UnknownCommand = 5,
};

struct Frame {
    DeviceId Device{};
    std::uint16_t Sequence = 0;
    std::uint8_t Command = 0;
    std::vector<std::uint8_t> Payload;

    bool operator==(const Frame&) const = default;
};

// The frame's bytes; empty when the payload is longer than kMaxPayload.
std::vector<std::uint8_t> EncodeFrame(const Frame& frame);

enum class FrameCheck { Whole, BadChecksum, Malformed };

// Takes one received unit (a datagram) as one frame: Whole when it is exactly a
// frame with a good check byte. BadChecksum still fills the frame's fields from
// the bytes, so a processor can tell the sender which request it could not take.
FrameCheck DecodeFrame(std::span<const std::uint8_t> unit, Frame& frame);

// Finds frames in a byte stream (serial line, USB bridge): looks for FF 55, takes
// a count only from 10 to 266, and on a bad check byte looks for the next FF 55
// after the one it started from, so a stray byte costs at most one frame.
class CFrame_Reader {
public:
    struct Found {
        FrameCheck Check;  // Whole or BadChecksum
        ::Frame Frame;
    };

    // The frames the bytes complete, in order.
    std::vector<Found> Feed(std::span<const std::uint8_t> bytes);
    // Forgets a partial frame (the line fell silent, or a new request starts).
    void Reset() { m_pending.clear(); }

private:
    std::vector<std::uint8_t> m_pending;
};

std::uint8_t FrameCheckByte(std::span<const std::uint8_t> countToLast);

// Little-endian 16-bit numbers of payloads.
inline std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
inline void PutWord(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}
