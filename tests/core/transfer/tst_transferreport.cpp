/*
 * Checks how TransferReport sorts the outcomes of requests and words them for the user. The first
 * tests feed a report by hand or through one scripted request, the next ones run LinearityDownload
 * on a ScriptedChannel, and the last runs both kinds of download over a real line to a simulated
 * unit. A report keeps three things apart: entries for single requests that failed, a cut by a
 * reply without end, and a line or unit that went away midway. Each of them makes the transfer
 * incomplete, but their texts differ.
 */
#include "linkfixture.h"
#include "scriptedchannel.h"

#include "core/data/breakpointtable.h"
#include "core/linearity/linearitydownload.h"
#include "core/data/devicetype.h"
#include "core/data/setuprecord.h"
#include "core/transfer/download.h"
#include "core/transfer/transferreport.h"

#include <QtTest>

using namespace DeviceType;
using Problem = TransferReport::Problem;

// How a transfer tells what did not get across: which outcomes count, the
// box texts, and the linearity download's report.
class TransferReportTest : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data();
    void outcomes();
    void warningListsTenThenCounts_data();
    void warningListsTenThenCounts();
    void cutNamesTheRequest();
    void linearityDownloadReports();
    void linearityDownloadStopsAtCut();
    void unansweredOnRealLine_data();
    void unansweredOnRealLine();
};

// One row for each way a request can end. An empty reply is still a reply, and only the exact
// upper-case error word is a refusal. A reply without end notes no entry and is the one outcome
// that tells the caller to stop.
void TransferReportTest::outcomes_data()
{
    QTest::addColumn<QString>("script"); // "silent", "runaway" or a reply
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<QString>("described"); // empty: nothing noted
    QTest::newRow("answered") << QStringLiteral("1.5") << true << QString();
    QTest::newRow("empty reply") << QString() << true << QString();
    QTest::newRow("timed out") << QStringLiteral("silent") << true
                               << QStringLiteral("OFFSET (RO): no reply");
    QTest::newRow("refused") << QStringLiteral("COMMAND ERROR") << true
                             << QStringLiteral("OFFSET (RO): refused (COMMAND ERROR)");
    QTest::newRow("error word in lower case is a reply") << QStringLiteral("command error")
                                                         << true << QString();
    QTest::newRow("without end") << QStringLiteral("runaway") << false << QString();
}

void TransferReportTest::outcomes()
{
    QFETCH(QString, script);
    QFETCH(bool, goOn);
    QFETCH(QString, described);
    ScriptedChannel channel;
    const QString code = QStringLiteral("RO");
    // The script column holds either one of two key words or the reply itself, so "silent" and
    // "runaway" cannot be used as reply texts here.
    if (script == QLatin1String("silent"))
        channel.silence(code);
    else if (script == QLatin1String("runaway"))
        channel.runaway(code);
    else
        channel.answer(code, script);
    TransferReport report;
    // check() needs the result of this very request, so it is called straight after it on the same
    // channel. Its return value tells the caller whether to go on.
    const bool answered = channel.sendmessage(QStringLiteral("$1RO"), false);
    QCOMPARE(report.check(channel, answered, QStringLiteral("$1RO"), QStringLiteral("OFFSET"), code),
             goOn);
    QCOMPARE(report.cut(), !goOn);
    // The request is kept in full, with its "$1", and is empty as long as nothing was cut.
    QCOMPARE(report.cutRequest(), goOn ? QString() : QStringLiteral("$1RO"));
    // Being complete takes both: no cut and no entry. The runaway row has no entry and is still
    // incomplete.
    QCOMPARE(report.complete(), goOn && described.isEmpty());
    QStringList lines;
    for (const TransferReport::Entry &entry : report.entries())
        lines << TransferReport::describe(entry);
    QCOMPARE(lines, described.isEmpty() ? QStringList() : QStringList {described});
}

// The rows sit around the limit of ten. Ten entries are all listed with no closing line; eleven
// give ten and "and 1 more", not the eleventh entry.
void TransferReportTest::warningListsTenThenCounts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("last");
    QTest::newRow("one") << 1 << 1 << QStringLiteral("LIMIT LO 1 (SL1L): refused (COMMAND ERROR)");
    QTest::newRow("ten") << 10 << 10 << QStringLiteral("LIMIT LO 10 (SL10L): refused (COMMAND ERROR)");
    QTest::newRow("eleven") << 11 << 10 << QStringLiteral("and 1 more");
    QTest::newRow("thirty") << 30 << 10 << QStringLiteral("and 20 more");
}

