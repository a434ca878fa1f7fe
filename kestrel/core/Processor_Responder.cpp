/*
 * Simulates a processor's side of the protocol over a ProcessorState. Respond takes a frame found
 * by CFrame_Reader, drops replies and frames for other devices, and returns the bytes to send
 * together with what the request changed. Handle dispatches by command: readers copy from
 * Settings, and writers go through CheckedWrite, which validates a whole copy of the space before
 * Commit puts it in place and lists the parameters whose bytes differ. Preset slots hold whole
 * image copies in state.Slots. Acknowledge wraps each outcome in a reply frame carrying the
 * request's sequence, while a probe gets the bare discovery answer.
 */
#include "Processor_Responder.h"

#include <algorithm>
#include <cstring>

namespace {

struct Outcome {
    // Done is the default, so `return {}` is a success that carries no data.
    FrameStatus Status = FrameStatus::Done;
    std::vector<std::uint8_t> Data;  // after the status, when done
};

// An outcome that carries no data: every refusal, and most acknowledgements.
Outcome StatusOnly(FrameStatus status) { return {status, {}}; }

// Image parameters a run of bytes touches; empty when it starts or ends inside
// an element or reaches past the image.
std::vector<const Setting*> TouchedSettings(std::size_t offset, std::size_t length) {
    std::vector<const Setting*> touched;
    if (length == 0 || offset + length > kSettingsImageSize) return touched;
    // The run must begin and end on element boundaries of the parameters SettingAt returns: with
    // 2-byte elements at offset 100, offset 101 gives 1 % 2 != 0 and the run is refused.
    const Setting* first = SettingAt(offset);
    const Setting* last = SettingAt(offset + length - 1);
    if (!first || !last || (offset - first->Offset) % ElementSize(*first) != 0 ||
        (offset + length - last->Offset) % ElementSize(*last) != 0) {
        return touched;
    }
    // The pointer walk takes every Setting stored between first and last, including ones the model
    // lacks, which CheckedWrite then refuses.
    for (const Setting* s = first; s <= last; ++s) touched.push_back(s);
    return touched;
}

// Puts the new bytes of a space in place, noting the parameters that change.
void Commit(ProcessorSettings& settings, SettingSpace space, const std::vector<std::uint8_t>& changed,
            const std::vector<const Setting*>& touched, ProcessorReply& reply) {
    std::span<std::uint8_t> bytes = settings.Space(space);
    for (const Setting* s : touched) {
        // Each touched parameter is compared separately, so Changed lists only those whose bytes
        // really differ; the whole copy then replaces the space.
        if (!std::equal(changed.begin() + s->Offset, changed.begin() + s->Offset + s->Size, bytes.begin() + s->Offset)) {
            reply.Changed.push_back(s);
        }
    }
    std::ranges::copy(changed, bytes.begin());
}

// Writes the bytes into the space when every parameter they touch is the
// model's and takes the new value.
FrameStatus CheckedWrite(ProcessorSettings& settings, SettingSpace space, const std::vector<const Setting*>& touched,
                         std::size_t offset, std::span<const std::uint8_t> data, ProcessorReply& reply) {
    // An empty list means a misaligned run or one outside the image.
    if (touched.empty()) return FrameStatus::BadAddress;
    if (std::ranges::any_of(touched, [&](const Setting* s) { return !HasSetting(*s, *settings.Model); })) {
        return FrameStatus::BadAddress;
    }
    const std::span<const std::uint8_t> bytes = settings.Space(space);
    // Writing into a full copy lets validation see the new bytes, and a refused write leaves the
    // settings untouched.
    std::vector<std::uint8_t> changed(bytes.begin(), bytes.end());
    std::ranges::copy(data, changed.begin() + static_cast<std::ptrdiff_t>(offset));
    if (!std::ranges::all_of(touched, [&](const Setting* s) { return IsValidValue(*s, changed); })) {
        return FrameStatus::OutOfRange;
    }
    Commit(settings, space, changed, touched, reply);
    return FrameStatus::Done;
}

Outcome ReadSettings(const ProcessorState& state, std::span<const std::uint8_t> payload) {
    // The payload is exactly an offset word and a length word.
    if (payload.size() != 4) return StatusOnly(FrameStatus::BadAddress);
    const std::size_t offset = Word(payload, 0), length = Word(payload, 2);
    // The length runs from 1 to kMaxRun, and the answer of 2 + length bytes is what ReadImage
    // expects.
    if (length == 0 || length > kMaxRun || offset + length > kSettingsImageSize) return StatusOnly(FrameStatus::BadAddress);
    Outcome done;
    PutWord(done.Data, static_cast<std::uint16_t>(offset));
    done.Data.insert(done.Data.end(), state.Settings.Image.begin() + static_cast<std::ptrdiff_t>(offset),
                     state.Settings.Image.begin() + static_cast<std::ptrdiff_t>(offset + length));
    return done;
}

Outcome WriteSettings(ProcessorState& state, std::span<const std::uint8_t> payload, ProcessorReply& reply) {
    // The payload needs the offset word plus at least one byte, and carries at most kMaxRun data
    // bytes.
    if (payload.size() < 3 || payload.size() - 2 > kMaxRun) return StatusOnly(FrameStatus::BadAddress);
    const std::size_t offset = Word(payload, 0);
    const auto data = payload.subspan(2);
    return StatusOnly(CheckedWrite(state.Settings, SettingSpace::Image, TouchedSettings(offset, data.size()), offset, data,
                                reply));
}

// Output (0-based), first tap, then the taps: a run inside that output's taps.
Outcome WriteFirTaps(ProcessorState& state, std::span<const std::uint8_t> payload, ProcessorReply& reply) {
    // The payload is an output byte, a first-tap word, then one or more whole taps.
    if (payload.size() < 3 + kTapBytes || (payload.size() - 3) % kTapBytes != 0 || payload[0] >= kMaxChannels) {
        return StatusOnly(FrameStatus::BadAddress);
    }
    // Outputs are 0-based on the wire and 1-based in paths: output 2 becomes "out3.fir.taps".
    const Setting& taps = *FindSetting("out" + std::to_string(payload[0] + 1) + ".fir.taps");
    const std::size_t first = Word(payload, 1), count = (payload.size() - 3) / kTapBytes;
    // A run may hold at most kMaxFirRunTaps taps and must end within the output's kTapCount taps.
    if (count > kMaxFirRunTaps || first + count > static_cast<std::size_t>(kTapCount)) {
        return StatusOnly(FrameStatus::BadAddress);
    }
    const std::size_t offset = taps.Offset + first * kTapBytes;
    // The whole taps parameter is the touched list, so the full table is validated and reported
    // once if changed; an output the model lacks gets BadAddress.
    return StatusOnly(CheckedWrite(state.Settings, SettingSpace::Image, {&taps}, offset, payload.subspan(3), reply));
}

// Parameters of the info block that lie in a row (name, location, group; or one
// alone), written with one payload.
Outcome WriteInfo(ProcessorState& state, std::initializer_list<const char*> paths, std::span<const std::uint8_t> payload,
                  ProcessorReply& reply) {
    std::vector<const Setting*> settings;
    std::size_t size = 0;
    for (const char* path : paths) {
        settings.push_back(FindSetting(path));
        size += settings.back()->Size;
    }
    // The payload must be exactly the summed sizes and is written from the first path's offset.
    if (payload.size() != size) return StatusOnly(FrameStatus::BadAddress);
    return StatusOnly(CheckedWrite(state.Settings, SettingSpace::Info, settings, settings.front()->Offset, payload, reply));
}

Outcome ReadLayout(const ProcessorState& state) {
    Outcome done;
    PutWord(done.Data, kLayoutVersion);
    done.Data.push_back(state.Settings.Model->Code);
    PutWord(done.Data, static_cast<std::uint16_t>(kSettingsImageSize));
    return done;
}

Outcome Slot(ProcessorState& state, const Frame& request, ProcessorReply& reply) {
    // One byte naming a slot below kPresetSlots.
    if (request.Payload.size() != 1 || request.Payload[0] >= kPresetSlots) return StatusOnly(FrameStatus::BadAddress);
    std::optional<std::vector<std::uint8_t>>& slot = state.Slots[request.Payload[0]];
    if (static_cast<Command>(request.Command) == Command::StorePreset) {
        // Storing changes no setting; only SlotsChanged is reported.
        slot = state.Settings.Image;
        reply.SlotsChanged = true;
        return {};
    }
    if (!slot) return StatusOnly(FrameStatus::BadAddress);  // nothing stored there
    // The slot holds what this processor stored, so it needs no check.
    std::vector<const Setting*> all;
    // Every image parameter is passed to Commit so that each one the recall alters is reported.
    for (const Setting& s : AllSettings()) {
        if (s.Row->Space == SettingSpace::Image) all.push_back(&s);
    }
    Commit(state.Settings, SettingSpace::Image, *slot, all, reply);
    return {};
}

Outcome Handle(ProcessorState& state, const Frame& request, ProcessorReply& reply) {
    const auto payload = std::span<const std::uint8_t>(request.Payload);
    switch (static_cast<Command>(request.Command)) {
    case Command::ReadInfo:
        // ReadInfo takes no payload and answers with the whole info block.
        if (!payload.empty()) return StatusOnly(FrameStatus::BadAddress);
        return {FrameStatus::Done, {state.Settings.Info.begin(), state.Settings.Info.end()}};
    case Command::ReadLayout: return payload.empty() ? ReadLayout(state) : StatusOnly(FrameStatus::BadAddress);
    case Command::ReadSettings: return ReadSettings(state, payload);
    case Command::WriteSettings: return WriteSettings(state, payload, reply);
    case Command::WriteTexts: return WriteInfo(state, {"name", "location", "group"}, payload, reply);
    case Command::WriteCardSwitch: return WriteInfo(state, {"card.switch"}, payload, reply);
    case Command::WriteCardLevel: return WriteInfo(state, {"card.level"}, payload, reply);
    case Command::WriteFirTaps: return WriteFirTaps(state, payload, reply);
    case Command::StorePreset:
    case Command::RecallPreset: return Slot(state, request, reply);
    // This also catches a probe with a payload, since Respond answers only empty probes directly.
    default: return StatusOnly(FrameStatus::UnknownCommand);
    }
}

std::vector<std::uint8_t> Acknowledge(const ProcessorState& state, const Frame& request, const Outcome& outcome) {
    // The reply comes from this processor's own id, repeats the request's sequence, and sets
    // kReplyFlag in the command.
    Frame ack{state.Id(), request.Sequence, static_cast<std::uint8_t>(request.Command | kReplyFlag), {}};
    ack.Payload.push_back(static_cast<std::uint8_t>(outcome.Status));
    // Data follows the status only on Done, so a refusal is a one-byte payload.
    if (outcome.Status == FrameStatus::Done) ack.Payload.insert(ack.Payload.end(), outcome.Data.begin(), outcome.Data.end());
    return EncodeFrame(ack);
}

}  // namespace

