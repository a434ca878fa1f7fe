// The processes of the system, read from /proc: each one's id and the file name
// of its executable.
#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

namespace platform {

struct ProcessEntry {
    DWORD processId = 0;
    // The executable's file name without its folder ("Vantor"). A process whose
    // executable cannot be read (another user's, a kernel thread) shows the name the
    // kernel keeps for it, at most 15 characters.
    std::string exeFile;
};

// Fills the list with the running processes; false when the list cannot be read.
bool SnapshotProcesses(std::vector<ProcessEntry>& processes);

DWORD CurrentProcessId();

}  // namespace platform
