#include "transfer/transferbase.h"

#include "link/channel.h"
#include "platform/pause.h"
#include "transfer/commandset.h"
#include "transfer/transferprogress.h"

TransferBase::TransferBase(Channel &channel, const QString &nodeid, quint16 qmxtype,
                           qint16 enable)
    : m_channel(channel), m_nodeid(nodeid), m_qmxtype(qmxtype), m_enable(enable),
      m_sleep(&Pause::sleep)
{
}

void TransferBase::setSleep(Sleep sleep)
{
    m_sleep = sleep ? std::move(sleep) : Sleep(&Pause::sleep);
}

void TransferBase::send(const QString &code, const QString &argument)
{
    // Replies to set and write requests are not examined, and a read stores
    // whatever came back, so the result does not matter here.
    m_channel.sendmessage(CommandSet::request(m_nodeid, code, argument), false);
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
