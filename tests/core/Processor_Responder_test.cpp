// The processor's side: every kind of bad request is refused with its status and
// changes nothing; good ones change exactly what they name.
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;

// kOther differs from kId only in its last byte, so the address check must compare every byte.
const DeviceId kId = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
const DeviceId kOther = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x10};

// Builds a WriteSettings payload: the parameter's offset as a word, then the raw bytes. Those
// bytes may run past that parameter into the ones after it.
Bytes At(const char* path, Bytes data) {
    Bytes payload;
    PutWord(payload, FindSetting(path)->Offset);
    payload.insert(payload.end(), data.begin(), data.end());
    return payload;
}

// Builds a FIR tap payload: the output index (0 is out1), the first tap index as a word, then each
// float big-endian, most significant byte first. For example, -0.25 gives BE 80 00 00.
Bytes Taps(std::uint8_t output, std::uint16_t first, std::vector<float> taps) {
    Bytes payload{output};
    PutWord(payload, first);
    for (float tap : taps) {
        std::uint32_t bits;
        std::memcpy(&bits, &tap, 4);
        for (int shift = 24; shift >= 0; shift -= 8) payload.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    return payload;
}

// Builds a texts payload: 40 space-padded bytes with the name at the start, then a group byte, 41
// bytes in all. A bare 40-byte payload is refused in the table below.
Bytes Texts(const char* name, std::uint8_t group) {
    Bytes payload(40, ' ');
    std::memcpy(payload.data(), name, std::strlen(name));
    payload.push_back(group);
    return payload;
}

// Every request carries sequence 0x0102 so the acknowledgement can be matched to it. Flags are
// OR'd into the command byte, so passing kReplyFlag makes the request look like an
// acknowledgement.
CFrame_Reader::Found Request(Command command, Bytes payload, const DeviceId& to = kId, FrameCheck check = FrameCheck::Whole,
                             std::uint8_t flags = 0) {
    return {check, Frame{to, 0x0102, static_cast<std::uint8_t>(static_cast<std::uint8_t>(command) | flags), std::move(payload)}};
}

struct Case {
    const char* What;
    unsigned Model;
    CFrame_Reader::Found Received;
    int Status;  // -1: no answer at all
};

TEST(ProcessorResponder, RefusesEveryKindOfBadRequestWithItsStatusAndChangesNothing) {
    // Status 1 is a bad check byte, 2 a bad address and 3 out of range; 5 answers an unknown
    // command. Worked numbers: 79 00 is 121 tenths, 12.1 dB. EF 02 is a card level of 751. 0x4B70
    // plus 0x11 bytes ends at 0x4B81. {0,0,0,7} writes a valid gain and then a 7 into in1.phase,
    // and the whole write is refused. A bad check byte is answered only when the device still
    // matches.
    const Case cases[] = {
        {"another processor's request", 3, Request(Command::WriteSettings, At("in1.gain", {0, 0}), kOther), -1},
        {"an acknowledgement", 3, Request(Command::ReadInfo, {}, kId, FrameCheck::Whole, kReplyFlag), -1},
        {"bad check byte", 3, Request(Command::WriteSettings, At("in1.gain", {0, 0}), kId, FrameCheck::BadChecksum), 1},
        {"bad check byte, another processor", 3, Request(Command::ReadInfo, {}, kOther, FrameCheck::BadChecksum), -1},
        {"unknown command", 3, Request(static_cast<Command>(0x33), {}), 5},
        {"read info with a payload", 3, Request(Command::ReadInfo, {0}), 2},
        {"read past the image", 3, Request(Command::ReadSettings, {0x70, 0x4B, 0x11, 0x00}), 2},
        {"read of no bytes", 3, Request(Command::ReadSettings, {0, 0, 0, 0}), 2},
        {"read of more than 240 bytes", 3, Request(Command::ReadSettings, {0, 0, 241, 0}), 2},
        {"read without a length", 3, Request(Command::ReadSettings, {0, 0}), 2},
        {"write from inside a parameter", 3, Request(Command::WriteSettings, {1, 0, 0}), 2},
        {"write half a gain", 3, Request(Command::WriteSettings, At("in1.gain", {0xDD})), 2},
        {"write past the image", 3, Request(Command::WriteSettings, {0x7F, 0x4B, 0, 0}), 2},
        {"write of no bytes", 3, Request(Command::WriteSettings, At("in1.gain", {})), 2},
        {"write of 241 bytes", 3, Request(Command::WriteSettings, At("in1.gain", Bytes(241))), 2},
        {"write to a channel the model lacks", 3, Request(Command::WriteSettings, At("in3.gain", {0, 0})), 2},
        {"run into a channel the model lacks", 3, Request(Command::WriteSettings, At("in2.deq4.bypass", {1, 0, 0})), 2},
        {"gain above +12 dB", 3, Request(Command::WriteSettings, At("in1.gain", {0x79, 0})), 3},
        {"unknown filter type", 3, Request(Command::WriteSettings, At("out1.hpf.type", {16})), 3},
        {"mute of 2", 3, Request(Command::WriteSettings, At("in2.mute", {2})), 3},
        {"a good value beside a bad one", 3, Request(Command::WriteSettings, At("in1.gain", {0, 0, 0, 7})), 3},
        {"taps on a model without FIR", 3, Request(Command::WriteFirTaps, Taps(0, 0, {0.5f})), 2},
        {"taps of output 9", 19, Request(Command::WriteFirTaps, Taps(8, 0, {0.5f})), 2},
        {"taps of an output the model lacks", 19, Request(Command::WriteFirTaps, Taps(4, 0, {0.5f})), 2},
        {"taps past tap 511", 19, Request(Command::WriteFirTaps, Taps(0, 510, {0, 0, 0})), 2},
        {"more than 60 taps", 19, Request(Command::WriteFirTaps, Taps(0, 0, std::vector<float>(61))), 2},
        {"a broken tap", 19, Request(Command::WriteFirTaps, Bytes{0, 0, 0, 0x3F, 0x80}), 2},
        {"a tap that is no number", 19, Request(Command::WriteFirTaps, Taps(0, 3, {NAN})), 3},
        {"an infinite tap in a write", 19, Request(Command::WriteSettings, At("out1.fir.taps", {0x7F, 0x80, 0, 0})), 3},
        {"texts of the wrong length", 3, Request(Command::WriteTexts, Bytes(40, ' ')), 2},
        {"texts with a line feed", 3, Request(Command::WriteTexts, Texts("Hall\nB", 1)), 3},
        {"a card level above 750", 3, Request(Command::WriteCardLevel, {0xEF, 0x02}), 3},
        {"a card switch of 2", 3, Request(Command::WriteCardSwitch, {2}), 3},
        {"recall of an empty slot", 3, Request(Command::RecallPreset, {0}), 2},
        {"store to slot 16", 3, Request(Command::StorePreset, {16}), 2},
        {"recall without a slot", 3, Request(Command::RecallPreset, {}), 2},
    };
    // Ties the numeric statuses in the table to FrameStatus, so renumbering the enum fails here at
    // compile time.
    static_assert(static_cast<int>(FrameStatus::OutOfRange) == 3 && static_cast<int>(FrameStatus::BadAddress) == 2);
    // Each case starts from a fresh processor. Whatever the reply, the case must leave both
    // settings spaces untouched and report no changed parameters.
    for (const Case& c : cases) {
        ProcessorState state = MakeProcessor(c.Model, kId);
        const ProcessorState before = state;
        const ProcessorReply reply = Respond(state, c.Received);
        EXPECT_EQ(state.Settings.Image, before.Settings.Image) << c.What;
        EXPECT_EQ(state.Settings.Info, before.Settings.Info) << c.What;
        EXPECT_TRUE(reply.Changed.empty()) << c.What;
        if (c.Status < 0) {
            EXPECT_TRUE(reply.Bytes.empty()) << c.What;
            continue;
        }
        // A reply echoes the request's device, sequence and command with kReplyFlag set, and
        // carries exactly one status byte.
        Frame ack;
        ASSERT_EQ(DecodeFrame(reply.Bytes, ack), FrameCheck::Whole) << c.What;
        EXPECT_EQ(ack.Device, kId) << c.What;
        EXPECT_EQ(ack.Sequence, 0x0102) << c.What;
        EXPECT_EQ(ack.Command, c.Received.Frame.Command | kReplyFlag) << c.What;
        EXPECT_EQ(ack.Payload, Bytes{static_cast<std::uint8_t>(c.Status)}) << c.What;
    }
}

// Sends one request and returns the acknowledgement's payload, whose first byte is the status (0
// for success). A reply that does not decode as a whole frame fails the test. Passing reply also
// hands back the Changed list.
Bytes Ack(ProcessorState& state, const CFrame_Reader::Found& request, ProcessorReply* reply = nullptr) {
    ProcessorReply got = Respond(state, request);
    Frame ack;
    EXPECT_EQ(DecodeFrame(got.Bytes, ack), FrameCheck::Whole);
    if (reply) *reply = got;
    return ack.Payload;
}

TEST(ProcessorResponder, GoodRequestsChangeWhatTheyNameAndShowInTheDiscoveryAnswer) {
    ProcessorState state = MakeProcessor(19, kId);
    ProcessorReply reply;
    // Sent to kAnyDevice, the four bytes set in1.gain to -35 tenths and the next parameter,
    // in1.phase, to 1. Both therefore appear in Changed, in table order.
    EXPECT_EQ(Ack(state, Request(Command::WriteSettings, At("in1.gain", {0xDD, 0xFF, 1, 0}), kAnyDevice), &reply), Bytes{0});
    ASSERT_EQ(reply.Changed.size(), 2u);
    EXPECT_EQ(reply.Changed[0]->Path, "in1.gain");
    EXPECT_EQ(reply.Changed[1]->Path, "in1.phase");
    EXPECT_EQ(ValueText(*FindSetting("in1.gain"), state.Settings.Image), "-3.5");

    // Output index 3 is out4, and tap 511 is its last tap. The taps before it keep the default
    // impulse 1,0,...,0.
    EXPECT_EQ(Ack(state, Request(Command::WriteFirTaps, Taps(3, 511, {-0.25f}))), Bytes{0});
    EXPECT_EQ(ValueText(*FindSetting("out4.fir.taps"), state.Settings.Image).substr(0, 4), "1,0,");
    EXPECT_TRUE(ValueText(*FindSetting("out4.fir.taps"), state.Settings.Image).ends_with(",0,-0.25"));

    EXPECT_EQ(Ack(state, Request(Command::WriteTexts, Texts("Hall", 3))), Bytes{0});
    // 58 02 is 600, inside the limit that refuses 751.
    EXPECT_EQ(Ack(state, Request(Command::WriteCardLevel, {0x58, 0x02})), Bytes{0});
    // The 73 bytes are four leading bytes, the 68-byte info block and a check byte. The texts and
    // card level written above therefore show up in discovery.
    const ProcessorReply answer = Respond(state, Request(Command::Probe, {}, kAnyDevice));
    ASSERT_EQ(answer.Bytes.size(), 73u);
    EXPECT_EQ(Bytes(answer.Bytes.begin() + 4, answer.Bytes.end() - 1), Bytes(state.Settings.Info.begin(), state.Settings.Info.end()));
    EXPECT_EQ(ValueText(*FindSetting("name"), state.Settings.Info), "Hall");
    EXPECT_EQ(ValueText(*FindSetting("group"), state.Settings.Info), "3");

    const Bytes layout = Ack(state, Request(Command::ReadLayout, {}));
    EXPECT_EQ(layout, (Bytes{0, kLayoutVersion, 0, 19, 0x80, 0x4B}));
    // Reading 2 bytes from offset 0 gives status 0, two zero bytes matching the requested offset,
    // then DD FF, the in1.gain written above.
    const Bytes read = Ack(state, Request(Command::ReadSettings, {0, 0, 2, 0}));
    EXPECT_EQ(read, (Bytes{0, 0, 0, 0xDD, 0xFF}));
}

TEST(ProcessorResponder, PresetSlotsStoreAndRecallTheWholeImage) {
    ProcessorState state = MakeProcessor(3, kId);
    // 9C FF is the signed word -100.
    EXPECT_EQ(Ack(state, Request(Command::WriteSettings, At("out2.mix.in1.gain", {0x9C, 0xFF}))), Bytes{0});
    const std::vector<std::uint8_t> stored = state.Settings.Image;
    // Slot 15 is accepted, while slot 16 is refused in the table above.
    EXPECT_EQ(Ack(state, Request(Command::StorePreset, {15})), Bytes{0});
    EXPECT_EQ(Ack(state, Request(Command::WriteSettings, At("out2.mix.in1.gain", {0, 0}))), Bytes{0});
    ProcessorReply reply;
    // Recall brings back the whole stored image but reports only the parameters whose bytes
    // differ, here the one gain reset in between.
    EXPECT_EQ(Ack(state, Request(Command::RecallPreset, {15}), &reply), Bytes{0});
    EXPECT_EQ(state.Settings.Image, stored);
    ASSERT_EQ(reply.Changed.size(), 1u);
    EXPECT_EQ(reply.Changed[0]->Path, "out2.mix.in1.gain");
}

}  // namespace
