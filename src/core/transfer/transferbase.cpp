/*
 * Sends a transfer's requests one at a time and files how each ended in the report. send() first
 * asks the report whether to skip the request, then builds it, passes it to the channel and lets
 * check() decide whether the transfer goes on.
 */
#include "core/transfer/transferbase.h"

#include "core/link/channel.h"
#include "core/platform/pause.h"
#include "core/transfer/commandset.h"
#include "core/transfer/transferprogress.h"

TransferBase::TransferBase(Channel &channel, const QString &nodeid, quint16 qmxtype,
                           qint16 enable)
    : m_channel(channel), m_nodeid(nodeid), m_qmxtype(qmxtype), m_enable(enable),
      m_sleep(&Pause::sleep)
{
}

void TransferBase::setSleep(Sleep sleep)
{
    // An empty function would throw when pause() calls it, so it brings back the default.
    m_sleep = sleep ? std::move(sleep) : Sleep(&Pause::sleep);
}

bool TransferBase::send(const QString &code, const QString &argument, const QString &name)
{
    // A read still stores whatever came back; the report only tells the
    // caller that the value is not the unit's.
    if (m_report.skipSending(name.isEmpty() ? code : name, code))
        return true;
    const QString request = CommandSet::request(m_nodeid, code, argument);
    const bool answered = m_channel.sendmessage(request, false);
    // True also after a time-out or a refusal; only a cut reply gives false.
    return m_report.check(m_channel, answered, request, name.isEmpty() ? code : name, code);
}

QString TransferBase::reply() const
{
    return m_channel.reply();
}

void TransferBase::setRange(int minimum, int maximum)
{
    if (m_progress)
        m_progress->setRange(minimum, maximum);
}

void TransferBase::setValue(int value)
{
    if (m_progress)
        m_progress->setValue(value);
}
