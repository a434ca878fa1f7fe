// One processor procsim plays: its description from the command line and the
// whole settings of its model, answering the discovery probe and the settings
// protocol with the editor core's own code. It can keep its settings in a state
// folder, lose a share of what it receives, and report each change.
#pragma once

#include "Processor_Responder.h"
#include "Sim_Processor.h"

#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

struct SimOptions {
    std::string StateDir;  // empty: nothing is kept
    int LossPercent = 0;   // share of received frames dropped
    bool Verbose = false;  // print each change on standard output
};

class CSim_Device {
public:
    // The processor at its defaults, or as its state file left it. Null, with the
    // reason, for an unknown model or a state file that cannot be used.
    static std::unique_ptr<CSim_Device> Create(const SimProcessor& description, const SimOptions& options,
                                               std::string& error);

    // What it sends back for one datagram, which counts only as one whole frame.
    std::vector<std::uint8_t> OnDatagram(std::span<const std::uint8_t> datagram);
    // What it sends back for bytes from a stream (serial line, USB bridge); a
    // partial frame is kept for the next bytes.
    std::vector<std::uint8_t> OnStream(std::span<const std::uint8_t> bytes);
    // Forgets a partial frame, after the line has fallen silent.
    void ResetStream() { m_reader.Reset(); }

    const ProcessorState& State() const { return m_state; }

private:
    CSim_Device(ProcessorState state, const SimOptions& options);
    std::vector<std::uint8_t> OnFrame(const CFrame_Reader::Found& found);
    bool Lose();
    void Report(const ProcessorReply& reply);
    void Save(const ProcessorReply& reply);
    std::string StatePath(const std::string& suffix) const;

    ProcessorState m_state;
    SimOptions m_options;
    std::string m_strId;
    CFrame_Reader m_reader;
    std::mt19937 m_random;
};

// The processors of the command line, each with its settings; null, with the
// reason, when one cannot be made.
std::vector<std::unique_ptr<CSim_Device>> MakeSimDevices(const std::vector<SimProcessor>& descriptions,
                                                         const SimOptions& options, std::string& error);
