// The client's side: acknowledgements matched to requests, retries, refusals,
// and whole settings read and written through the processor's own code.
#include "ProcessorFixture.h"
#include "Processor_Link.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The two ids differ only in their last byte.
const DeviceId kId = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
const DeviceId kOther = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x10};
// With this timing, a request that gets no usable answer is sent three times in the cases below.
constexpr LinkTiming kQuick{20, 3};

// A reply frame is marked by kReplyFlag in its command. Its sequence must match the request's for
// the client to accept it.
Bytes AckBytes(const DeviceId& from, std::uint16_t sequence, std::uint8_t command, Bytes payload) {
    return EncodeFrame(Frame{from, sequence, command, std::move(payload)});
}

// A processor that answers the first request it sees with a script, and then nothing.
class CScriptPort : public CTestPort {
public:
    using Script = std::function<std::vector<Bytes>(std::uint16_t sequence)>;
    // The base port has no processor, so the scripted replies are the only answers.
    CScriptPort(bool datagram, Script script) : CTestPort(nullptr, datagram), m_script(std::move(script)) {}

    bool Send(std::span<const std::uint8_t> bytes) override {
        Frame request;
        // The sequence a client starts from is random: the script learns it here.
        if (Sent == 0 && DecodeFrame(bytes, request) == FrameCheck::Whole) {
            for (Bytes& reply : m_script(request.Sequence)) Scripted.push_back(std::move(reply));
        }
        return CTestPort::Send(bytes);
    }

private:
    Script m_script;
};

// What the client makes of replies a scripted processor gives to its first ReadInfo.
struct ClientCase {
    const char* What;
    CScriptPort::Script Replies;
    LinkResult Result;
    int Sends;
    bool StreamOnly = false;  // a datagram is one frame or nothing
};

TEST(LinkClient, TakesOnlyTheAcknowledgementOfItsRequestAndTriesThreeTimes) {
    constexpr std::uint8_t kAck = 0x01 | kReplyFlag;
    // The first payload byte is read as a status. Here 0 gives Done, 1 and 4 bring one more send,
    // 3 is a refusal, and an empty payload counts as no answer.
    const Bytes info(69, 0);
    const ClientCase cases[] = {
        {"the acknowledgement", [&](std::uint16_t s) { return std::vector<Bytes>{AckBytes(kId, s, kAck, info)}; }, LinkResult::Done, 1},
        {"another sequence, then silence", [&](std::uint16_t s) { return std::vector<Bytes>{AckBytes(kId, static_cast<std::uint16_t>(s + 1), kAck, info)}; },
         LinkResult::Lost, 3},
        {"another processor's", [&](std::uint16_t s) { return std::vector<Bytes>{AckBytes(kOther, s, kAck, info)}; }, LinkResult::Lost, 3},
        {"another command's", [&](std::uint16_t s) { return std::vector<Bytes>{AckBytes(kId, s, 0x03 | kReplyFlag, info)}; },
         LinkResult::Lost, 3},
        {"a request, not an acknowledgement", [&](std::uint16_t s) { return std::vector<Bytes>{AckBytes(kId, s, 0x01, info)}; },
         LinkResult::Lost, 3},
        {"a damaged acknowledgement",
         [&](std::uint16_t s) {
             Bytes ack = AckBytes(kId, s, kAck, info);
             ack.back() ^= 1;
             return std::vector<Bytes>{ack};
         },
         LinkResult::Lost, 3},
        {"an acknowledgement without status", [&](std::uint16_t s) { return std::vector<Bytes>{AckBytes(kId, s, kAck, {})}; },
         LinkResult::Lost, 3},
        {"bad checksum, then the acknowledgement",
         [&](std::uint16_t s) { return std::vector<Bytes>{AckBytes(kId, s, kAck, {1}), AckBytes(kId, s, kAck, info)}; }, LinkResult::Done, 2},
        {"busy, then the acknowledgement",
         [&](std::uint16_t s) { return std::vector<Bytes>{AckBytes(kId, s, kAck, {4}), AckBytes(kId, s, kAck, info)}; }, LinkResult::Done, 2},
        {"refused", [&](std::uint16_t s) { return std::vector<Bytes>{AckBytes(kId, s, kAck, {3})}; }, LinkResult::Refused, 1},
        {"noise and the acknowledgement in one unit",
         [&](std::uint16_t s) {
             Bytes unit = {0x00, 0xFF};
             const Bytes ack = AckBytes(kId, s, kAck, info);
             unit.insert(unit.end(), ack.begin(), ack.end());
             return std::vector<Bytes>{unit};
         },
         LinkResult::Done, 1, true},
    };
    // Every case runs over datagrams and over a stream. Noise followed by a frame in one datagram
    // is not a single frame, so that case runs on the stream only.
    for (bool datagram : {true, false}) {
        for (const ClientCase& c : cases) {
            if (datagram && c.StreamOnly) continue;
            auto port = std::make_unique<CScriptPort>(datagram, c.Replies);
            CScriptPort* script = port.get();
            CLink_Client client(std::move(port), kId, kQuick);
            const LinkReply reply = client.Request(Command::ReadInfo);
            EXPECT_EQ(reply.Result, c.Result) << c.What << (datagram ? " (datagrams)" : " (stream)");
            EXPECT_EQ(script->Sent, c.Sends) << c.What;
            // Only a Lost result marks the client lost; a refusal does not.
            EXPECT_EQ(client.IsLost(), c.Result == LinkResult::Lost) << c.What;
        }
    }
}

