#pragma once

#include <cstdio>
#include <cstdlib>

// Ends the run when a property of the code under test does not hold, so that
// libFuzzer keeps the input as a crash and the message says which one.
inline void fuzzCheck(bool holds, const char *property)
{
    if (holds)
        return;
    std::fprintf(stderr, "Property does not hold: %s\n", property);
    std::abort();
}
