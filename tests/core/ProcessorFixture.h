// A processor played in the test's own process: a link port whose sends reach a
// ProcessorState through the processor's own code, and whose replies can be
// dropped or scripted.
#pragma once

#include "Link_Client.h"
#include "Processor_Responder.h"

#include <deque>
#include <functional>
#include <memory>

inline ProcessorState MakeProcessor(unsigned model, const DeviceId& id) {
    ProcessorState state{DefaultSettings(*FindMachineModel(model)), {}};
    std::ranges::copy(id, state.Settings.Info.begin() + kInfoDeviceIdOffset);
    return state;
}

class CTestPort : public CLink_Port {
public:
    // The processor answers unless `drop` says to lose the frame (numbered from 0).
    explicit CTestPort(ProcessorState* processor, bool datagram = true) : m_pProcessor(processor), m_bDatagram(datagram) {}

    std::function<bool(int)> Drop = [](int) { return false; };
    std::deque<std::vector<std::uint8_t>> Scripted;  // replies given before the processor's
    int Sent = 0;

    bool Send(std::span<const std::uint8_t> bytes) override {
        const int n = Sent++;
        if (Drop(n) || !m_pProcessor) return true;
        CFrame_Reader reader;
        for (const auto& found : reader.Feed(bytes)) {
            const ProcessorReply reply = Respond(*m_pProcessor, found);
            if (!reply.Bytes.empty()) m_replies.push_back(reply.Bytes);
        }
        return true;
    }
    std::vector<std::uint8_t> Receive(int) override {
        std::deque<std::vector<std::uint8_t>>& from = Scripted.empty() ? m_replies : Scripted;
        if (from.empty()) return {};
        std::vector<std::uint8_t> bytes = std::move(from.front());
        from.pop_front();
        return bytes;
    }
    bool IsDatagram() const override { return m_bDatagram; }

private:
    ProcessorState* m_pProcessor;
    bool m_bDatagram;
    std::deque<std::vector<std::uint8_t>> m_replies;
};
