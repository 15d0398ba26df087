#pragma once

#include "core/link/channel.h"

#include <QString>
#include <functional>
#include <optional>

struct SetupRecord;

// Makes the unit show zero at the magnet's present place: sets the offset to
// 0.0, takes the position the unit then shows as the new offset (negated for
// direction sense "NEG") and writes it.
//
// A position is read only from a whole number text (an optional minus,
// digits, and an optional point with digits); any other reply is a failed
// read, and the unit gets its own offset back.
//
// The caller stops the position timer and disables the window before it;
// afterwards it puts the record's Offset into the offset box when the unit
// took it (Zeroed, WriteEnabled), shows the outcome's message unless zeroed,
// enables the window and restarts the timer.
class ZeroOperation
{
public:
    using Sleep = std::function<void(int ms)>;

    // What the unit holds afterwards, as far as its replies tell. A request
    // that went out and got no reply may still have been taken.
    enum class Outcome {
        Zeroed,            // record.Offset holds the new offset, which the unit has
        WriteEnabled,      // the unit took the new offset (record.Offset holds it),
                           // but "WP" got no reply or was refused: the unit may
                           // still be write-enabled
        OffsetUnconfirmed, // the new offset went out and got no reply: the unit
                           // holds it or the one before; record unchanged
        OffsetNotSent,     // the new offset never went out (the line was down):
                           // the unit may run with offset 0; record unchanged
        PositionMissing,   // the unit's own offset was written back; record unchanged
        OffsetMissing,     // the unit's offset could not be read: nothing was sent
        OffsetLost,        // the offset after 0.0 (the new one refused, or the
                           // unit's own) was not confirmed: the unit may now run
                           // with offset 0; record unchanged
    };

    ZeroOperation(Channel &channel, const QString &nodeid);
    // Pause::sleep unless replaced (tests record the pauses instead).
    void setSleep(Sleep sleep);

    // Reads the unit's offset ("RO") first, so that a position request that
    // fails gives the unit back exactly the offset it had, whatever the
    // record holds. Zeroes nothing when the offset cannot be read.
    Outcome zero(SetupRecord &record);
    // For a caller that has just read the unit's offset into record.Offset:
    // zeroes and, when the position request fails, writes record.Offset
    // back.
    Outcome run(SetupRecord &record);

    // The new offset for a position reply and a direction sense.
    static QString offsetFor(const QString &position, const QString &dirsense);
    // A position reply the zero can use: a whole number text.
    static bool isPosition(const QString &reply);
    // An offset reply that can be written back as it is: a number.
    static bool isOffset(const QString &reply);
    // The offset the last run wrote, or tried to, after 0.0: the new one,
    // or the unit's own given back. Empty when it did not get that far.
    QString offset() const { return m_offset; }
    // The offset the unit held before that write as far as its replies
    // tell: "0.0" when it took the 0.0, else empty (not known).
    QString offsetBefore() const { return m_before; }

    // The message for an outcome other than Zeroed; empty for Zeroed.
    // `offset` and `before` as offset() and offsetBefore() give them.
    static QString message(Outcome outcome, const QString &offset = QString(),
                           const QString &before = QString());
    // For the message box the window shows when the position was missing.
    static QString failureMessage();
    // For the message box the window shows when the offset was missing.
    static QString offsetMissingMessage();
    // When no offset after 0.0 was confirmed.
    static QString offsetLostMessage();

private:
    static QString unconfirmedMessage(const QString &offset, const QString &before);
    std::optional<QString> readOffset();
    Outcome zeroFrom(SetupRecord &record, const QString &unitOffset);
    bool send(const QString &code, const QString &argument = QString());
    static Outcome newOffsetOutcome(Channel::Outcome written, bool sent, bool protectedAgain);

    Channel &m_channel;
    const QString m_nodeid;
    Sleep m_sleep;
    QString m_offset;
    QString m_before;
};
