#include "position/zerooperation.h"

#include "link/channel.h"
#include "platform/pause.h"
#include "position/positionformat.h"
#include "setup/setuprecord.h"
#include "shared/numbers.h"
#include "transfer/commandset.h"

#include <QCoreApplication>
#include <QRegularExpression>

ZeroOperation::ZeroOperation(Channel &channel, const QString &nodeid)
    : m_channel(channel), m_nodeid(nodeid), m_sleep(&Pause::sleep)
{
}

void ZeroOperation::setSleep(Sleep sleep)
{
    m_sleep = sleep ? std::move(sleep) : Sleep(&Pause::sleep);
}

ZeroOperation::Outcome ZeroOperation::zero(SetupRecord &record)
{
    m_sleep(50);
    const std::optional<QString> unitOffset = readOffset();
    if (!unitOffset)
        return Outcome::OffsetMissing;
    return zeroFrom(record, *unitOffset) ? Outcome::Zeroed : Outcome::PositionMissing;
}

bool ZeroOperation::run(SetupRecord &record)
{
    m_sleep(50);
    return zeroFrom(record, record.Offset);
}

// The record's Offset need not be the unit's (a file opened since, or an
// upload whose read failed), so the unit is asked.
std::optional<QString> ZeroOperation::readOffset()
{
    for (const SetupValue &value : CommandSet::setupValues()) {
        if (value.member != &SetupRecord::Offset)
            continue;
        if (m_channel.sendmessage(CommandSet::readRequest(m_nodeid, value), false)
            && isOffset(m_channel.reply()))
            return m_channel.reply();
        break;
    }
    return std::nullopt;
}

bool ZeroOperation::zeroFrom(SetupRecord &record, const QString &unitOffset)
{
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
    send(CommandSet::SetOffset, reported ? record.Offset : unitOffset);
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

bool ZeroOperation::isOffset(const QString &reply)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?\\s*$"));
    return number.match(reply).hasMatch();
}

QString ZeroOperation::failureMessage()
{
    return QCoreApplication::translate(
        "ZeroOperation",
        "The QMX did not report its position. The offset was not changed.");
}

QString ZeroOperation::offsetMissingMessage()
{
    return QCoreApplication::translate(
        "ZeroOperation",
        "The QMX did not report its offset. The position was not zeroed.");
}

void ZeroOperation::send(const QString &code, const QString &argument)
{
    m_channel.sendmessage(CommandSet::request(m_nodeid, code, argument), false);
}
