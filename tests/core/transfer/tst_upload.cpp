/*
 * Feeds Upload with replies scripted by hand and checks what it stores, what it reports and in
 * which order it acts. A test sets the answers in a ScriptedChannel, runs the upload, then looks
 * at the record, the table, the TransferReport or the channel's trace. Where the channel also
 * serves as progress sink and sleeper, requests, progress steps and pauses land in one trace, so
 * their order can be compared. A code without a script is answered "OK". Scripts must be in place
 * before the upload runs.
 */
#include "scriptedchannel.h"

#include "core/data/breakpointtable.h"
#include "core/data/devicetype.h"
#include "core/data/setuprecord.h"
#include "core/transfer/transferreport.h"
#include "core/transfer/upload.h"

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
    void reportNamesWhatDidNotComeAcross_data();
    void reportNamesWhatDidNotComeAcross();
    void replyWithoutEndStopsAtOnce_data();
    void replyWithoutEndStopsAtOnce();

private:
    // Returns the trace and drops the report; tests that need the report build their own Upload.
    static QStringList upload(ScriptedChannel &channel, quint16 qmxtype, qint16 enable,
                              SetupRecord &record, BreakpointTable &table);
};

QStringList UploadTest::upload(ScriptedChannel &channel, quint16 qmxtype, qint16 enable,
                               SetupRecord &record, BreakpointTable &table)
{
    Upload upload(channel, QStringLiteral("1"), qmxtype, enable);
    // Progress and pauses both go to the channel that logs the requests. With separate logs, their
    // order relative to each other would be lost.
    upload.setProgress(&channel);
    upload.setSleep(channel.sleeper());
    upload.run(record, table);
    return channel.trace;
}

// Splits at "|" because trace entries such as "range 0..2" and "sleep 50" contain blanks
// themselves.
static QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char('|'));
}

void UploadTest::progressAndPausesWithoutBreakpoints()
{
    ScriptedChannel channel;
    // The reply to RB is two more than the number of points, so "2" means an empty table.
    channel.answer(QStringLiteral("RB"), QStringLiteral("2"));
    SetupRecord record;
    BreakpointTable table;
    // A count left from earlier, which the upload has to reset to 0.
    table.numpts = 4;
    const QStringList trace = upload(channel, typelinear, 1, record, table);
    // The pause of 50 comes before the first request. With no points the second range is still
    // 0..1 and goes straight to its end, without a closing pause.
    QCOMPARE(trace, words("range 0..2|value 0|sleep 50|$1Rd|$1Ru|$1RP|$1RS|$1Rz|$1RZ|$1RO|$1RE|"
                          "value 1|$1RG|value 2|$1RB|range 0..1|value 1"));
    QCOMPARE(table.numpts, 0);
}

void UploadTest::breakpointsAreReadInOrder()
{
    ScriptedChannel channel;
    // 5 - 2 = 3 points, read with RB2 to RB4 into rows 0 to 2.
    channel.answer(QStringLiteral("RB"), QStringLiteral("5"));
    channel.answer(QStringLiteral("RB2"), QStringLiteral("1,1.01"));
    channel.answer(QStringLiteral("RB3"), QStringLiteral("2,2.02"));
    channel.answer(QStringLiteral("RB4"), QStringLiteral("3,3.03"));
    SetupRecord record;
    BreakpointTable table;
    // Marks the first row behind the three points, to show whether the upload writes too far.
    table.linpoints[3] = {9, 9};
    const QStringList trace = upload(channel, typelinear | typessi, 0, record, table);
    const int rb = int(trace.indexOf(QStringLiteral("$1RB")));
    // indexOf gives -1 when RB was not sent; this stops the test before that is used as a start
    // position.
    QVERIFY(rb > 0);
    // The progress value is set before each point is read, so value 2 precedes RB3. The last value
    // is repeated after RB4, and the pause of 200 follows only once points have been read.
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
    // Row 2 belongs to RB4, whose refusal must overwrite these old numbers with zeros.
    table.linpoints[2] = {5, 5};
    upload(channel, typelinear, 0, record, table);
    QCOMPARE(table.numpts, 4);
    // A single number fills both columns, so "7" gives {7, 7}. An error word gives {0, 0} but
    // still takes up its row, and blanks around the comma do not matter.
    const std::array<double, 2> expected[] = {{12.5, 12.48}, {7, 7}, {0, 0}, {3.5, 3.6}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(table.linpoints[i][0], expected[i][0]);
        QCOMPARE(table.linpoints[i][1], expected[i][1]);
    }
}