TEST(ProcessorLink, ReadsAndWritesWholeSettingsThroughALossyLink) {
    ProcessorState processor = MakeProcessor(19, kId);
    auto port = std::make_unique<CTestPort>(&processor);
    // Every third frame is lost on its way: each request still lands on a later try.
    port->Drop = [](int n) { return n % 3 == 1; };
    // The link starts with kAnyDevice, and Identify takes its target from the processor that
    // answers.
    CProcessor_Link link(std::move(port), kAnyDevice, kQuick);
    std::string error;
    ASSERT_TRUE(link.Identify(error)) << error;
    EXPECT_EQ(link.Client().Target(), kId);

    ProcessorSettings wanted = DefaultSettings(*FindMachineModel(19));
    for (const auto& [path, text] : {std::pair{"name", "Hall"}, {"card.level", "-3"}, {"in1.gain", "-3.5"},
                                     {"in2.deq4.bypass", "0"}, {"out1.mix.in2.on", "1"}, {"out4.fir.taps", "0.5,0.25"},
                                     {"out4.fir.type", "lowpass"}}) {
        const Setting& s = *FindSetting(path);
        ASSERT_TRUE(ValueFromText(s, text, wanted.Space(s.Row->Space), error)) << error;
    }
    // The processor's own id is written into wanted.Info so that Info compares equal after the
    // write.
    std::ranges::copy(kId, wanted.Info.begin() + kInfoDeviceIdOffset);
    const ProcessorSettings before = processor.Settings;
    // The link is given the processor's present settings as the base for the write.
    ASSERT_TRUE(link.WriteChanges(&before, wanted, error)) << error;
    EXPECT_EQ(processor.Settings.Image, wanted.Image);
    EXPECT_EQ(processor.Settings.Info, wanted.Info);

    ProcessorSettings read;
    ASSERT_TRUE(link.ReadSettings(read, error)) << error;
    EXPECT_EQ(read.Model->Code, 19);
    EXPECT_EQ(read.Image, wanted.Image);
    EXPECT_EQ(read.Info, wanted.Info);
}

TEST(ProcessorLink, SaysWhoAnswersWhenSeveralOrNone) {
    ProcessorState a = MakeProcessor(3, kId);
    ProcessorState b = MakeProcessor(3, kOther);
    // Each request reaches both processors. A receive returns the first processor's bytes, or the
    // second's when the first has none.
    struct Both : CTestPort {
        Both(ProcessorState* a, ProcessorState* b) : CTestPort(a), Second(b) {}
        CTestPort Second;
        bool Send(std::span<const std::uint8_t> bytes) override {
            Second.Send(bytes);
            return CTestPort::Send(bytes);
        }
        std::vector<std::uint8_t> Receive(int t) override {
            auto bytes = CTestPort::Receive(t);
            return bytes.empty() ? Second.Receive(t) : bytes;
        }
    };
    CProcessor_Link several(std::make_unique<Both>(&a, &b), kAnyDevice, kQuick);
    std::string error;
    // With two answers to an any-device Identify, the call fails and the error names both ids.
    EXPECT_FALSE(several.Identify(error));
    EXPECT_NE(error.find("0A0B0C0D0E0F"), std::string::npos) << error;
    EXPECT_NE(error.find("0A0B0C0D0E10"), std::string::npos) << error;

    // Naming kOther makes only processor b's replies count.
    CProcessor_Link named(std::make_unique<Both>(&a, &b), kOther, kQuick);
    ProcessorSettings read;
    ASSERT_TRUE(named.ReadSettings(read, error)) << error;
    EXPECT_EQ(DeviceIdText(std::span<const std::uint8_t, 6>(read.Info.data() + kInfoDeviceIdOffset, 6)), "0A0B0C0D0E10");

    // With no processor, Identify and ReadSettings each fail with their own message.
    CProcessor_Link none(std::make_unique<CTestPort>(nullptr), kAnyDevice, kQuick);
    EXPECT_FALSE(none.Identify(error));
    EXPECT_EQ(error, "no processor answers");
    EXPECT_FALSE(none.ReadSettings(read, error));
    EXPECT_EQ(error, "no answer from the processor");
}

}  // namespace
