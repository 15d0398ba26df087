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
    // A tick can fire while another exchange waits (the exchange lets events
    // run); a second exchange would swallow the first one's reply.
    if (m_channel.isBusy()
        || (!m_channel.sendmessage(CommandSet::request(m_nodeid, CommandSet::Position), false)
            && m_channel.isBusy())) {
        result.skipped = true;
        return result;
    }
    result.readout = PositionFormat::readout(m_channel.reply(), places);
    if (limitsSelected() && !pollLimit(result))
        result.skipped = true;
    return result;
}

bool PositionPoller::pollLimit(Tick &tick)
{
    if (m_channel.isBusy())
        return false;
    const int next = m_limitindex + 1 > 4 ? 0 : m_limitindex + 1;
    const bool answered =
        m_channel.sendmessage(CommandSet::limitStateRequest(m_nodeid, next + 1), false);
    if (!answered && m_channel.isBusy())
        return false; // refused: this switch gets its turn next time
    m_limitindex = next;
    tick.limitindex = next;
    tick.limitState = limitState(m_channel.reply());
    return true;
}

PositionPoller::LimitState PositionPoller::limitState(const QString &reply)
{
    if (CommandSet::isOn(reply))
        return LimitState::On;
    if (CommandSet::isOff(reply))
        return LimitState::Off;
    return LimitState::Unchanged;
}