void TransferReportTest::warningListsTenThenCounts()
{
    QFETCH(int, count);
    QFETCH(int, listed);
    QFETCH(QString, last);
    TransferReport report(TransferReport::Kind::Download);
    // The members go in as label, code, problem and request, with the last one left empty. For n =
    // 1 the line becomes "LIMIT LO 1 (SL1L): refused (COMMAND ERROR)"; the request "$1SL1L7" does
    // not show in it.
    for (int n = 1; n <= count; ++n)
        report.add({QStringLiteral("LIMIT LO %1").arg(n), QStringLiteral("SL%1L").arg(n),
                    Problem::Refused, QStringLiteral("$1SL%1L7").arg(n), QString()});
    const QStringList lines = report.warningText().split(u'\n');
    QCOMPARE(lines.first(), QStringLiteral("The download to the QMX is incomplete. The unit did "
                                           "not take these values:"));
    // One heading, the listed entries and, past ten, the closing count: 10 entries make 11 lines,
    // while 11 and 30 both make 12.
    QCOMPARE(lines.size(), 1 + listed + (count > listed ? 1 : 0));
    QCOMPARE(lines.last(), last);
}

void TransferReportTest::cutNamesTheRequest()
{
    // The kind given to the constructor picks the wording, "upload" here and "linearity download"
    // below, so a report made with the wrong kind would blame the wrong transfer.
    TransferReport upload(TransferReport::Kind::Upload);
    upload.setCut(QStringLiteral("$1RS"));
    QCOMPARE(upload.cutText(), QStringLiteral("The reply to $1RS did not end. The upload was stopped."));
    TransferReport lin(TransferReport::Kind::LinearityDownload);
    lin.setCut(QStringLiteral("$1SB1,1.5"));
    QVERIFY(lin.cutText().contains(QStringLiteral("$1SB1,1.5")));
    QVERIFY(lin.cutText().contains(QStringLiteral("linearity download was stopped")));
    QVERIFY(!lin.complete());
}

namespace {
// Row n becomes the request "SBn,n.5", which lets the tests name a row by its text. numpts has to
// agree with the rows filled in.
BreakpointTable threeRows()
{
    BreakpointTable table;
    table.numpts = 3;
    table.linpoints[0] = {1, 1.5};
    table.linpoints[1] = {2, 2.5};
    table.linpoints[2] = {3, 3.5};
    table.linearity = 1;
    return table;
}
} // namespace

// Every request of the linearity download is one the unit should take; each
// one that times out or is refused is named, rows by their place in the
// table, and the download still runs to its end.
void TransferReportTest::linearityDownloadReports()
{
    ScriptedChannel channel;
    // Three failures of two sorts, at the start, in the middle and at the end, to show that none
    // of them stops the run.
    channel.silence(QStringLiteral("St"));
    channel.answer(QStringLiteral("SB2,2.5"), QStringLiteral("COMMAND ERROR"));
    channel.answer(QStringLiteral("WP"), QStringLiteral("COMMAND ERROR"));
    const TransferReport report = LinearityDownload(channel, QStringLiteral("1"), [](int) {})
                                      .run(typelinear, threeRows(), QStringLiteral("NEG"));
    // "NEG" sends the rows from last to first, between "St" and "Sb". With "POS" they go from
    // first to last, as the next test shows.
    QCOMPARE(channel.requests(), QString::fromLatin1("WE St SB3,3.5 SB2,2.5 SB1,1.5 Sb Sl WP")
                                     .split(u' '));
    QStringList lines;
    for (const TransferReport::Entry &entry : report.entries())
        lines << TransferReport::describe(entry);
    // The row is called point 2 for its place in the table, although it is also the second one
    // sent. "St" and "WP" have no label, so their codes stand alone.
    QCOMPARE(lines, QStringList({QStringLiteral("St: no reply"),
                                 QStringLiteral("LINEARITY POINT 2 (SB): refused (COMMAND ERROR)"),
                                 QStringLiteral("WP: refused (COMMAND ERROR)")}));
    QVERIFY(report.warningText().startsWith(QStringLiteral("The linearity download")));
}

void TransferReportTest::linearityDownloadStopsAtCut()
{
    ScriptedChannel channel;
    // Only the second row runs away, so the requests before it show that the download had got
    // going normally.
    channel.runaway(QStringLiteral("SB2,2.5"));
    QList<int> pauses;
    QList<bool> shown;
    LinearityDownload::Progress progress;
    progress.setVisible = [&shown](bool visible) { shown << visible; };
    const TransferReport report =
        LinearityDownload(channel, QStringLiteral("1"), [&pauses](int ms) { pauses << ms; })
            .run(typelinear, threeRows(), QStringLiteral("POS"), progress);
    // After the runaway reply nothing more may go out: no third row, no "Sb" or "Sl", and no "WP".
    QCOMPARE(channel.requests(), QString::fromLatin1("WE St SB1,1.5 SB2,2.5").split(u' '));
    QVERIFY(report.cut());
    QCOMPARE(report.cutRequest(), QStringLiteral("$1SB2,2.5"));
    // The progress display has to be hidden again on this early way out too, or it would stay on
    // screen. The outer brackets are needed because the macro would otherwise split its arguments
    // at the comma inside the braces.
    QCOMPARE(shown, (QList<bool> {true, false}));
    // The stopped run makes a single pause of 50 in all.
    QCOMPARE(pauses, QList<int> {50});
}

