// The processor's side of the protocol: what a processor does with a request
// addressed to it. Every offset, length, channel, slot and value is checked
// before anything changes; a refused request changes nothing.
#pragma once

#include "Processor_Frame.h"
#include "Settings_Values.h"

#include <array>
#include <optional>
#include <vector>

struct ProcessorState {
    ProcessorSettings Settings;
    // The settings images stored in the processor's preset slots.
    std::array<std::optional<std::vector<std::uint8_t>>, kPresetSlots> Slots;

    DeviceId Id() const;
};

struct ProcessorReply {
    std::vector<std::uint8_t> Bytes;  // what the processor sends back; empty: nothing
    std::vector<const Setting*> Changed;  // parameters whose value changed
    bool SlotsChanged = false;
};

// Whether a request's DeviceId is the processor's own or the "any" one.
bool IsAddressedTo(const DeviceId& target, const DeviceId& own);

// What the processor answers to one frame as the reader found it: the probe gets
// the 73-byte discovery answer, a request its acknowledgement, a request with a
// bad check byte the BadChecksum status. Frames for other processors and
// acknowledgements get nothing.
ProcessorReply Respond(ProcessorState& state, const CFrame_Reader::Found& received);

// The 73-byte discovery answer of an info block.
std::vector<std::uint8_t> DiscoveryAnswerOf(std::span<const std::uint8_t, kInfoBlockSize> info);
