/*
 * Wraps a channel and sorts failed requests into lists that grow until reset(). A cut reply is
 * entered in two of them, so adding up the lists would count it twice.
 */
#include "cli/watchedchannel.h"

#include "core/transfer/commandset.h"

bool WatchedChannel::sendmessage(const QString &message, bool showerrors)
{
    const bool answered = m_inner.sendmessage(message, showerrors);
    if (!answered) {
        m_unanswered << message.mid(2);
        if (replyCut())
            m_cut << message.mid(2);
    }
    // "$" + node, then the code: a set request's code begins with "S".
    else if (message.mid(2, 1) == QLatin1String("S") && reply() == CommandSet::CommandError)
        m_refused << message.mid(2);
    return answered;
}

void WatchedChannel::reset()
{
    m_unanswered.clear();
    m_cut.clear();
    m_refused.clear();
}
