#include "core/position/zerooperation.h"

#include "core/link/channel.h"
#include "core/platform/pause.h"
#include "core/setup/setuprecord.h"
#include "core/shared/numbers.h"
#include "core/transfer/commandset.h"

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
    return zeroFrom(record, *unitOffset);
}

ZeroOperation::Outcome ZeroOperation::run(SetupRecord &record)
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
        m_channel.sendmessage(CommandSet::readRequest(m_nodeid, value), false);
        if (m_channel.outcome() == Channel::Outcome::Reply && isOffset(m_channel.reply()))
            return m_channel.reply();
        break;
    }
    return std::nullopt;
}

// The unit already runs with offset 0.0 once the position is asked. Anything
// but a position is no offset: the unit gets the one it had instead. The
// record changes only when the unit took the new offset.
ZeroOperation::Outcome ZeroOperation::zeroFrom(SetupRecord &record, const QString &unitOffset)
{
    send(CommandSet::WriteEnable);
    send(CommandSet::ZeroOffset);
    m_sleep(250);
    const bool reported = send(CommandSet::Position) && isPosition(m_channel.reply());
    const QString offset = reported ? offsetFor(m_channel.reply(), record.dirsense) : unitOffset;
    const bool written = send(CommandSet::SetOffset, offset);
    send(CommandSet::WriteProtect);
    m_sleep(20);
    if (!written)
        return Outcome::OffsetLost;
    if (!reported)
        return Outcome::PositionMissing;
    record.Offset = offset;
    return Outcome::Zeroed;
}

QString ZeroOperation::offsetFor(const QString &position, const QString &dirsense)
{
    if (dirsense != QLatin1String("NEG"))
        return position;
    // + 0.0 turns a negative zero into a plain one, so "-0" is never written.
    return Numbers::shortText(-Numbers::leadingNumber(position) + 0.0);
}

bool ZeroOperation::isPosition(const QString &reply)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return number.match(reply).hasMatch();
}

bool ZeroOperation::isOffset(const QString &reply)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?\\s*$"));
    return number.match(reply).hasMatch();
}

QString ZeroOperation::message(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Zeroed:
        break;
    case Outcome::PositionMissing:
        return failureMessage();
    case Outcome::OffsetMissing:
        return offsetMissingMessage();
    case Outcome::OffsetLost:
        return offsetLostMessage();
    }
    return QString();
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

QString ZeroOperation::offsetLostMessage()
{
    return QCoreApplication::translate(
        "ZeroOperation",
        "The offset could not be written to the QMX after it was set to 0 for the zero. "
        "The QMX's offset may now be 0.");
}

// True when the unit answered with a reply (not refused, not timed out).
bool ZeroOperation::send(const QString &code, const QString &argument)
{
    m_channel.sendmessage(CommandSet::request(m_nodeid, code, argument), false);
    return m_channel.outcome() == Channel::Outcome::Reply;
}
