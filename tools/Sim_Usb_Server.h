// procsim's USB mode: serves one simulated bridge per processor on the local
// socket libCH9326 lists after its own bridges (CH9326SimSocket.h), to
// connections of the same user only.
#pragma once

#include "Sim_Device.h"

#include <memory>
#include <vector>

// Listens, prints "procsim: usb sock:N" for each bridge in order and serves
// until `stopFd` becomes readable; the socket file is removed at the end. The
// exit status: 0, or 1 when the socket cannot be set up (no private runtime
// folder, or another procsim serves it already).
int RunUsb(const std::vector<std::unique_ptr<CSim_Device>>& devices, int stopFd);
