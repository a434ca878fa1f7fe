// Where a device's processor is reached: the port its transport names in
// DeviceData, checked before anything is opened.
#pragma once

#include "DeviceData.h"
#include "Editor_Link.h"
#include "core/Processor_Responder.h"

#include <optional>
#include <string>

// A plain path under /dev/: no empty, "." or ".." part and no NUL, so the name a
// processor's record carries cannot lead the link anywhere else.
bool IsPortPath(const std::string& path);

// The target for the device's transport: the built-in processor (a device of no
// transport), its serial port or USB bridge under portLock, or the network
// address. Nothing when the transport is unknown or its address or path is no
// processor's. `builtIn` must outlive the link.
std::optional<CEditor_Link::Target> LinkTargetOf(const DeviceData& data, const std::string& address,
                                                ProcessorState& builtIn, std::recursive_mutex* portLock);
