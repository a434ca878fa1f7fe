/*
 * Implements the blocking request-and-acknowledge loop over a CLink_Port. Request numbers a frame
 * with NextSequence and encodes it once. On each try it resets the stream reader, sends the bytes
 * and leaves the waiting to AwaitAck. AwaitAck takes decoded frames from ReceiveFrames and keeps
 * only the reply for this command, device and sequence. m_bLost records whether the last Request
 * or WhoAnswers got no answer.
 */
#include "Link_Client.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 once the deadline has passed, so a wait never gets a negative time-out; a deadline
// 150 ms ago gives 0.
int MsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

}  // namespace

const char* StatusText(FrameStatus status) {
    switch (status) {
    case FrameStatus::Done: return "done";
    case FrameStatus::BadChecksum: return "bad checksum";
    case FrameStatus::BadAddress: return "bad address or length";
    case FrameStatus::OutOfRange: return "value out of range";
    case FrameStatus::Busy: return "busy";
    case FrameStatus::UnknownCommand: return "unknown command";
    }
    // A status byte cast from a reply can hold a value outside the enum, and such a value lands
    // here.
    return "unknown status";
}

std::string DescribeReply(const LinkReply& reply) {
    switch (reply.Result) {
    case LinkResult::Done: return "done";
    case LinkResult::Refused: return std::string("the processor refused: ") + StatusText(reply.Status);
    case LinkResult::Lost: return "no answer from the processor";
    }
    return {};
}

CLink_Client::CLink_Client(std::unique_ptr<CLink_Port> port, const DeviceId& target, const LinkTiming& timing)
    : m_port(std::move(port)), m_target(target), m_timing(timing) {
    // A late acknowledgement meant for an earlier client of the same line must not
    // match this one's first request.
    std::random_device random;
    m_nSequence = static_cast<std::uint16_t>(random());
}

std::uint16_t CLink_Client::NextSequence() {
    // The increment that reaches kProbeSequence wraps to 0 instead, so requests never carry that
    // number.
    if (++m_nSequence == kProbeSequence) m_nSequence = 0;
    return m_nSequence;
}

// Every try sends the same frame with the same sequence number: requests are
// idempotent, and the acknowledgement of an earlier try counts for a later one.
LinkReply CLink_Client::Request(Command command, std::span<const std::uint8_t> payload) {
    const Frame request{m_target, NextSequence(), static_cast<std::uint8_t>(command), {payload.begin(), payload.end()}};
    const std::vector<std::uint8_t> bytes = EncodeFrame(request);
    LinkReply reply;
    // With no encoded bytes no try runs, and a failed send still uses up a try; either way the
    // request ends lost.
    for (int attempt = 0; attempt < m_timing.Tries && !bytes.empty(); ++attempt) {
        // Drops any piece of a frame the reader held from the last try, so it cannot join this
        // try's reply.
        m_reader.Reset();
        if (!m_port->Send(bytes)) continue;
        if (AwaitAck(request.Command, reply) == TryEnd::Answered) {
            m_bLost = false;
            return reply;
        }
    }
    m_bLost = true;
    return LinkReply{};
}

CLink_Client::TryEnd CLink_Client::AwaitAck(std::uint8_t command, LinkReply& reply) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_timing.TimeoutMs);
    // Still the number Request just took, since nothing advances it in between.
    const std::uint16_t sequence = m_nSequence;
    // Whatever the time-out, a try looks at least once for what has arrived.
    do {
        for (const Frame& frame : ReceiveFrames(MsLeft(deadline))) {
            // Frames for another command, device or sequence, or with no status byte, are passed
            // over and reading goes on until the deadline.
            if (!Matches(frame, command) || frame.Sequence != sequence || frame.Payload.empty()) continue;
            const auto status = static_cast<FrameStatus>(frame.Payload[0]);
            // The processor saw a damaged frame, so the try ends at once and the frame is sent
            // again.
            if (status == FrameStatus::BadChecksum) return TryEnd::Again;
            if (status == FrameStatus::Busy) {
                // Busy waits out the rest of this try's time-out before the next try.
                std::this_thread::sleep_for(std::chrono::milliseconds(MsLeft(deadline)));
                return TryEnd::Again;
            }
            // Every status other than Done counts as Refused. Data is the payload after the status
            // byte, and From tells which device answered when the target is kAnyDevice.
            reply = {status == FrameStatus::Done ? LinkResult::Done : LinkResult::Refused, status,
                     {frame.Payload.begin() + 1, frame.Payload.end()}, frame.Device};
            return TryEnd::Answered;
        }
    } while (MsLeft(deadline) > 0);
    return TryEnd::TimedOut;
}

std::vector<Frame> CLink_Client::ReceiveFrames(int timeoutMs) {
    const std::vector<std::uint8_t> bytes = m_port->Receive(timeoutMs);
    std::vector<Frame> frames;
    // A datagram is decoded on its own, and anything but a whole frame is dropped.
    if (m_port->IsDatagram()) {
        Frame frame;
        if (DecodeFrame(bytes, frame) == FrameCheck::Whole) frames.push_back(std::move(frame));
        return frames;
    }
    // Stream bytes may hold several frames or part of one; only whole frames are kept.
    for (CFrame_Reader::Found& found : m_reader.Feed(bytes)) {
        if (found.Check == FrameCheck::Whole) frames.push_back(std::move(found.Frame));
    }
    return frames;
}

bool CLink_Client::Matches(const Frame& frame, std::uint8_t command) const {
    // A reply carries the request's command with kReplyFlag set; with kAnyDevice as the target,
    // every device's reply matches.
    return frame.Command == (command | kReplyFlag) && (m_target == kAnyDevice || frame.Device == m_target);
}

std::vector<DeviceId> CLink_Client::WhoAnswers() {
    const Frame request{kAnyDevice, NextSequence(), static_cast<std::uint8_t>(Command::ReadInfo), {}};
    const std::vector<std::uint8_t> bytes = EncodeFrame(request);
    std::vector<DeviceId> ids;
    // Unlike Request, a try listens for its whole time-out so that every processor can answer, and
    // tries stop after the first one that collects any id.
    for (int attempt = 0; attempt < m_timing.Tries && ids.empty(); ++attempt) {
        m_reader.Reset();
        if (!m_port->Send(bytes)) continue;
        const auto deadline = Clock::now() + std::chrono::milliseconds(m_timing.TimeoutMs);
        while (MsLeft(deadline) > 0) {
            for (const Frame& frame : ReceiveFrames(MsLeft(deadline))) {
                if (frame.Command == (request.Command | kReplyFlag) && frame.Sequence == request.Sequence &&
                    std::ranges::find(ids, frame.Device) == ids.end()) {
                    ids.push_back(frame.Device);
                }
            }
        }
    }
    m_bLost = ids.empty();
    return ids;
}
