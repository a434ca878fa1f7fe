// procsim's serial mode: one pseudo-terminal per processor. Each processor
// answers the probe bytes that reach its terminal with its 73-byte answer.
#pragma once

#include "Sim_Processor.h"

#include <vector>

// Opens the terminals, prints "procsim: serial /dev/pts/N" for each in order and
// serves them until `stopFd` becomes readable. The exit status: 0, or 1 when a
// terminal cannot be made.
int RunSerial(const std::vector<SimProcessor>& processors, int stopFd);
