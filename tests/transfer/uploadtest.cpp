/*
 * Runs Upload against a ScriptedChannel and checks what ends up in the SetupRecord and the
 * BreakpointTable. Each test scripts its replies first, then calls the shared upload() helper,
 * which fills both in place. The channel also takes the progress calls and the pauses, so a single
 * trace shows how they interleave with the requests. Fields and rows are often preset to marker
 * values, which tell an untouched value from one that was written.
 */
#include "scriptedchannel.h"

#include "linearity/breakpointtable.h"
#include "setup/devicetype.h"
#include "setup/setuprecord.h"
#include "transfer/upload.h"

#include <QtTest>

using namespace DeviceType;

// The upload against replies a simulated unit would not give: odd counts and
// breakpoints, error words, and the order of progress and pauses.
class UploadTest : public QObject
{
    Q_OBJECT

private slots:
    void progressAndPausesWithoutBreakpoints();
    void breakpointsAreReadInOrder();
    void oddBreakpointReplies();
    void countOutsideTableIsClamped_data();
    void countOutsideTableIsClamped();
    void unitWithoutLinearizationKeepsTable();
    void repliesAreStoredExactly();
    void repeatedCodesLetTheSecondReplyWin();

private:
    static QStringList upload(ScriptedChannel &channel, quint16 qmxtype, qint16 enable,
                              SetupRecord &record, BreakpointTable &table);
};

// The channel is passed as line, progress target and source of the sleeper; without all three the
// trace would lack the value, range or sleep entries that the tests compare.
QStringList UploadTest::upload(ScriptedChannel &channel, quint16 qmxtype, qint16 enable,
                               SetupRecord &record, BreakpointTable &table)
{
    Upload upload(channel, QStringLiteral("1"), qmxtype, enable);
    upload.setProgress(&channel);
    upload.setSleep(channel.sleeper());
    upload.run(record, table);
    return channel.trace;
}

// Splits at "|" because entries such as "sleep 50" contain spaces themselves.
static QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char('|'));
}

void UploadTest::progressAndPausesWithoutBreakpoints()
{
    ScriptedChannel channel;
    // The count reply is two more than the number of breakpoints, so "2" means none.
    channel.answer(QStringLiteral("RB"), QStringLiteral("2"));
    SetupRecord record;
    BreakpointTable table;
    // Starts above zero so that the final 0 must have been written by the upload.
    table.numpts = 4;
    const QStringList trace = upload(channel, typelinear, 1, record, table);
    // The first range covers the setup fields, the second the breakpoints. With no breakpoints the
    // second still runs 0..1, and no closing "sleep 200" follows.
    QCOMPARE(trace, words("range 0..2|value 0|sleep 50|$1Rd|$1Ru|$1RP|$1RS|$1Rz|$1RZ|$1RO|$1RE|"
                          "value 1|$1RG|value 2|$1RB|range 0..1|value 1"));
    QCOMPARE(table.numpts, 0);
}

void UploadTest::breakpointsAreReadInOrder()
{
    ScriptedChannel channel;
    // 5 stands for three breakpoints, asked for as RB2 to RB4 and stored in rows 0 to 2.
    channel.answer(QStringLiteral("RB"), QStringLiteral("5"));
    channel.answer(QStringLiteral("RB2"), QStringLiteral("1,1.01"));
    channel.answer(QStringLiteral("RB3"), QStringLiteral("2,2.02"));
    channel.answer(QStringLiteral("RB4"), QStringLiteral("3,3.03"));
    SetupRecord record;
    BreakpointTable table;
    // A marker in the first row past the three that are read.
    table.linpoints[3] = {9, 9};
    const QStringList trace = upload(channel, typelinear | typessi, 0, record, table);
    // indexOf matches whole entries, so this finds the count request and not "$1RB2".
    const int rb = int(trace.indexOf(QStringLiteral("$1RB")));
    QVERIFY(rb > 0);
    // Progress is already at 1 after the count and moves up after each breakpoint, but stops at
    // the range's end: the last reply gives 3 again, not 4.
    QCOMPARE(trace.mid(rb), words("$1RB|range 0..3|value 1|$1RB2|value 2|$1RB3|value 3|$1RB4|"
                                  "value 3|sleep 200"));
    QCOMPARE(table.numpts, 3);
    QCOMPARE(table.linpoints[0][1], 1.01);
    QCOMPARE(table.linpoints[1][0], 2.0);
    QCOMPARE(table.linpoints[2][1], 3.03);
    QCOMPARE(table.linpoints[3][0], 9.0); // leftover rows are not touched
}

