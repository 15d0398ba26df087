/*
 * Checks the zeroing sequence of ZeroOperation against a ScriptedChannel that plays the unit: a
 * test scripts an answer or silence for a request, starts the sequence, then compares outcome,
 * trace and record. There are two ways in: run() restores the offset found in the record, while
 * zero() first asks the unit for its own with RO. Both then write offset 0.0, read the position,
 * write the new or the old offset and close with WP. The text rules behind this, offsetFor() and
 * isPosition(), have tables of their own.
 */
#include "../transfer/scriptedchannel.h"

#include "core/position/zerooperation.h"
#include "core/data/setuprecord.h"

#include <QtTest>

// Qt Test runs the private slots and pairs them by name: a slot with a matching "_data" slot runs
// once for each row of that table, so both names must change together.
class ZeroOperationTest : public QObject
{
    Q_OBJECT

private slots:
    void offsetFromPosition_data();
    void offsetFromPosition();
    void sequence();
    void failedPositionRestoresOffset_data();
    void failedPositionRestoresOffset();
    void zeroReadsUnitOffset_data();
    void zeroReadsUnitOffset();
    void positionText_data();
    void positionText();
    void offsetWriteFails_data();
    void offsetWriteFails();
};

void ZeroOperationTest::offsetFromPosition_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("dirsense");
    QTest::addColumn<QString>("offset");
    // The negated text loses zeros that carry no value: the one before the point here, trailing
    // ones in "-3.000", which becomes "3". Zero gets no minus sign.
    QTest::newRow("neg below one") << QStringLiteral("0.25") << QStringLiteral("NEG")
                                   << QStringLiteral("-.25");
    QTest::newRow("neg") << QStringLiteral("12.345") << QStringLiteral("NEG")
                         << QStringLiteral("-12.345");
    QTest::newRow("neg of negative") << QStringLiteral("-3.000") << QStringLiteral("NEG")
                                     << QStringLiteral("3");
    QTest::newRow("neg of zero") << QStringLiteral("0.000") << QStringLiteral("NEG")
                                 << QStringLiteral("0");
    QTest::newRow("pos keeps the text") << QStringLiteral("12.500") << QStringLiteral("POS")
                                        << QStringLiteral("12.500");
    // Only the exact token "NEG" negates. Lower-case "neg" leaves the text alone, down to its
    // trailing zero.
    QTest::newRow("other sense keeps the text") << QStringLiteral("-1.50")
                                                << QStringLiteral("neg")
                                                << QStringLiteral("-1.50");
}

void ZeroOperationTest::offsetFromPosition()
{
    QFETCH(QString, position);
    QFETCH(QString, dirsense);
    QFETCH(QString, offset);
    QCOMPARE(ZeroOperation::offsetFor(position, dirsense), offset);
}

void ZeroOperationTest::sequence()
{
    ScriptedChannel channel;
    // WE, the SO writes and WP are not scripted, yet the run ends as Zeroed, so a test needs to
    // script only the replies it cares about.
    channel.answer(QStringLiteral("RD"), QStringLiteral("0.25"));
    SetupRecord record;
    record.dirsense = QStringLiteral("NEG");
    record.Offset = QStringLiteral("1.5");
    ZeroOperation zero(channel, QStringLiteral("2"));
    // The sleeper puts the pauses into the same trace as the requests, which lets the test check
    // where each pause falls and how long it is.
    zero.setSleep(channel.sleeper());
    QCOMPARE(int(zero.run(record)), int(ZeroOperation::Outcome::Zeroed));
    QCOMPARE(record.Offset, QStringLiteral("-.25"));
    // The position is read after offset 0.0 has been set, so the new offset follows from the
    // reading alone: 0.25 with NEG gives -.25, and the old 1.5 plays no part. The "2" given to the
    // constructor appears in each request as "$2".
    QCOMPARE(channel.trace, QString::fromLatin1("sleep 50|$2WE|$2SO0.0|sleep 250|$2RD|$2SO-.25|"
                                                "$2WP|sleep 20")
                                .split(QLatin1Char('|')));
}

void ZeroOperationTest::failedPositionRestoresOffset_data()
{
    QTest::addColumn<QString>("reply"); // null: no reply at all
    // A default QString is null and stands for silence. The "empty" row below uses a literal that
    // is empty but not null, so there the channel does answer, with no text.
    QTest::newRow("time-out") << QString();
    QTest::newRow("command error") << QStringLiteral("COMMAND ERROR");
    QTest::newRow("empty") << QStringLiteral("");
    QTest::newRow("plus sign") << QStringLiteral("+1.0");
    // Replies that begin like a number but are none.
    QTest::newRow("number, then noise") << QStringLiteral("4.2#\x01junk");
    QTest::newRow("lone minus") << QStringLiteral("-");
    QTest::newRow("minus, then a letter") << QStringLiteral("-x");
    QTest::newRow("digit, then letters") << QStringLiteral("9AAAAAAAAAA");
    QTest::newRow("point without digits after it") << QStringLiteral("12.");
    QTest::newRow("exponent") << QStringLiteral("1e3");
    QTest::newRow("blank after the number") << QStringLiteral("1.5 ");
    QTest::newRow("two points") << QStringLiteral("1.2.3");
}

