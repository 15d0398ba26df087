/*
 * Stores each switch's last definite answer with its time; at() blanks expired ones in a copy,
 * leaving the stored states alone.
 */
#include "core/position/limitstates.h"

using Limit = PositionHistory::Limit;

void LimitStates::set(int index, PositionPoller::LimitState state, qint64 ms)
{
    if (index < 0 || index >= PositionHistory::LimitCount
        || state == PositionPoller::LimitState::Unchanged)
        return;
    m_states[size_t(index)] = state == PositionPoller::LimitState::On ? Limit::On : Limit::Off;
    m_confirmed[size_t(index)] = ms;
}

void LimitStates::clear()
{
    m_states.fill(Limit::Unknown);
}

PositionHistory::Limits LimitStates::at(qint64 ms) const
{
    PositionHistory::Limits limits = m_states;
    for (size_t k = 0; k < limits.size(); ++k) {
        // Confirmed at 1000 ms, a state still counts at 3000 and is unknown from 3001.
        if (ms - m_confirmed[k] > ExpiryMs)
            limits[k] = Limit::Unknown;
    }
    return limits;
}