void UploadTest::oddBreakpointReplies()
{
    ScriptedChannel channel;
    channel.answer(QStringLiteral("RB"), QStringLiteral("6"));
    channel.answer(QStringLiteral("RB2"), QStringLiteral("12.5,12.48"));
    channel.answer(QStringLiteral("RB3"), QStringLiteral("7"));
    channel.answer(QStringLiteral("RB4"), QStringLiteral("COMMAND ERROR"));
    channel.answer(QStringLiteral("RB5"), QStringLiteral("3.5 , 3.6"));
    SetupRecord record;
    BreakpointTable table;
    // RB4 fills row 2, so the marker shows that an error reply overwrites the row with zeros
    // instead of leaving it alone.
    table.linpoints[2] = {5, 5};
    upload(channel, typelinear, 0, record, table);
    QCOMPARE(table.numpts, 4);
    // A reply without a comma puts its number in both columns, an error text gives 0 in both, and
    // blanks around the comma do no harm.
    const std::array<double, 2> expected[] = {{12.5, 12.48}, {7, 7}, {0, 0}, {3.5, 3.6}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(table.linpoints[i][0], expected[i][0]);
        QCOMPARE(table.linpoints[i][1], expected[i][1]);
    }
}

// Qt Test calls this before the test of the same name and runs that test once for each row. The
// replies lie on both sides of the limits: 1 would give -1 and becomes 0, 103 gives exactly 101,
// and 104 would give 102 and is cut to 101.
void UploadTest::countOutsideTableIsClamped_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("numpts");
    QTest::newRow("1") << QStringLiteral("1") << 0;
    // A null string, unlike an empty one, marks the row in which the unit stays silent.
    QTest::newRow("time-out") << QString() << 0;
    QTest::newRow("command error") << QStringLiteral("COMMAND ERROR") << 0;
    QTest::newRow("103 fills the table") << QStringLiteral("103") << 101;
    QTest::newRow("104") << QStringLiteral("104") << 101;
    QTest::newRow("200") << QStringLiteral("200") << 101;
}

// A count below 2 must not leave a negative count, one above 103 must not
// write past the 101 rows of the table.
void UploadTest::countOutsideTableIsClamped()
{
    QFETCH(QString, reply);
    QFETCH(int, numpts);
    ScriptedChannel channel;
    if (reply.isNull())
        channel.silence(QStringLiteral("RB"));
    else
        channel.answer(QStringLiteral("RB"), reply);
    // RB103 gets an answer too, although the last valid request is RB102, so a loop running one
    // too far would show up as an extra request. Each reply carries its own request number, which
    // ties a row to its request: row 100 must hold 102 and -102.
    for (int k = 2; k <= 103; ++k)
        channel.answer(QStringLiteral("RB%1").arg(k), QStringLiteral("%1,%2").arg(k).arg(-k));
    SetupRecord record;
    BreakpointTable table;
    // Must survive when no breakpoint is read.
    table.linpoints[0] = {42, 43};
    upload(channel, typelinear, 0, record, table);
    QCOMPARE(table.numpts, numpts);
    QStringList points;
    for (const QString &request : channel.requests()) {
        // The length check leaves out the bare RB that asks for the count.
        if (request.startsWith(QLatin1String("RB")) && request.size() > 2)
            points << request;
    }
    QCOMPARE(points.size(), numpts);
    if (numpts == 0) {
        QCOMPARE(table.linpoints[0][0], 42.0);
        QVERIFY(!channel.trace.contains(QStringLiteral("sleep 200")));
    } else {
        QCOMPARE(points.last(), QStringLiteral("RB102"));
        QCOMPARE(table.linpoints[100][0], 102.0);
        QCOMPARE(table.linpoints[100][1], -102.0);
        QCOMPARE(channel.trace.last(), QStringLiteral("sleep 200"));
    }
}

