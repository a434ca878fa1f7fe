// procsim's serial mode: one pseudo-terminal per processor. Each processor
// answers the frames that reach its terminal, wherever they stand in the stream.
#pragma once

#include "Sim_Device.h"

#include <memory>
#include <vector>

// Opens the terminals, prints "procsim: serial /dev/pts/N" for each in order and
// serves them until `stopFd` becomes readable. The exit status: 0, or 1 when a
// terminal cannot be made.
int RunSerial(const std::vector<std::unique_ptr<CSim_Device>>& devices, int stopFd);
