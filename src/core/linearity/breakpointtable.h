#pragma once

#include <array>

// The local copy of the unit's linearization table and the belief whether the
// unit's linearization is on.
struct BreakpointTable
{
    static constexpr int MaxPoints = 101;
    using Rows = std::array<std::array<double, 2>, MaxPoints>;

    int numpts = 0;
    // Column 0: raw position; column 1: corrected position. Rows from numpts
    // on may hold leftovers.
    Rows linpoints {};
    int linearity = 0;
};
