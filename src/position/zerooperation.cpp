#include "position/zerooperation.h"

#include "link/channel.h"
#include "platform/pause.h"
#include "position/positionformat.h"
#include "setup/setuprecord.h"
#include "shared/numbers.h"
#include "transfer/commandset.h"

#include <QCoreApplication>

ZeroOperation::ZeroOperation(Channel &channel, const QString &nodeid)
    : m_channel(channel), m_nodeid(nodeid), m_sleep(&Pause::sleep)
{
}

void ZeroOperation::setSleep(Sleep sleep)
{
    m_sleep = sleep ? std::move(sleep) : Sleep(&Pause::sleep);
}

bool ZeroOperation::run(SetupRecord &record)
{
    m_sleep(50);
    send(CommandSet::WriteEnable);
    send(CommandSet::ZeroOffset);
    m_sleep(250);
    send(CommandSet::Position);
    const QString position = m_channel.reply();
    // The unit already runs with offset 0.0 here. An error word is no offset:
    // give the unit back the one it had instead.
    const bool reported = PositionFormat::isPosition(position);
    if (reported)
        record.Offset = offsetFor(position, record.dirsense);
    send(CommandSet::SetOffset, record.Offset);
    send(CommandSet::WriteProtect);
    m_sleep(20);
    return reported;
}

QString ZeroOperation::offsetFor(const QString &position, const QString &dirsense)
{
    if (dirsense != QLatin1String("NEG"))
        return position;
    // + 0.0 turns a negative zero into a plain one, so "-0" is never written.
    return Numbers::shortText(-Numbers::leadingNumber(position) + 0.0);
}

QString ZeroOperation::failureMessage()
{
    return QCoreApplication::translate(
        "ZeroOperation",
        "The QMX did not report its position. The offset was not changed.");
}

void ZeroOperation::send(const QString &code, const QString &argument)
{
    m_channel.sendmessage(CommandSet::request(m_nodeid, code, argument), false);
}
