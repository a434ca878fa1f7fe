// The processors procsim plays: their description, how one is given on the
// command line, and how one answers what reaches it. Shared by every mode of
// the simulator (network, serial, USB) and by tests that put a
// processor behind a simulated USB bridge.
#pragma once

#include "CH9326Sim.h"
#include "FoundDevice.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SimProcessor {
    std::array<std::uint8_t, 6> DeviceId{};
    std::uint8_t MachineType = 0;
    std::array<std::uint8_t, 4> IpAddress{};
    std::string Name;     // UTF-8; cut to the 20-byte field
    std::string Location; // UTF-8; cut to the 20-byte field
    std::uint8_t Group = 0;
};

DeviceInfoBlock MakeInfoBlock(const SimProcessor& processor);

// The processor's answer to one received unit (datagram, burst): an answer for
// exactly the 14 probe bytes, nothing for anything else.
std::optional<DiscoveryAnswer> AnswerProbe(const SimProcessor& processor, const std::uint8_t* pData,
                                           std::size_t nLength);

// Parses "id=0A0B0C0D0E0F,model=3,ip=10.0.0.5,name=Hall,location=Stage,group=2".
// id (12 hex digits) is required; the other keys default to 0, 0.0.0.0 and
// empty texts. Values cannot hold commas. On failure `strError` says why.
std::optional<SimProcessor> ParseSimProcessor(std::string_view text, std::string& strError);

// A bridge with the expected ids and this processor on its serial side; the
// processor must outlive the bridge's handles.
CH9326SimBridge MakeSimBridge(const SimProcessor& processor);
CH9326SimBridge MakeSimBridge(const SimProcessor&& processor) = delete;
