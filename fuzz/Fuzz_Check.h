// What every fuzz target uses: a broken property aborts with its description, so
// libFuzzer (and the corpus replay) report it as a finding.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}
