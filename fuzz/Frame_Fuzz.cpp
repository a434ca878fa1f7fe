// Fuzz target for frame parsing on both sides of the processor protocol.
//
// The input is read three ways: as one datagram, as a byte stream cut into
// pieces (the first byte gives their size) reaching a processor, and as the
// acknowledgements a client receives while it reads a processor's settings.
// Checked: a frame that parses encodes to the same bytes; a request the
// processor refuses changes nothing, and its settings always hold valid values;
// whatever the client accepts holds valid values.
#include "Processor_Link.h"
#include "Processor_Responder.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

namespace {

using Bytes = std::vector<std::uint8_t>;

const DeviceId kId = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

ProcessorState FirProcessor() {
    ProcessorState state{DefaultSettings(*FindMachineModel(18)), {}};
    std::ranges::copy(kId, state.Settings.Info.begin() + kInfoDeviceIdOffset);
    return state;
}

bool AllValid(const ProcessorSettings& settings) {
    for (const Setting& s : AllSettings()) {
        if (HasSetting(s, *settings.Model) && !IsValidValue(s, settings.Space(s.Row->Space))) return false;
    }
    return true;
}

void DatagramSide(std::span<const std::uint8_t> data) {
    Frame frame;
    const FrameCheck check = DecodeFrame(data, frame);
    if (check == FrameCheck::Malformed) return;
    const Bytes again = EncodeFrame(frame);
    Require(again.size() == data.size() && std::equal(again.begin(), again.end() - 1, data.begin()),
            "a decoded frame encodes to its own bytes");
    Require((again.back() == data.back()) == (check == FrameCheck::Whole), "the check byte decides");
}

void ProcessorSide(std::span<const std::uint8_t> data) {
    static const ProcessorState fresh = FirProcessor();
    ProcessorState state = fresh;
    const std::size_t piece = data.empty() ? 1 : data[0] % 32 + 1;
    CFrame_Reader reader;
    for (std::size_t at = 0; at < data.size(); at += piece) {
        for (const CFrame_Reader::Found& found : reader.Feed(data.subspan(at, std::min(piece, data.size() - at)))) {
            if (found.Check == FrameCheck::Whole) {
                Frame again;
                Require(DecodeFrame(EncodeFrame(found.Frame), again) == FrameCheck::Whole && again == found.Frame,
                        "a frame from the stream encodes to a whole frame");
            }
            const ProcessorSettings before = state.Settings;
            const ProcessorReply reply = Respond(state, found);
            Frame ack;
            const bool isAck = DecodeFrame(reply.Bytes, ack) == FrameCheck::Whole;
            Require(reply.Bytes.empty() || reply.Bytes.size() == 73 || isAck, "replies are frames");
            const bool done = isAck && !ack.Payload.empty() && ack.Payload[0] == 0;
            if (!done) {
                Require(state.Settings.Image == before.Image && state.Settings.Info == before.Info,
                        "a refused request changes nothing");
            }
            if (!reply.Changed.empty()) Require(AllValid(state.Settings), "the settings hold valid values");
        }
    }
}

// Answers each request with the next piece of the input (two bytes give its
// length, 0 to 511, then its bytes); a piece that is a frame
// gets the request's sequence, so the client reads its payload.
class CFuzzPort : public CLink_Port {
public:
    explicit CFuzzPort(std::span<const std::uint8_t> data) : m_data(data) {}

    bool Send(std::span<const std::uint8_t> bytes) override {
        Frame request;
        DecodeFrame(bytes, request);
        if (m_data.size() < 2) return true;
        const std::size_t length = std::min<std::size_t>(m_data[0] + (m_data[1] & 1) * 256, m_data.size() - 2);
        Bytes piece(m_data.begin() + 2, m_data.begin() + 2 + static_cast<std::ptrdiff_t>(length));
        m_data = m_data.subspan(2 + length);
        Frame reply;
        if (DecodeFrame(piece, reply) != FrameCheck::Malformed) {
            reply.Sequence = request.Sequence;
            piece = EncodeFrame(reply);
        }
        m_pending.push_back(std::move(piece));
        return true;
    }
    std::vector<std::uint8_t> Receive(int) override {
        if (m_pending.empty()) return {};
        Bytes bytes = std::move(m_pending.front());
        m_pending.pop_front();
        return bytes;
    }
    bool IsDatagram() const override { return false; }

private:
    std::span<const std::uint8_t> m_data;
    std::deque<Bytes> m_pending;
};

void ClientSide(std::span<const std::uint8_t> data) {
    CProcessor_Link link(std::make_unique<CFuzzPort>(data), kAnyDevice, LinkTiming{0, 1});
    ProcessorSettings settings;
    std::string error;
    if (link.ReadSettings(settings, error)) Require(AllValid(settings), "what the client reads holds valid values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    DatagramSide(input);
    ProcessorSide(input);
    ClientSide(input);
    return 0;
}