void UploadTest::countOutsideTableIsClamped_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("numpts");
    // 1 - 2 would be -1 and is raised to 0. A time-out or an error word yields no number and also
    // ends at 0.
    QTest::newRow("1") << QStringLiteral("1") << 0;
    QTest::newRow("time-out") << QString() << 0;
    QTest::newRow("command error") << QStringLiteral("COMMAND ERROR") << 0;
    // 103 - 2 = 101 is exactly the size of the table; 104 would give 102 points and is cut to 101.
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
    // The time-out row holds a null string, which isNull() tells from a reply that is merely
    // empty.
    if (reply.isNull())
        channel.silence(QStringLiteral("RB"));
    else
        channel.answer(QStringLiteral("RB"), reply);
    // Point k answers with "k,-k", which ties every row to its request: RB102 fills row 100 with
    // 102 and -102. RB103 gets an answer too, although no row is left for it.
    for (int k = 2; k <= 103; ++k)
        channel.answer(QStringLiteral("RB%1").arg(k), QStringLiteral("%1,%2").arg(k).arg(-k));
    SetupRecord record;
    BreakpointTable table;
    // Shows in the rows with no points that row 0 was not written.
    table.linpoints[0] = {42, 43};
    upload(channel, typelinear, 0, record, table);
    QCOMPARE(table.numpts, numpts);
    QStringList points;
    for (const QString &request : channel.requests()) {
        // This channel lists requests without "$1", unlike its trace. The size check leaves out RB
        // itself, which asks for the count and not for a point.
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
    // A full copy, so the comparison at the end covers rows beyond the marked one as well.
    const BreakpointTable before = table;
    upload(channel, typelimits | typemulti | typedualanalog, 2, record, table);
    QVERIFY(!channel.requests().contains(QStringLiteral("RB")));
    QCOMPARE(table.numpts, before.numpts);
    QCOMPARE(table.linpoints, before.linpoints);
}

void UploadTest::repliesAreStoredExactly()
{
    ScriptedChannel channel;
    // The leading blank has to survive: replies are stored untrimmed.
    channel.answer(QStringLiteral("Ru"), QStringLiteral(" IN"));
    channel.answer(QStringLiteral("RO"), QStringLiteral("COMMAND ERROR"));
    channel.answer(QStringLiteral("RP"), QString());
    channel.silence(QStringLiteral("RS"));
    SetupRecord record;
    record.SSIType = QStringLiteral("24G"); // not a field of this unit
    // With enable 0 the flag is not requested, so this old text must stay.
    record.enableflag = QStringLiteral("A");
    BreakpointTable table;
    upload(channel, 0, 0, record, table);
    QCOMPARE(record.Units, QStringLiteral(" IN"));
    QCOMPARE(record.Offset, QStringLiteral("COMMAND ERROR"));
    QCOMPARE(record.Places, QString());
    // A time-out is stored as text in the field, just like the unit's own error words.
    QCOMPARE(record.QmxScale, QStringLiteral("TIMEOUT ERROR"));
    QCOMPARE(record.Gradient, QStringLiteral("OK"));
    QCOMPARE(record.SSIType, QStringLiteral("24G"));
    QCOMPARE(record.enableflag, QStringLiteral("A"));
}

void UploadTest::repeatedCodesLetTheSecondReplyWin()
{
    ScriptedChannel channel;
    // Rr and Rs are each asked twice for the same field, so the later reply stays.
    channel.answerInTurn(QStringLiteral("Rr"), {QStringLiteral("10"), QStringLiteral("20")});
    channel.answerInTurn(QStringLiteral("Rs"), {QStringLiteral("1"), QStringLiteral("2")});
    channel.answerInTurn(QStringLiteral("Rm"), {QStringLiteral("4"), QStringLiteral("3")});
    SetupRecord record;
    BreakpointTable table;
    upload(channel, typelimits | typedualanalog | typemulti | typerecirc, 0, record, table);
    QCOMPARE(record.AnalogRange, QStringLiteral("20"));
    QCOMPARE(record.AnalogStart, QStringLiteral("2"));
    // Rm is asked twice as well, but for two fields: the first reply goes to Recirculations and
    // the second to dispmag, so here neither is lost.
    QCOMPARE(record.Recirculations, QStringLiteral("4"));
    QCOMPARE(record.dispmag, QStringLiteral("3"));
}

using Script = QList<QPair<QString, QString>>; // code, reply ("silent": time-out)

// Must run after the default answers, since a row may replace one of them, as the row with RB "4"
// does.
static void applyScript(ScriptedChannel &channel, const Script &script)
{
    for (const auto &[code, reply] : script) {
        if (reply == QLatin1String("silent"))
            channel.silence(code);
        else
            channel.answer(code, reply);
    }
}

