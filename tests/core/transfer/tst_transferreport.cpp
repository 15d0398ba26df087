#include "scriptedchannel.h"

#include "core/linearity/breakpointtable.h"
#include "core/linearity/linearitydownload.h"
#include "core/setup/devicetype.h"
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
};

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
    if (script == QLatin1String("silent"))
        channel.silence(code);
    else if (script == QLatin1String("runaway"))
        channel.runaway(code);
    else
        channel.answer(code, script);
    TransferReport report;
    const bool answered = channel.sendmessage(QStringLiteral("$1RO"), false);
    QCOMPARE(report.check(channel, answered, QStringLiteral("$1RO"), QStringLiteral("OFFSET"), code),
             goOn);
    QCOMPARE(report.cut(), !goOn);
    QCOMPARE(report.cutRequest(), goOn ? QString() : QStringLiteral("$1RO"));
    QCOMPARE(report.complete(), goOn && described.isEmpty());
    QStringList lines;
    for (const TransferReport::Entry &entry : report.entries())
        lines << TransferReport::describe(entry);
    QCOMPARE(lines, described.isEmpty() ? QStringList() : QStringList {described});
}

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
    for (int n = 1; n <= count; ++n)
        report.add({QStringLiteral("LIMIT LO %1").arg(n), QStringLiteral("SL%1L").arg(n),
                    Problem::Refused, QStringLiteral("$1SL%1L7").arg(n), QString()});
    const QStringList lines = report.warningText().split(u'\n');
    QCOMPARE(lines.first(), QStringLiteral("The download to the QMX is incomplete. The unit did "
                                           "not take these values:"));
    QCOMPARE(lines.size(), 1 + listed + (count > listed ? 1 : 0));
    QCOMPARE(lines.last(), last);
}

void TransferReportTest::cutNamesTheRequest()
{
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
    channel.silence(QStringLiteral("St"));
    channel.answer(QStringLiteral("SB2,2.5"), QStringLiteral("COMMAND ERROR"));
    channel.answer(QStringLiteral("WP"), QStringLiteral("COMMAND ERROR"));
    const TransferReport report = LinearityDownload(channel, QStringLiteral("1"), [](int) {})
                                      .run(typelinear, threeRows(), QStringLiteral("NEG"));
    QCOMPARE(channel.requests(), QString::fromLatin1("WE St SB3,3.5 SB2,2.5 SB1,1.5 Sb Sl WP")
                                     .split(u' '));
    QStringList lines;
    for (const TransferReport::Entry &entry : report.entries())
        lines << TransferReport::describe(entry);
    QCOMPARE(lines, QStringList({QStringLiteral("St: no reply"),
                                 QStringLiteral("LINEARITY POINT 2 (SB): refused (COMMAND ERROR)"),
                                 QStringLiteral("WP: refused (COMMAND ERROR)")}));
    QVERIFY(report.warningText().startsWith(QStringLiteral("The linearity download")));
}

void TransferReportTest::linearityDownloadStopsAtCut()
{
    ScriptedChannel channel;
    channel.runaway(QStringLiteral("SB2,2.5"));
    QList<int> pauses;
    QList<bool> shown;
    LinearityDownload::Progress progress;
    progress.setVisible = [&shown](bool visible) { shown << visible; };
    const TransferReport report =
        LinearityDownload(channel, QStringLiteral("1"), [&pauses](int ms) { pauses << ms; })
            .run(typelinear, threeRows(), QStringLiteral("POS"), progress);
    QCOMPARE(channel.requests(), QString::fromLatin1("WE St SB1,1.5 SB2,2.5").split(u' '));
    QVERIFY(report.cut());
    QCOMPARE(report.cutRequest(), QStringLiteral("$1SB2,2.5"));
    QCOMPARE(shown, (QList<bool> {true, false}));
    QCOMPARE(pauses, QList<int> {50});
}

QTEST_APPLESS_MAIN(TransferReportTest)
#include "tst_transferreport.moc"
