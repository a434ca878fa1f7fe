// vantorctl discover: the processors that answer the discovery probe on the
// network (probed as Vantor probes: the broadcast to port 8234 on every interface,
// and the addresses given by unicast), on the serial ports the system lists (and
// those VANTOR_EXTRA_SERIAL_PORTS names) and behind USB bridges, each with the
// target that reaches it.
#pragma once

#include "FoundDevice.h"

#include <string>
#include <vector>

struct DiscoveredProcessor {
    std::string Target;  // "udp:10.0.0.5#0A0B0C0D0E0F", usable as vantorctl's TARGET
    DeviceInfoBlock Info;
};

// Network answers are collected for `timeoutMs`, from the broadcasts and from
// `addresses` (dotted IPv4 addresses that UDP_Prot::CheckAddress accepts); each
// serial port and bridge has the protocol's 200 ms.
std::vector<DiscoveredProcessor> Discover(int timeoutMs, const std::vector<std::string>& addresses);

// One line per processor: target, model, name, location, group; or a JSON list.
std::string DiscoveryText(const std::vector<DiscoveredProcessor>& found, bool json);