void UploadTest::reportNamesWhatDidNotComeAcross_data()
{
    QTest::addColumn<int>("qmxtype");
    QTest::addColumn<Script>("script");
    QTest::addColumn<QStringList>("named");
    const QString refused = QStringLiteral("COMMAND ERROR");
    const QString silent = QStringLiteral("silent");
    QTest::newRow("all answered") << 0 << Script() << QStringList();
    // The script names RO first, yet RS leads the expected list: entries follow the order of the
    // requests.
    QTest::newRow("general values, in request order")
        << 0 << Script {{QStringLiteral("RO"), refused}, {QStringLiteral("RS"), silent}}
        << QStringList {QStringLiteral("SCALE (RS): no reply"),
                        QStringLiteral("OFFSET (RO): refused (COMMAND ERROR)")};
    QTest::newRow("a limit and the enable flag")
        << int(typelimits)
        << Script {{QStringLiteral("RL3U"), silent}, {QStringLiteral("RE"), refused}}
        << QStringList {QStringLiteral("ENABLE FLAG (RE): refused (COMMAND ERROR)"),
                        QStringLiteral("LIMIT HI 3 (RL3U): no reply")};
    QTest::newRow("breakpoint count")
        << int(typelinear) << Script {{QStringLiteral("RB"), silent}}
        << QStringList {QStringLiteral("LINEARITY POINTS (RB): no reply")};
    // 4 - 2 = 2 points, and RB3 reads the second one, so the report says point 2. Numbers in the
    // report count from 1 and are one below the code.
    QTest::newRow("one breakpoint")
        << int(typelinear)
        << Script {{QStringLiteral("RB"), QStringLiteral("4")}, {QStringLiteral("RB3"), refused}}
        << QStringList {QStringLiteral("LINEARITY POINT 2 (RB3): refused (COMMAND ERROR)")};
}

// The upload still stores every reply, error words included, and runs to
// its end; the report names each value that is not the unit's.
void UploadTest::reportNamesWhatDidNotComeAcross()
{
    QFETCH(int, qmxtype);
    QFETCH(Script, script);
    QFETCH(QStringList, named);
    ScriptedChannel channel;
    channel.answer(QStringLiteral("RB"), QStringLiteral("2"));
    applyScript(channel, script);
    SetupRecord record;
    BreakpointTable table;
    // Enable is 1 in every row, so that RE is requested and the row refusing it has an effect.
    Upload upload(channel, QStringLiteral("1"), quint16(qmxtype), 1);
    const TransferReport report = upload.run(record, table);
    QStringList lines;
    for (const TransferReport::Entry &entry : report.entries())
        lines << TransferReport::describe(entry);
    QCOMPARE(lines, named);
    QCOMPARE(report.complete(), named.isEmpty());
    // Refusals and time-outs make a report incomplete, but they do not cut the upload short.
    QVERIFY(!report.cut());
    // Error words are stored as before, and later reads still go out.
    const bool offsetRefused =
        script.contains(qMakePair(QStringLiteral("RO"), QStringLiteral("COMMAND ERROR")));
    QCOMPARE(record.Offset, offsetRefused ? QStringLiteral("COMMAND ERROR") : QStringLiteral("OK"));
    QCOMPARE(record.Gradient, QStringLiteral("OK"));
}

void UploadTest::replyWithoutEndStopsAtOnce_data()
{
    QTest::addColumn<int>("qmxtype");
    QTest::addColumn<QString>("code");
    QTest::newRow("general value") << 0 << QStringLiteral("RS");
    QTest::newRow("limit") << int(typelimits) << QStringLiteral("RL2U");
    QTest::newRow("breakpoint count") << int(typelinear) << QStringLiteral("RB");
    QTest::newRow("breakpoint") << int(typelinear) << QStringLiteral("RB3");
}

// A unit that sends without end ends the upload at that request; record and
// table keep what they held before.
void UploadTest::replyWithoutEndStopsAtOnce()
{
    QFETCH(int, qmxtype);
    QFETCH(QString, code);
    ScriptedChannel channel;
    // 5 - 2 = 3 points, so the upload gets past RB2 and reaches RB3, where the last row breaks
    // off.
    channel.answer(QStringLiteral("RB"), QStringLiteral("5"));
    channel.answer(QStringLiteral("Ru"), QStringLiteral("MM"));
    channel.answer(QStringLiteral("RB2"), QStringLiteral("7,8"));
    channel.runaway(code);
    SetupRecord record;
    // The unit answers Ru with "MM" before any of the tested codes. "IN" surviving shows that
    // replies are held back until the upload can no longer be cut; the same goes for the point
    // "7,8" and table row 0.
    record.Units = QStringLiteral("IN");
    BreakpointTable table;
    table.numpts = 1;
    table.linpoints[0] = {1, 2};
    const BreakpointTable before = table;
    Upload upload(channel, QStringLiteral("1"), quint16(qmxtype), 0);
    upload.setProgress(&channel);
    upload.setSleep(channel.sleeper());
    const TransferReport report = upload.run(record, table);
    QVERIFY(report.cut());
    QCOMPARE(report.cutRequest(), QStringLiteral("$1") + code);
    // The faulty request must be the last one sent, with no retry and no further code after it.
    QCOMPARE(channel.requests().last(), code);
    QCOMPARE(channel.trace.filter(QStringLiteral("$1")).last(), QStringLiteral("$1") + code);
    QVERIFY(!channel.trace.contains(QStringLiteral("sleep 200")));
    QCOMPARE(record.Units, QStringLiteral("IN"));
    QCOMPARE(table.numpts, before.numpts);
    QCOMPARE(table.linpoints, before.linpoints);
}

// Creates no application object, so a test added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(UploadTest)
#include "tst_upload.moc"
