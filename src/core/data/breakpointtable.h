#pragma once

#include <array>

// The local copy of the unit's linearization table and the belief whether the
// unit's linearization is on.
struct BreakpointTable
{
    static constexpr int MaxPoints = 101;
    using Rows = std::array<std::array<double, 2>, MaxPoints>;

    // Values of `linearity`. The unit has no request that reads its
    // linearization, so after it was away (a reconnect) the belief is
    // LinearityUnknown until the user switches it.
    static constexpr int LinearityOff = 0;
    static constexpr int LinearityOn = 1;
    static constexpr int LinearityUnknown = -1;

    int numpts = 0;
    // Column 0: raw position; column 1: corrected position. Rows from numpts
    // on may hold leftovers.
    Rows linpoints {};
    int linearity = LinearityOff;
};