// By then the unit runs with offset 0.0; an error word is no offset. The unit
// gets its old offset back and the record stays as it was.
void ZeroOperationTest::failedPositionRestoresOffset()
{
    QFETCH(QString, reply);
    ScriptedChannel channel;
    if (reply.isNull())
        channel.silence(QStringLiteral("RD"));
    else
        channel.answer(QStringLiteral("RD"), reply);
    SetupRecord record;
    record.dirsense = QStringLiteral("NEG");
    record.Offset = QStringLiteral("1.5");
    // A full copy is kept because the whole record must come through a failure unchanged, not just
    // its Offset.
    const SetupRecord before = record;
    ZeroOperation zero(channel, QStringLiteral("1"));
    zero.setSleep(channel.sleeper());
    QCOMPARE(int(zero.run(record)), int(ZeroOperation::Outcome::PositionMissing));
    QVERIFY(record == before);
    // Here run() has no RO to rely on, so the 1.5 written back is the record's. WP is sent after a
    // failure too. requests() leaves out the pauses and the "$1" prefix.
    QCOMPARE(channel.requests(), QString::fromLatin1("WE SO0.0 RD SO1.5 WP").split(QLatin1Char(' ')));
    QCOMPARE(channel.trace.last(), QStringLiteral("sleep 20"));
    QVERIFY(!ZeroOperation::failureMessage().isEmpty());
}

void ZeroOperationTest::zeroReadsUnitOffset_data()
{
    QTest::addColumn<QString>("offsetReply"); // null: no reply at all
    QTest::addColumn<QString>("positionReply");
    // Kept as int, so that the enum needs no metatype declaration to serve as a test column.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<QString>("offset"); // the record's afterwards

    using O = ZeroOperation::Outcome;
    // The traces that get as far as the position differ just in the offset written between head
    // and tail. RO stands before WE, so the old offset is known before anything in the unit is
    // changed.
    const QString head = QStringLiteral("sleep 50|$1RO|$1WE|$1SO0.0|sleep 250|$1RD|");
    const QString tail = QStringLiteral("|$1WP|sleep 20");
    QTest::newRow("zeroed") << "2.5" << "0.25" << int(O::Zeroed)
                            << head + QStringLiteral("$1SO-.25") + tail << "-.25";
    // The unit reports 2.5 while the record holds 1.5. The two differ on purpose: a restore from
    // the wrong source would show up as SO1.5 in the trace.
    QTest::newRow("position time-out") << "2.5" << QString() << int(O::PositionMissing)
                                       << head + QStringLiteral("$1SO2.5") + tail << "1.5";
    QTest::newRow("position refused") << "2.5" << "COMMAND ERROR" << int(O::PositionMissing)
                                      << head + QStringLiteral("$1SO2.5") + tail << "1.5";
    // "-.250" is accepted as an offset and goes back character for character, although
    // isPosition() refuses a text such as "-.5". The two checks are not interchangeable.
    QTest::newRow("unit's text kept exactly") << "-.250" << "" << int(O::PositionMissing)
                                              << head + QStringLiteral("$1SO-.250") + tail
                                              << "1.5";
    // The trace ends at RO: with no usable offset to restore, neither WE nor SO0.0 goes out. The
    // scripted position 0.25 is never asked for.
    QTest::newRow("offset time-out") << QString() << "0.25" << int(O::OffsetMissing)
                                     << "sleep 50|$1RO" << "1.5";
    QTest::newRow("offset refused") << "COMMAND ERROR" << "0.25" << int(O::OffsetMissing)
                                    << "sleep 50|$1RO" << "1.5";
    QTest::newRow("offset empty") << "" << "0.25" << int(O::OffsetMissing) << "sleep 50|$1RO"
                                  << "1.5";
    QTest::newRow("offset not a number") << "1.5x" << "0.25" << int(O::OffsetMissing)
                                         << "sleep 50|$1RO" << "1.5";
}

// The offset written back after a failed position request is the unit's
// own, read first; without it nothing at all is sent to zero.
void ZeroOperationTest::zeroReadsUnitOffset()
{
    QFETCH(QString, offsetReply);
    QFETCH(QString, positionReply);
    QFETCH(int, outcome);
    QFETCH(QString, trace);
    QFETCH(QString, offset);
    ScriptedChannel channel;
    if (offsetReply.isNull())
        channel.silence(QStringLiteral("RO"));
    else
        channel.answer(QStringLiteral("RO"), offsetReply);
    if (positionReply.isNull())
        channel.silence(QStringLiteral("RD"));
    else
        channel.answer(QStringLiteral("RD"), positionReply);
    SetupRecord record;
    record.dirsense = QStringLiteral("NEG");
    record.Offset = QStringLiteral("1.5");
    ZeroOperation zero(channel, QStringLiteral("1"));
    zero.setSleep(channel.sleeper());
    QCOMPARE(int(zero.zero(record)), outcome);
    // Comparing the whole trace also catches a request too many, which a check of the outcome
    // would miss.
    QCOMPARE(channel.trace, trace.split(QLatin1Char('|')));
    QCOMPARE(record.Offset, offset);
}

