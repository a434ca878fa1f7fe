// Frames: the probe's framing for every request and acknowledgement.
#include "Processor_Frame.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kProbe = {0xFF, 0x55, 0x0A, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x82};
// Payload 00 00 is the word offset of in1.gain, and DD FF is the little-endian word 0xFFDD, which
// is -35 as a signed value. The responder test shows that value as -3.5.
const Frame kWrite{{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}, 0x1234, 0x04, {0x00, 0x00, 0xDD, 0xFF}};

TEST(ProcessorFrame, TheProbeIsAFrameAndFramesEncodeAsDocumented) {
    Frame probe;
    ASSERT_EQ(DecodeFrame(kProbe, probe), FrameCheck::Whole);
    EXPECT_EQ(probe, (Frame{kAnyDevice, kProbeSequence, 0x80, {}}));
    EXPECT_EQ(EncodeFrame(probe), kProbe);
    // The document's example: in1.gain = -3.5 dB to 0A0B0C0D0E0F, sequence 0x1234.
    const Bytes write = {0xFF, 0x55, 0x0E, 0x00, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
                         0x34, 0x12, 0x04, 0x00, 0x00, 0xDD, 0xFF, 0x7F};
    // The count bytes 0E 00 give 14, the number of bytes after them: six of device, two of
    // sequence (34 12, low byte first), one command byte, four of payload and the check byte.
    EXPECT_EQ(EncodeFrame(kWrite), write);
    // One byte over kMaxPayload makes the encoder return an empty vector instead of a frame.
    // Exactly kMaxPayload fills kMaxFrameSize.
    EXPECT_TRUE(EncodeFrame(Frame{kAnyDevice, 1, 3, Bytes(kMaxPayload + 1)}).empty());
    EXPECT_EQ(EncodeFrame(Frame{kAnyDevice, 1, 3, Bytes(kMaxPayload)}).size(), kMaxFrameSize);
}

TEST(ProcessorFrame, AUnitIsOneWholeFrameOrRefused) {
    const Bytes good = EncodeFrame(kWrite);
    Bytes badCheck = good;
    badCheck.back() ^= 1;
    Bytes longer = good;
    longer.push_back(0);
    Bytes shortCount = good;
    shortCount[2] = 9;
    Bytes hugeCount = good;
    hugeCount[3] = 1;
    // Damaged copies of one good frame. Flipping the last bit breaks only the check byte. An extra
    // or a missing byte, a count of 9 where 14 belongs, a count raised to 0x10E (270), a bare
    // start pair, no bytes, or a unit missing its first byte are all Malformed.
    const struct {
        Bytes Unit;
        FrameCheck Expected;
    } cases[] = {
        {good, FrameCheck::Whole},          {badCheck, FrameCheck::BadChecksum},
        {longer, FrameCheck::Malformed},    {Bytes(good.begin(), good.end() - 1), FrameCheck::Malformed},
        {shortCount, FrameCheck::Malformed}, {hugeCount, FrameCheck::Malformed},
        {Bytes{0xFF, 0x55}, FrameCheck::Malformed}, {Bytes{}, FrameCheck::Malformed},
        {Bytes(good.begin() + 1, good.end()), FrameCheck::Malformed},
    };
    for (const auto& c : cases) {
        Frame frame;
        EXPECT_EQ(DecodeFrame(c.Unit, frame), c.Expected) << testing::PrintToString(c.Unit);
    }
    // Unlike Malformed, BadChecksum still fills in the frame. The responder test relies on this to
    // answer status 1 under the request's own sequence.
    Frame frame;
    ASSERT_EQ(DecodeFrame(badCheck, frame), FrameCheck::BadChecksum);
    EXPECT_EQ(frame.Sequence, 0x1234) << "a bad check byte still names the request";
}

TEST(ProcessorFrame, TheReaderFindsFramesInAStreamWithNoiseAndDamage) {
    const Bytes a = EncodeFrame(kWrite);
    const Bytes b = EncodeFrame(Frame{kAnyDevice, 7, 0x01, {}});
    Bytes damaged = a;
    // Index 14 is the second payload byte. Flipping one bit there leaves the frame parseable with
    // a wrong check byte, so the reader reports it rather than skipping it.
    damaged[14] ^= 0x40;
    // The stray 0xFF, and the FF 55 start whose count bytes FF FF are out of range, must be
    // skipped before the first real frame is found.
    Bytes stream = {0x00, 0xFF, 0x13, 0xFF, 0x55, 0xFF, 0xFF};  // noise, and a count out of range
    for (const Bytes* part : {&a, static_cast<const Bytes*>(&damaged), &b, &kProbe}) stream.insert(stream.end(), part->begin(), part->end());
    // The stream is fed one byte at a time, five at a time and all at once. The reader must carry
    // partial frames across Feed calls and find the same four frames each way.
    for (std::size_t piece : {std::size_t{1}, std::size_t{5}, stream.size()}) {
        CFrame_Reader reader;
        std::vector<CFrame_Reader::Found> found;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            const auto more = reader.Feed(std::span(stream).subspan(at, std::min(piece, stream.size() - at)));
            found.insert(found.end(), more.begin(), more.end());
        }
        ASSERT_EQ(found.size(), 4u) << "pieces of " << piece;
        EXPECT_EQ(found[0].Check, FrameCheck::Whole);
        EXPECT_EQ(found[0].Frame, kWrite);
        EXPECT_EQ(found[1].Check, FrameCheck::BadChecksum);
        EXPECT_EQ(found[2].Frame.Sequence, 7);
        EXPECT_EQ(found[3].Frame.Command, 0x80);
    }
}

}  // namespace