namespace {

// Blanks part the options, so no option in a data row may contain one. Empty parts are skipped.
QStringList words(const char *line)
{
    return QString::fromLatin1(line).split(u' ', Qt::SkipEmptyParts);
}

// The texts a start/stop unit without options takes.
SetupRecord plainRecord()
{
    // Places and ZeroMode differ from what the simulated unit starts with, 4 against 3 and 2
    // against 0. That way the stored value shows whether the set request was taken.
    SetupRecord record;
    record.Units = QStringLiteral("MM");
    record.dirsense = QStringLiteral("NEG");
    record.Places = QStringLiteral("4");
    record.QmxScale = QStringLiteral("1.5");
    record.RemoteZero = QStringLiteral("USER");
    record.ZeroMode = QStringLiteral("2");
    record.Offset = QStringLiteral("7.25");
    record.Gradient = QStringLiteral("9.5");
    return record;
}

} // namespace

// The number in the option says how many requests are answered; the next one is the one in doubt.
// With 4, "WE", "Su", "Sd" and "SP" are answered and "SS" is the fifth. A refusal counts as an
// answer: with 7 and "SP" refused, the one in doubt is the eighth, "SO". Adding a request to a
// download or changing the order moves these numbers and lists.
void TransferReportTest::unansweredOnRealLine_data()
{
    QTest::addColumn<QString>("sim");
    QTest::addColumn<bool>("linearity"); // the linearity download, else the setup's
    QTest::addColumn<QStringList>("box");
    QTest::addColumn<QString>("held"); // "code=text" the unit holds afterwards

    // The headings come in this order, and one with nothing under it is left out. Refused values
    // follow at the end under a heading of their own.
    const QString taken = QStringLiteral("The unit took these values:");
    const QString maybe = QStringLiteral("The unit may have taken these values (sent, no reply):");
    const QString notSent = QStringLiteral("These values were not sent:");
    // Requests 1 to 4 are answered; the fifth, "SS", goes out and the line
    // is gone before its reply.
    QTest::newRow("line gone during a request")
        << QStringLiteral("--model R --vanish-after 4") << false
        << QStringList {QStringLiteral("The download to the QMX is incomplete: the line to the "
                                       "unit failed at SCALE (SS)."),
                        taken, QStringLiteral("WE"), QStringLiteral("UNITS (Su)"),
                        QStringLiteral("DIR SENSE (Sd)"), QStringLiteral("DEC PLACES (SP)"),
                        maybe, QStringLiteral("SCALE (SS)"),
                        notSent, QStringLiteral("REMOTE ZERO (Sz)"), QStringLiteral("ZERO MODE (SZ)"),
                        QStringLiteral("OFFSET (SO)"), QStringLiteral("GRADIENT (SG)"),
                        QStringLiteral("WP")}
        << QStringLiteral("RP=4");
    // A refusal is still one: the unit answered, and holds its old value.
    QTest::newRow("line gone, a value refused before")
        << QStringLiteral("--model R --vanish-after 7 --refuse SP") << false
        << QStringList {QStringLiteral("The download to the QMX is incomplete: the line to the "
                                       "unit failed at OFFSET (SO)."),
                        taken, QStringLiteral("WE"), QStringLiteral("UNITS (Su)"),
                        QStringLiteral("DIR SENSE (Sd)"), QStringLiteral("SCALE (SS)"),
                        QStringLiteral("REMOTE ZERO (Sz)"), QStringLiteral("ZERO MODE (SZ)"),
                        maybe, QStringLiteral("OFFSET (SO)"),
                        notSent, QStringLiteral("GRADIENT (SG)"), QStringLiteral("WP"),
                        QStringLiteral("The unit did not take these values:"),
                        QStringLiteral("DEC PLACES (SP): refused (COMMAND ERROR)")}
        << QStringLiteral("RP=3");
    // Nothing was answered, so the heading for taken values is missing and the text goes straight
    // to what may have been taken. The unit keeps its old 3 decimal places.
    QTest::newRow("line gone at the first request")
        << QStringLiteral("--model R --vanish-after 0") << false
        << QStringList {QStringLiteral("The download to the QMX is incomplete: the line to the "
                                       "unit failed at WE."),
                        maybe, QStringLiteral("WE"),
                        notSent, QStringLiteral("UNITS (Su)"), QStringLiteral("DIR SENSE (Sd)"),
                        QStringLiteral("DEC PLACES (SP)"), QStringLiteral("SCALE (SS)"),
                        QStringLiteral("REMOTE ZERO (Sz)"), QStringLiteral("ZERO MODE (SZ)"),
                        QStringLiteral("OFFSET (SO)"), QStringLiteral("GRADIENT (SG)"),
                        QStringLiteral("WP")}
        << QStringLiteral("RP=3");
    // A unit that falls silent on a line that stays up: every request went
    // out, so any of them may have been taken.
    QTest::newRow("unit falls silent")
        << QStringLiteral("--model R --mute-after 6") << false
        << QStringList {QStringLiteral("The download to the QMX is incomplete: no reply from the "
                                       "unit to ZERO MODE (SZ)."),
                        taken, QStringLiteral("WE"), QStringLiteral("UNITS (Su)"),
                        QStringLiteral("DIR SENSE (Sd)"), QStringLiteral("DEC PLACES (SP)"),
                        QStringLiteral("SCALE (SS)"), QStringLiteral("REMOTE ZERO (Sz)"),
                        maybe, QStringLiteral("ZERO MODE (SZ)"),
                        // The unit gave no version after that time-out: the
                        // rest was not sent at all.
                        notSent, QStringLiteral("OFFSET (SO)"),
                        QStringLiteral("GRADIENT (SG)"), QStringLiteral("WP")}
        << QStringLiteral("RZ=0");
    // "WE", "St" and the first row use up the three answers, which leaves the second row in doubt.
    // The headings speak of requests here and of values for the setup.
    QTest::newRow("linearity download, line gone during a row")
        << QStringLiteral("--model R-LIN --vanish-after 3") << true
        << QStringList {QStringLiteral("The linearity download to the QMX is incomplete: the "
                                       "line to the unit failed at LINEARITY POINT 2 (SB)."),
                        QStringLiteral("The unit took these requests:"), QStringLiteral("WE"),
                        QStringLiteral("St"), QStringLiteral("LINEARITY POINT 1 (SB)"),
                        QStringLiteral("The unit may have taken these requests (sent, no reply):"),
                        QStringLiteral("LINEARITY POINT 2 (SB)"),
                        QStringLiteral("These requests were not sent:"),
                        QStringLiteral("LINEARITY POINT 3 (SB)"), QStringLiteral("Sb"),
                        QStringLiteral("Sl"), QStringLiteral("WP")}
        << QString();
}

