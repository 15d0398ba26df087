#include "../transfer/scriptedchannel.h"

#include "position/zerooperation.h"
#include "setup/setuprecord.h"

#include <QtTest>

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
};

void ZeroOperationTest::offsetFromPosition_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("dirsense");
    QTest::addColumn<QString>("offset");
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
    channel.answer(QStringLiteral("RD"), QStringLiteral("0.25"));
    SetupRecord record;
    record.dirsense = QStringLiteral("NEG");
    record.Offset = QStringLiteral("1.5");
    ZeroOperation zero(channel, QStringLiteral("2"));
    zero.setSleep(channel.sleeper());
    QVERIFY(zero.run(record));
    QCOMPARE(record.Offset, QStringLiteral("-.25"));
    QCOMPARE(channel.trace, QString::fromLatin1("sleep 50|$2WE|$2SO0.0|sleep 250|$2RD|$2SO-.25|"
                                                "$2WP|sleep 20")
                                .split(QLatin1Char('|')));
}

void ZeroOperationTest::failedPositionRestoresOffset_data()
{
    QTest::addColumn<QString>("reply"); // null: no reply at all
    QTest::newRow("time-out") << QString();
    QTest::newRow("command error") << QStringLiteral("COMMAND ERROR");
    QTest::newRow("empty") << QStringLiteral("");
    QTest::newRow("plus sign") << QStringLiteral("+1.0");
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
    const SetupRecord before = record;
    ZeroOperation zero(channel, QStringLiteral("1"));
    zero.setSleep(channel.sleeper());
    QVERIFY(!zero.run(record));
    QVERIFY(record == before);
    QCOMPARE(channel.requests(), QString::fromLatin1("WE SO0.0 RD SO1.5 WP").split(QLatin1Char(' ')));
    QCOMPARE(channel.trace.last(), QStringLiteral("sleep 20"));
    QVERIFY(!ZeroOperation::failureMessage().isEmpty());
}

void ZeroOperationTest::zeroReadsUnitOffset_data()
{
    QTest::addColumn<QString>("offsetReply"); // null: no reply at all
    QTest::addColumn<QString>("positionReply");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<QString>("offset"); // the record's afterwards

    using O = ZeroOperation::Outcome;
    const QString head = QStringLiteral("sleep 50|$1RO|$1WE|$1SO0.0|sleep 250|$1RD|");
    const QString tail = QStringLiteral("|$1WP|sleep 20");
    QTest::newRow("zeroed") << "2.5" << "0.25" << int(O::Zeroed)
                            << head + QStringLiteral("$1SO-.25") + tail << "-.25";
    QTest::newRow("position time-out") << "2.5" << QString() << int(O::PositionMissing)
                                       << head + QStringLiteral("$1SO2.5") + tail << "1.5";
    QTest::newRow("position refused") << "2.5" << "COMMAND ERROR" << int(O::PositionMissing)
                                      << head + QStringLiteral("$1SO2.5") + tail << "1.5";
    QTest::newRow("unit's text kept exactly") << "-.250" << "" << int(O::PositionMissing)
                                              << head + QStringLiteral("$1SO-.250") + tail
                                              << "1.5";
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
    QCOMPARE(channel.trace, trace.split(QLatin1Char('|')));
    QCOMPARE(record.Offset, offset);
}

QTEST_APPLESS_MAIN(ZeroOperationTest)
#include "tst_zerooperation.moc"
