// The resident set of this process, for tests and benchmarks of memory use.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

// Under a sanitizer the resident set measures the sanitizer's own books.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kMeasuresMemory = false;
#else
inline constexpr bool kMeasuresMemory = true;
#endif

// VmRSS from /proc/self/status, in KB; 0 when it cannot be read.
inline long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}
