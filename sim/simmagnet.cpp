/*
 * Computes magnet positions from the time passed in, keeping no motion state.
 */
#include "simmagnet.h"

#include <cmath>

double SimMagnet::position(double elapsedMs, int index) const
{
    double first = low;
    if (m_held) {
        first = *m_held;
    } else {
        const double phase = std::fmod(std::max(0.0, elapsedMs), periodMs) / periodMs;
        // At 10000 ms the phase is 0.25 and rise 0.5, giving 6 inches.
        const double rise = phase < 0.5 ? phase * 2.0 : (1.0 - phase) * 2.0;
        first = low + (high - low) * rise;
    }
    return first + (index - 1) * spacing;
}
