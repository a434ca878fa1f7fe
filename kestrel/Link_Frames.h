// The frames that tell whether a processor is there: the 14-byte probe every
// transport sends and the 73-byte answer carrying the processor's info block.
#pragma once

#include "core/Link_Client.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr std::size_t kProbeSize = 14;
inline constexpr std::size_t kAnswerSize = 73;
inline constexpr std::size_t kInfoBlockSize = 68;
inline constexpr std::size_t kAnswerInfoOffset = 4;  // the info block starts after FF 55 and the count
inline constexpr std::size_t kDeviceIdOffset = 2;    // within the info block
inline constexpr std::size_t kDeviceIdSize = 6;

using ProbeFrame = std::array<std::uint8_t, kProbeSize>;
using AnswerFrame = std::array<std::uint8_t, kAnswerSize>;

// FF 55, the count of the bytes after the count (10), eight FF, 80, then the low
// byte of the sum of bytes 2 to 12.
inline constexpr ProbeFrame kProbeFrame = {0xFF, 0x55, 0x0A, 0x00, 0xFF, 0xFF, 0xFF,
                                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x82};

bool IsProbeFrame(std::span<const std::uint8_t> unit);

// Whether a received unit is the answer of the processor with this identity:
// exactly 73 bytes whose info block carries the same DeviceId.
bool IsAnswerFrom(std::span<const std::uint8_t> unit, std::span<const std::uint8_t, kDeviceIdSize> deviceId);

// The answer a processor sends for its info block: FF 55, the count (69), the
// block, and the low byte of the sum of bytes 2 to 71.
AnswerFrame MakeAnswerFrame(std::span<const std::uint8_t, kInfoBlockSize> info);

// From a byte stream (serial port, USB bridge): what arrives within timeoutMs, up
// to one answer's worth.
std::vector<std::uint8_t> ReceiveAnswerBytes(CLink_Port& port, int timeoutMs);