void ZeroOperationTest::positionText_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("position");
    for (const char *text : {"0", "12", "-3", "12.5", "-0.250", "007.10"})
        QTest::newRow(text) << QString::fromLatin1(text) << true;
    // A point needs digits on both sides. An offset made by offsetFor(), such as "-.25", would
    // therefore fail this check, so isPosition() must not be used on offsets.
    for (const char *text : {"", "-", "-x", ".5", "-.5", "12.", "+1", "1e3", " 1", "1 ", "1,5",
                             "9AAAAAAAAAA", "4.2#\x01junk", "TIMEOUT ERROR", "COMMAND ERROR"})
        QTest::newRow(text) << QString::fromLatin1(text) << false;
}

// A position is a whole number text: an optional minus, digits, and an
// optional point followed by digits.
void ZeroOperationTest::positionText()
{
    QFETCH(QString, reply);
    // QTEST compares the result with the column named "position" of the current row, so the column
    // needs no QFETCH.
    QTEST(ZeroOperation::isPosition(reply), "position");
}

void ZeroOperationTest::offsetWriteFails_data()
{
    QTest::addColumn<QString>("positionReply"); // null: no reply at all
    // The complete request text is needed: "SO2.5" or "SO-.25" makes one write fail while the
    // earlier "SO0.0" still succeeds.
    QTest::addColumn<QString>("failing");       // the offset request that fails
    QTest::addColumn<bool>("refused");          // refused rather than unanswered
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");       // a part of it
    using O = ZeroOperation::Outcome;
    const QString lost = QStringLiteral("may now be 0");
    // The missing position starts the restore, and the restore then fails as well. The outcome
    // reports the later and worse fact, OffsetLost, instead of PositionMissing.
    QTest::newRow("restore unanswered") << QString() << "SO2.5" << false << int(O::OffsetLost) << lost;
    QTest::newRow("restore after a bad position unanswered")
        << "-x" << "SO2.5" << false << int(O::OffsetLost) << lost;
    QTest::newRow("restore refused") << QString() << "SO2.5" << true << int(O::OffsetLost) << lost;
    // Sent without a reply, the new offset may have been taken.
    QTest::newRow("new offset unanswered")
        << "0.25" << "SO-.25" << false << int(O::OffsetUnconfirmed)
        << "may hold the new offset or the old one, 0.0";
    // A refusal is a definite answer: the new offset was not taken and 0.0 still applies. That is
    // why this row expects OffsetLost where the unanswered write above expects OffsetUnconfirmed.
    QTest::newRow("new offset refused") << "0.25" << "SO-.25" << true << int(O::OffsetLost) << lost;
}

// After "SO0.0" an offset write that the unit does not confirm leaves it
// with offset 0, or with the new offset when it took that without a reply:
// the outcome says so, and the record keeps its offset.
void ZeroOperationTest::offsetWriteFails()
{
    QFETCH(QString, positionReply);
    QFETCH(QString, failing);
    QFETCH(bool, refused);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    ScriptedChannel channel;
    channel.answer(QStringLiteral("RO"), QStringLiteral("2.5"));
    if (positionReply.isNull())
        channel.silence(QStringLiteral("RD"));
    else
        channel.answer(QStringLiteral("RD"), positionReply);
    if (refused)
        channel.answer(failing, QStringLiteral("COMMAND ERROR"));
    else
        channel.silence(failing);
    SetupRecord record;
    record.dirsense = QStringLiteral("NEG");
    record.Offset = QStringLiteral("1.5");
    ZeroOperation zero(channel, QStringLiteral("1"));
    zero.setSleep(channel.sleeper());
    const ZeroOperation::Outcome result = zero.zero(record);
    QCOMPARE(int(result), outcome);
    QCOMPARE(record.Offset, QStringLiteral("1.5"));
    // The failing write appears once, so it is not repeated, and no second attempt with another
    // offset follows. WP still closes the sequence.
    QCOMPARE(channel.requests(), (QStringList{QStringLiteral("RO"), QStringLiteral("WE"),
                                              QStringLiteral("SO0.0"), QStringLiteral("RD"), failing,
                                              QStringLiteral("WP")}));
    // offset() and offsetBefore() are read after zero() has returned, since the message is built
    // from what that run found.
    const QString text = ZeroOperation::message(result, zero.offset(), zero.offsetBefore());
    QVERIFY2(text.contains(message), qPrintable(text));
}

// This main creates no application object, so nothing these tests call may depend on one. The moc
// output is included below because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(ZeroOperationTest)
#include "tst_zerooperation.moc"