DeviceId ProcessorState::Id() const {
    DeviceId id;
    // The id is the six info-block bytes at kInfoDeviceIdOffset, so it follows whatever the info
    // block holds.
    std::copy_n(Settings.Info.begin() + kInfoDeviceIdOffset, id.size(), id.begin());
    return id;
}

// The all-FF id addresses every processor.
bool IsAddressedTo(const DeviceId& target, const DeviceId& own) { return target == own || target == kAnyDevice; }

std::vector<std::uint8_t> DiscoveryAnswerOf(std::span<const std::uint8_t, kInfoBlockSize> info) {
    // A bare frame: header, info block, check byte, with no device, sequence or command fields.
    std::vector<std::uint8_t> answer(kFrameHeader + kInfoBlockSize + 1);
    answer[0] = 0xFF;
    answer[1] = 0x55;
    // The count is written as one byte; answer[3], the high byte, stays 0 from the vector's
    // initialisation.
    answer[2] = static_cast<std::uint8_t>(kInfoBlockSize + 1);
    std::ranges::copy(info, answer.begin() + kFrameHeader);
    // The check covers the count through the last info byte, as in every frame.
    answer.back() = FrameCheckByte(std::span(answer).subspan(2, answer.size() - 3));
    return answer;
}

ProcessorReply Respond(ProcessorState& state, const CFrame_Reader::Found& received) {
    ProcessorReply reply;
    const Frame& request = received.Frame;
    // Frames carrying kReplyFlag are other processors' acknowledgements; an empty Bytes means
    // nothing is sent.
    if ((request.Command & kReplyFlag) != 0 || !IsAddressedTo(request.Device, state.Id())) return reply;
    // A damaged frame is answered only when its device field, read from the damaged bytes, still
    // addresses this processor.
    if (received.Check == FrameCheck::BadChecksum) {
        reply.Bytes = Acknowledge(state, request, StatusOnly(FrameStatus::BadChecksum));
    } else if (static_cast<Command>(request.Command) == Command::Probe && request.Payload.empty()) {
        reply.Bytes = DiscoveryAnswerOf(state.Settings.Info);
    } else {
        reply.Bytes = Acknowledge(state, request, Handle(state, request, reply));
    }
    return reply;
}
