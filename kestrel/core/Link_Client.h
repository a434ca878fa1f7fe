// The client's side of the processor protocol: the one place that numbers
// requests, matches acknowledgements to them, waits and tries again. A request
// has 200 ms for its acknowledgement and three tries; then the link counts as
// lost. Calls block: the editor runs them on a worker thread of its own,
// vantorctl directly.
#pragma once

#include "Processor_Frame.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// One way of carrying frames to a processor and back.
class CLink_Port {
public:
    virtual ~CLink_Port() = default;

    // Drops what arrived before and sends the bytes; false when they could not be sent.
    virtual bool Send(std::span<const std::uint8_t> bytes) = 0;
    // Waits at most timeoutMs for bytes: one whole datagram, or what a byte
    // stream has delivered so far. Empty when nothing came.
    virtual std::vector<std::uint8_t> Receive(int timeoutMs) = 0;
    // Whether Receive gives whole datagrams rather than pieces of a stream.
    virtual bool IsDatagram() const = 0;
};

struct LinkTiming {
    int TimeoutMs = 200;
    int Tries = 3;
};

enum class LinkResult {
    Done,     // acknowledged with Done
    Refused,  // acknowledged with another status
    Lost,     // no acknowledgement in any try
};

struct LinkReply {
    LinkResult Result = LinkResult::Lost;
    FrameStatus Status = FrameStatus::Done;
    std::vector<std::uint8_t> Data;  // the acknowledgement's payload after its status
    DeviceId From{};

    bool Ok() const { return Result == LinkResult::Done; }
};

// One line that says why a request did not succeed.
std::string DescribeReply(const LinkReply& reply);
const char* StatusText(FrameStatus status);

class CLink_Client {
public:
    // Requests go to `target` (kAnyDevice: whichever processor the port reaches).
    CLink_Client(std::unique_ptr<CLink_Port> port, const DeviceId& target, const LinkTiming& timing = {});

    LinkReply Request(Command command, std::span<const std::uint8_t> payload = {});

    // Asks who is there: the DeviceIds of the processors that acknowledge a read
    // of their info block within one time-out, over up to three tries.
    std::vector<DeviceId> WhoAnswers();

    const DeviceId& Target() const { return m_target; }
    void SetTarget(const DeviceId& target) { m_target = target; }
    // Whether the last request went unanswered.
    bool IsLost() const { return m_bLost; }

private:
    enum class TryEnd { Answered, Again, TimedOut };
    TryEnd AwaitAck(std::uint8_t command, LinkReply& reply);
    std::vector<Frame> ReceiveFrames(int timeoutMs);
    bool Matches(const Frame& frame, std::uint8_t command) const;
    std::uint16_t NextSequence();

    std::unique_ptr<CLink_Port> m_port;
    DeviceId m_target;
    LinkTiming m_timing;
    CFrame_Reader m_reader;
    std::uint16_t m_nSequence;
    bool m_bLost = false;
};