// What a download cut by the line, or by a unit gone silent, says the unit
// holds: what it answered it took, what went out unanswered it may have
// taken, and what never went out it did not get. Through the real exchange
// on a pseudo-terminal.
void TransferReportTest::unansweredOnRealLine()
{
    QFETCH(QString, sim);
    QFETCH(bool, linearity);
    QFETCH(QStringList, box);
    QFETCH(QString, held);
    // Has to outlive the download below, which works on the exchange the fixture holds.
    LinkFixture line;
    START_LINE(line, words(qPrintable(sim)) << QStringLiteral("--enable") << QStringLiteral("none"));
    // Starts out as a plain report and is replaced as a whole by the one that run() returns, so
    // the wording follows the download that was made.
    TransferReport report;
    if (linearity) {
        report = LinearityDownload(*line.exchange, QStringLiteral("1"), [](int) {})
                     .run(typelinear, threeRows(), QStringLiteral("POS"));
    } else {
        Download download(*line.exchange, QStringLiteral("1"), 0, 0);
        download.setSleep([](int) {});
        report = download.run(plainRecord());
    }
    // The whole text is compared line by line, so a heading or entry too many, or in another
    // place, fails the row.
    QCOMPARE(report.warningText().split(u'\n'), box);
    QVERIFY(!report.complete());
    // A lost line or a silent unit is not a cut, although the download ends early in both cases.
    QVERIFY(!report.cut());
    // Only the "--vanish-after" rows lose the line. After "--mute-after" the line is still up, and
    // the report must not blame it.
    QCOMPARE(report.lineFailed(), sim.contains(QLatin1String("vanish")));
    // Asks the simulated unit itself, at the address the download used, what it holds now. "RP=4"
    // is split at the first "=" into the read code and its text. The linearity row leaves this
    // empty and is not checked.
    if (!held.isEmpty())
        QCOMPARE(line.host->storedSetup(1).value(held.section(u'=', 0, 0)),
                 held.section(u'=', 1));
}

// Creates a QCoreApplication and no GUI, so the tests on the pseudo-terminal can run without a
// display.
QTEST_GUILESS_MAIN(TransferReportTest)
#include "tst_transferreport.moc"
