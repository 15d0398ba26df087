#include "cli/watchedchannel.h"

#include "transfer/commandset.h"

bool WatchedChannel::sendmessage(const QString &message, bool showerrors)
{
    const bool answered = m_inner.sendmessage(message, showerrors);
    if (!answered)
        ++m_timeouts;
    // "$" + node, then the code: a set request's code begins with "S".
    else if (message.mid(2, 1) == QLatin1String("S") && reply() == CommandSet::CommandError)
        m_refused << message.mid(2);
    return answered;
}

void WatchedChannel::reset()
{
    m_timeouts = 0;
    m_refused.clear();
}
