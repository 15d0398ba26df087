/*
 * Asks the unit for its position and, when wanted, for one limit switch, and returns both results
 * in a Tick. The two requests share one channel, so each outcome and reply is used before the next
 * request goes out. m_limitindex carries the rotation from tick to tick.
 */
#include "core/position/positionpoller.h"

#include "core/link/channel.h"
#include "core/position/positionformat.h"
#include "core/transfer/commandset.h"

PositionPoller::PositionPoller(Channel &channel, const QString &nodeid)
    : m_channel(channel), m_nodeid(nodeid)
{
}

PositionPoller::Tick PositionPoller::tick(const QString &places, bool limitsSelected)
{
    return tick(places, [limitsSelected] { return limitsSelected; });
}

PositionPoller::Tick PositionPoller::tick(const QString &places,
                                          const std::function<bool()> &limitsSelected)
{
    Tick result;
    // Only a reply is a position; a failed read leaves the read-out alone.
    if (m_channel.sendmessage(CommandSet::request(m_nodeid, CommandSet::Position), false)
        && m_channel.outcome() == Channel::Outcome::Reply)
        result.readout = PositionFormat::readout(m_channel.reply(), places);
    if (limitsSelected())
        pollLimit(result);
    return result;
}

void PositionPoller::pollLimit(Tick &tick)
{
    // From 0 the first poll is index 1, sent as switch 2; after index 4 it wraps to 0, switch 1.
    const int next = m_limitindex + 1 > 4 ? 0 : m_limitindex + 1;
    const bool answered =
        m_channel.sendmessage(CommandSet::limitStateRequest(m_nodeid, next + 1), false);
    // Advances even without an answer, so one silent switch does not hold up the others.
    m_limitindex = next;
    tick.limitindex = next;
    if (answered && m_channel.outcome() == Channel::Outcome::Reply)
        tick.limitState = limitState(m_channel.reply());
}

PositionPoller::LimitState PositionPoller::limitState(const QString &reply)
{
    if (CommandSet::isOn(reply))
        return LimitState::On;
    if (CommandSet::isOff(reply))
        return LimitState::Off;
    return LimitState::Unchanged;
}
