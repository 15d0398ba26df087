#pragma once

#include "core/position/positionhistory.h"
#include "core/position/positionpoller.h"

// The latest known state of each of the five limit switches, from the
// answers to the limit polls. A state that no answer has confirmed for
// ExpiryMs counts as unknown again: the limits page is no longer polled, or
// the unit stopped answering. A full round of the five takes five ticks of
// 125 ms.
class LimitStates
{
public:
    static constexpr qint64 ExpiryMs = 2000;

    // The answer for switch index + 1 (index 0..4) at time `ms`; Unchanged
    // (no "ON" or "OFF" answer) confirms nothing and keeps what was known.
    void set(int index, PositionPoller::LimitState state, qint64 ms);
    // Every switch unknown.
    void clear();

    // What is known at time `ms`.
    PositionHistory::Limits at(qint64 ms) const;

private:
    PositionHistory::Limits m_states {};
    std::array<qint64, PositionHistory::LimitCount> m_confirmed {};
};
