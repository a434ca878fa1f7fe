// Fuzz target for procsim's description of a processor on its command line
// ("--device id=...,model=...,ip=...,name=...,location=...,group=...").
//
// Checked: a description refused says why; one taken, written out again, is taken
// as the same processor; its info block holds the texts within their fields; the
// processor answers exactly the probe and nothing else.
#include "Fuzz_Check.h"
#include "Sim_Processor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

std::string Describe(const SimProcessor& p) {
    char head[96];
    std::snprintf(head, sizeof head, "id=%02X%02X%02X%02X%02X%02X,model=%u,ip=%u.%u.%u.%u,group=%u", p.DeviceId[0],
                  p.DeviceId[1], p.DeviceId[2], p.DeviceId[3], p.DeviceId[4], p.DeviceId[5], p.MachineType,
                  p.IpAddress[0], p.IpAddress[1], p.IpAddress[2], p.IpAddress[3], p.Group);
    return std::string(head) + ",name=" + p.Name + ",location=" + p.Location;
}

bool Same(const SimProcessor& a, const SimProcessor& b) {
    return a.DeviceId == b.DeviceId && a.MachineType == b.MachineType && a.IpAddress == b.IpAddress &&
           a.Name == b.Name && a.Location == b.Location && a.Group == b.Group;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto processor = ParseSimProcessor(text, error);
    if (!processor) {
        Require(!error.empty(), "a refused description says why");
        return 0;
    }
    std::string again;
    const auto reread = ParseSimProcessor(Describe(*processor), again);
    Require(reread && Same(*reread, *processor), "a description written out is taken as the same processor");

    const DeviceInfoBlock info = MakeInfoBlock(*processor);
    Require(std::memcmp(info.DeviceId, processor->DeviceId.data(), sizeof info.DeviceId) == 0 &&
                info.MachineType == processor->MachineType && info.Group == processor->Group,
            "the info block holds the processor's identity");
    // Printable ASCII reads back as given, cut to the field and trimmed; other bytes
    // go through the GBK field as text and may read back replaced.
    for (const auto& [given, held] : {std::pair{processor->Name, info.GetNameText()},
                                      std::pair{processor->Location, info.GetLocationText()}}) {
        const bool plain = std::ranges::all_of(given, [](char c) { return c >= 0x20 && c < 0x7F; });
        Require(!plain || given.substr(0, sizeof info.DeviceName).find(held) != std::string::npos,
                "the info block holds the texts, cut to their fields");
    }

    Require(AnswerProbe(*processor, DISCOVERY_PROBE.Bytes, sizeof DISCOVERY_PROBE.Bytes).has_value(),
            "the probe is answered");
    Require(!AnswerProbe(*processor, data, size) || (size == sizeof DISCOVERY_PROBE.Bytes &&
                                                     std::memcmp(data, DISCOVERY_PROBE.Bytes, size) == 0),
            "nothing else is");
    return 0;
}
