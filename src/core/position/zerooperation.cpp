#include "core/position/zerooperation.h"

#include "core/link/channel.h"
#include "core/platform/pause.h"
#include "core/data/setuprecord.h"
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
    m_offset.clear();
    m_before.clear();
    send(CommandSet::WriteEnable);
    if (send(CommandSet::ZeroOffset))
        m_before = QStringLiteral("0.0");
    m_sleep(250);
    const bool reported = send(CommandSet::Position) && isPosition(m_channel.reply());
    m_offset = reported ? offsetFor(m_channel.reply(), record.dirsense) : unitOffset;
    const bool written = send(CommandSet::SetOffset, m_offset);
    const Channel::Outcome offsetReply = m_channel.outcome();
    const bool offsetSent = m_channel.requestSent();
    const bool protectedAgain = send(CommandSet::WriteProtect);
    m_sleep(20);
    if (!reported)
        return written ? Outcome::PositionMissing : Outcome::OffsetLost;
    const Outcome outcome = newOffsetOutcome(offsetReply, offsetSent, protectedAgain);
    if (outcome == Outcome::Zeroed || outcome == Outcome::WriteEnabled)
        record.Offset = m_offset;
    return outcome;
}

// A refusal is the unit's word that it kept the offset it had; a request
// without a reply may have been taken all the same, unless it never went out.
ZeroOperation::Outcome ZeroOperation::newOffsetOutcome(Channel::Outcome written, bool sent,
                                                       bool protectedAgain)
{
    if (written == Channel::Outcome::Reply)
        return protectedAgain ? Outcome::Zeroed : Outcome::WriteEnabled;
    if (written == Channel::Outcome::Refused)
        return Outcome::OffsetLost;
    return sent ? Outcome::OffsetUnconfirmed : Outcome::OffsetNotSent;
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

QString ZeroOperation::message(Outcome outcome, const QString &offset, const QString &before)
{
    switch (outcome) {
    case Outcome::Zeroed:
        break;
    case Outcome::WriteEnabled:
        return QCoreApplication::translate(
                   "ZeroOperation",
                   "The QMX took the new offset %1, but did not confirm the write protection "
                   "(\"WP\") after it. The QMX may still be write-enabled.")
            .arg(offset);
    case Outcome::OffsetUnconfirmed:
        return unconfirmedMessage(offset, before);
    case Outcome::OffsetNotSent:
        return QCoreApplication::translate(
                   "ZeroOperation",
                   "The new offset %1 was not sent to the QMX: the line had failed. The "
                   "QMX's offset may now be 0.")
            .arg(offset);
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
        "The QMX did not confirm the offset written after its offset was set to 0 for the "
        "zero. The QMX's offset may now be 0.");
}

// The old offset is the 0.0 of the zero when the unit took that, else
// whatever it had.
QString ZeroOperation::unconfirmedMessage(const QString &offset, const QString &before)
{
    if (before.isEmpty())
        return QCoreApplication::translate("ZeroOperation",
                                           "The QMX did not answer when it was sent the new "
                                           "offset %1. It may hold the new offset or the old one.")
            .arg(offset);
    return QCoreApplication::translate("ZeroOperation",
                                       "The QMX did not answer when it was sent the new offset "
                                       "%1. It may hold the new offset or the old one, %2.")
        .arg(offset, before);
}

// True when the unit answered with a reply (not refused, not timed out).
bool ZeroOperation::send(const QString &code, const QString &argument)
{
    m_channel.sendmessage(CommandSet::request(m_nodeid, code, argument), false);
    return m_channel.outcome() == Channel::Outcome::Reply;
}
