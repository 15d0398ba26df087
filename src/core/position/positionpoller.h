#pragma once

#include <QString>
#include <functional>
#include <optional>

class Channel;

// One tick of the position timer: the position request and, while the limits
// page is shown, the state of one limit switch. Switches are polled one per
// tick, in the order 2, 3, 4, 5, 1, 2, ... from a fresh poller.
class PositionPoller
{
public:
    enum class LimitState { Unchanged, On, Off };

    struct Tick
    {
        // New read-out text; none when the reply was not a position.
        std::optional<QString> readout;
        // Indicator (0..4) polled on this tick, -1 when none.
        int limitindex = -1;
        LimitState limitState = LimitState::Unchanged;
    };

    PositionPoller(Channel &channel, const QString &nodeid);

    Tick tick(const QString &places, bool limitsSelected);
    // The same, asking whether the limits page is shown only once the
    // position reply is in: the page can change while the request waits.
    Tick tick(const QString &places, const std::function<bool()> &limitsSelected);
    // Index (0..4) of the switch polled last; starts at 0.
    int limitindex() const { return m_limitindex; }

    // "ON" and "OFF" exactly; anything else leaves the indicator alone.
    static LimitState limitState(const QString &reply);

private:
    void pollLimit(Tick &tick);

    Channel &m_channel;
    const QString m_nodeid;
    int m_limitindex = 0;
};