void UploadTest::unitWithoutLinearizationKeepsTable()
{
    ScriptedChannel channel;
    SetupRecord record;
    BreakpointTable table;
    table.numpts = 7;
    table.linpoints[6] = {1, 2};
    const BreakpointTable before = table;
    // With these type bits RB is never sent, so numpts stays 7; a unit that is asked and answers
    // "2" ends with 0 instead.
    upload(channel, typelimits | typemulti | typedualanalog, 2, record, table);
    QVERIFY(!channel.requests().contains(QStringLiteral("RB")));
    QCOMPARE(table.numpts, before.numpts);
    QCOMPARE(table.linpoints, before.linpoints);
}

void UploadTest::repliesAreStoredExactly()
{
    ScriptedChannel channel;
    channel.answer(QStringLiteral("Ru"), QStringLiteral(" IN"));
    channel.answer(QStringLiteral("RO"), QStringLiteral("COMMAND ERROR"));
    // An empty reply is stored as empty text, while the silent RS below ends up as "TIMEOUT ERROR"
    // in its field.
    channel.answer(QStringLiteral("RP"), QString());
    channel.silence(QStringLiteral("RS"));
    SetupRecord record;
    record.SSIType = QStringLiteral("24G"); // not a field of this unit
    // Also preset, to show that the upload leaves this field as it was.
    record.enableflag = QStringLiteral("A");
    BreakpointTable table;
    upload(channel, 0, 0, record, table);
    QCOMPARE(record.Units, QStringLiteral(" IN"));
    QCOMPARE(record.Offset, QStringLiteral("COMMAND ERROR"));
    QCOMPARE(record.Places, QString());
    QCOMPARE(record.QmxScale, QStringLiteral("TIMEOUT ERROR"));
    QCOMPARE(record.Gradient, QStringLiteral("OK"));
    QCOMPARE(record.SSIType, QStringLiteral("24G"));
    QCOMPARE(record.enableflag, QStringLiteral("A"));
}

void UploadTest::repeatedCodesLetTheSecondReplyWin()
{
    ScriptedChannel channel;
    // Rr and Rs are each sent twice for the same field, so the later reply replaces the earlier
    // one.
    channel.answerInTurn(QStringLiteral("Rr"), {QStringLiteral("10"), QStringLiteral("20")});
    channel.answerInTurn(QStringLiteral("Rs"), {QStringLiteral("1"), QStringLiteral("2")});
    // Rm is also sent twice, but for two different fields: the first reply goes to Recirculations
    // and the second to dispmag, so swapping the two requests would swap the values.
    channel.answerInTurn(QStringLiteral("Rm"), {QStringLiteral("4"), QStringLiteral("3")});
    SetupRecord record;
    BreakpointTable table;
    upload(channel, typelimits | typedualanalog | typemulti | typerecirc, 0, record, table);
    QCOMPARE(record.AnalogRange, QStringLiteral("20"));
    QCOMPARE(record.AnalogStart, QStringLiteral("2"));
    QCOMPARE(record.Recirculations, QStringLiteral("4"));
    QCOMPARE(record.dispmag, QStringLiteral("3"));
}

// No application object is created, so tests added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(UploadTest)
#include "uploadtest.moc"
