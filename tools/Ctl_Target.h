// vantorctl's targets: a processor on the network, a serial port or a USB
// bridge, optionally one DeviceId among several at that address, or a settings
// file edited offline.
//
//   udp:A.B.C.D[#ID]   serial:NAME[#ID]   usb:PATH[#ID]   FILE.json
#pragma once

#include "Processor_Link.h"

#include <memory>
#include <optional>
#include <string>

enum class TargetKind { Udp, Serial, Usb, File };

struct CtlTarget {
    TargetKind Kind = TargetKind::File;
    std::string Where;  // the address, the port's path below /dev, the bridge's path, or the file
    DeviceId Id = kAnyDevice;
};

// Null, with the reason, for a text that is no target.
std::optional<CtlTarget> ParseTarget(const std::string& text, std::string& error);

// The link to the processor, with the processor identified; null, with the
// reason, when the port cannot be opened or no single processor answers.
std::unique_ptr<CProcessor_Link> OpenTarget(const CtlTarget& target, std::string& error);
