// The resident set of this process, for tests and benchmarks of memory use.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

// VmRSS from /proc/self/status, in KB; 0 when it cannot be read.
inline long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}
