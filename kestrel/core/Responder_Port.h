// A processor inside the program: a port whose far side is the processor's own
// code (Processor_Responder) over a state the owner keeps. Demonstration devices
// link to one, so they go through the same link code as real processors.
#pragma once

#include "Link_Client.h"
#include "Processor_Responder.h"

#include <deque>

class CResponder_Port : public CLink_Port {
public:
    // The state must outlive the port; only the port's user touches it meanwhile.
    explicit CResponder_Port(ProcessorState& state) : m_state(state) {}

    bool Send(std::span<const std::uint8_t> bytes) override;
    std::vector<std::uint8_t> Receive(int timeoutMs) override;
    bool IsDatagram() const override { return true; }

private:
    ProcessorState& m_state;
    std::deque<std::vector<std::uint8_t>> m_replies;
};
