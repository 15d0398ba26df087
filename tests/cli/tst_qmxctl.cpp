#include "ctlrunner.h"

#include "core/link/line.h"
#include "core/platform/qtserialportadapter.h"
#include "sim/simhost.h"
#include "simtest.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

// qmxctl as a process against simulated units on pseudo-terminals.
class QmxctlTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void searchFindsNodes();
    void searchAllSpeedsNamesSpeedAndNode();
    void identify_data();
    void identify();
    void copySetupToAnotherUnit();
    void exitCodes_data();
    void exitCodes();
    void watchPrintsPositions_data();
    void watchPrintsPositions();
    void watchEndsOnInterrupt();
    void zeroMakesTheUnitShowZero();
    void help_data();
    void help();
    void uploadNeedsEveryReply_data();
    void uploadNeedsEveryReply();
    void downloadLeavesErrorWordsOut();
    void downloadCutByTheLine();
    void downloadSendsEachValueOnOneLine_data();
    void downloadSendsEachValueOnOneLine();
    void identifyFailsOnFailedLine_data();
    void identifyFailsOnFailedLine();
    void identifyNamesUnknownOptionsOnce();
    void watchCountEndsWhateverTheReplies_data();
    void watchCountEndsWhateverTheReplies();
    void watchNeverPrintsAnEarlierReply_data();
    void watchNeverPrintsAnEarlierReply();
    void sendSaysWhatCameBack_data();
    void sendSaysWhatCameBack();
    void controlBytesAreEscaped();
    void portInUseIsNamed();
    void zeroGivesTheOffsetBack_data();
    void zeroGivesTheOffsetBack();
    void zeroSaysWhatTheUnitHolds_data();
    void zeroSaysWhatTheUnitHolds();
    void portTakesRelativePaths_data();
    void portTakesRelativePaths();
    void logRecordsRequestsWithoutReply();
    void logRecordsLineEvents();
    void logWriteFailureIsReported_data();
    void logWriteFailureIsReported();

private:
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    QTemporaryDir m_dir;
    // Node 1: every option; 2: falls silent early; 4: quadrature; 6: magnet held.
    std::unique_ptr<SimHost> m_host;
};

void QmxctlTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_host = SimTest::startHost(strings({"--node", "1", "--node", "2", "--model", "R",
                                         "--mute-after", "5", "--node", "4", "--model", "Q",
                                         "--node", "6", "--position", "2.5"}));
    QVERIFY(m_host);
    qputenv("QMX_COM4", "/dev/qmx-test-missing");
}

// The qmx-sim program itself, as a technician would run it.
void QmxctlTest::searchFindsNodes()
{
    QProcess sim;
    sim.start(QStringLiteral(QMXSIM_PATH), strings({"--node", "3", "--node", "7"}));
    QVERIFY(sim.waitForStarted());
    QVERIFY(sim.waitForReadyRead(5000));
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();

    const CtlResult result = runCtl({QStringLiteral("--port"), device, QStringLiteral("search")});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.outLines(), strings({"3", "7"}));
    QCOMPARE(result.code, 0);

    sim.closeWriteChannel();
    QVERIFY(sim.waitForFinished(5000));
}

void QmxctlTest::searchAllSpeedsNamesSpeedAndNode()
{
    // Every node taken, so no probe waits out its time-out.
    QStringList args;
    for (int n = 1; n <= 9; ++n)
        args << QStringLiteral("--node") << QString::number(n);
    const auto host = SimTest::startHost(args);
    QVERIFY(host);
    const CtlResult result = runCtl({QStringLiteral("--port"), host->devicePath(),
                                     QStringLiteral("search"), QStringLiteral("--all-speeds")});
    QCOMPARE(result.code, 0);
    const QStringList lines = result.outLines();
    QCOMPARE(lines.size(), 6 * 9);
    QCOMPARE(lines.first(), QStringLiteral("1200 1"));
    QCOMPARE(lines.at(9 * 3 + 4), QStringLiteral("9600 5"));
    QCOMPARE(lines.last(), QStringLiteral("57600 9"));
}

void QmxctlTest::identify_data()
{
    QTest::addColumn<QStringList>("unit");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("start/stop with limits and linearization")
        << strings({"--model", "RR-LA-LIN"})
        << strings({"version: 12/08/04 QMX-RR-LA-LIN", "model: QMX-RR-LA-LIN 12/08/04",
                    "type: 25 typelimits typelinear typerecirc", "enable: 1 panel/display",
                    "writedelay: 25"});
    QTest::newRow("SSI multimagnet, letters")
        << strings({"--model", "S-MM15", "--enable", "letters"})
        << strings({"version: 12/08/04 QMX-S-MM15", "model: QMX-S-MM15 12/08/04",
                    "type: 6 typessi typemulti", "enable: 2 letters", "writedelay: 25"});
    QTest::newRow("quadrature, no enable input")
        << strings({"--model", "Q", "--enable", "none"})
        << strings({"version: 12/08/04 QMX-Q", "model: QMX-Q 12/08/04", "type: 32 typequad",
                    "enable: 0 none", "writedelay: 25"});
    QTest::newRow("early SSI with limits")
        << strings({"--early", "QMXV1 95", "--early-type", "S", "--early-limits"})
        << strings({"version: QMXV1 95", "model: QMX-S-LA QMXV1 95",
                    "type: 3 typelimits typessi", "enable: 1 panel/display",
                    "writedelay: 200"});
}

void QmxctlTest::identify()
{
    QFETCH(QStringList, unit);
    QFETCH(QStringList, expected);
    const auto host = SimTest::startHost(QStringList {QStringLiteral("--node"), QStringLiteral("3")}
                                         + unit);
    QVERIFY(host);
    const CtlResult result = runCtl(line(host->devicePath(), 3) << QStringLiteral("identify"));
    QCOMPARE(result.err, QString());
    QCOMPARE(result.outLines(), expected);
    QCOMPARE(result.code, 0);
}

void QmxctlTest::copySetupToAnotherUnit()
{
    // The fastest line speed keeps the many transfers short.
    const auto host = SimTest::startHost(
        strings({"--baud", "57600", "--node", "3", "--breakpoints", "1,1.01;5,5.02;3,2.98",
                 "--node", "7", "--breakpoints", "2,2.5"}));
    QVERIFY(host);
    const QString device = host->devicePath();
    const auto line = [&device](int node) {
        return ::line(device, node) << QStringLiteral("--baud") << QStringLiteral("57600");
    };
    // Node 3 set up by hand (in-process, no wire time); send is tested elsewhere.
    host->withLine([](SimLine &units) {
        for (const char *request : {"WE", "SuMM", "SP2", "SdNEG", "SO1.5", "SL2L3.25", "SK0.5", "WP"})
            units.respond(QByteArray("$3") + request);
    });
    QCOMPARE(runCtl(line(3) << QStringLiteral("send") << QStringLiteral("Ru")).outLines(),
             strings({"MM"}));
    const QString file = path("node3.qmx");

    const CtlResult upload = runCtl(line(3) << QStringLiteral("upload") << file);
    QCOMPARE(upload.err, QString());
    QCOMPARE(upload.code, 0);

    const CtlResult before = runCtl(line(7) << QStringLiteral("diff") << file);
    QCOMPARE(before.code, 1);
    QVERIFY(before.outLines().contains(QStringLiteral("UNITS: unit \"IN\", file \"MM\"")));
    QVERIFY(before.outLines().contains(QStringLiteral("LINEARITY POINTS: unit \"1\", file \"3\"")));
    QCOMPARE(before.errLines().size(), 1);

    const CtlResult download =
        runCtl(line(7) << QStringLiteral("download") << QStringLiteral("--verify") << file);
    QCOMPARE(download.err + download.out, QString());
    QCOMPARE(download.code, 0);
    // Sent in falling order (direction NEG); the comparison does not mind the order.
    QCOMPARE(runCtl(line(7) << QStringLiteral("lin-download") << file).code, 0);

    const CtlResult after = runCtl(line(7) << QStringLiteral("diff") << file);
    QCOMPARE(after.out + after.err, QString());
    QCOMPARE(after.code, 0);
    QCOMPARE(host->storedSetup(7), host->storedSetup(3));
}

void QmxctlTest::exitCodes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    const auto row = [](const char *name, const QStringList &args, int code, const char *message) {
        QTest::newRow(name) << args << code << QString::fromLatin1(message);
    };
    row("no command", {}, 2, "no command given");
    row("unknown command", strings({"frob"}), 2, "unknown command frob");
    row("node out of range", strings({"--node", "12", "identify"}), 2, "--node must be one digit");
    row("speed not offered", strings({"--baud", "300", "identify"}), 2, "--baud must be one of");
    row("missing file", strings({"upload"}), 2, "upload needs exactly one file");
    row("option of another command", strings({"identify", "--verify"}), 2, "does not belong");
    row("control character", strings({"send", "R\rV"}), 2, "without control characters");
    row("simulate and port", strings({"--simulate", "--port", "COM2", "identify"}), 2,
        "cannot be used together");
    row("file missing", strings({"@1", "download", "/nonexistent/setup.qmx"}), 3,
        "Cannot read /nonexistent/setup.qmx");
    row("folder missing", strings({"@1", "upload", "/nonexistent/setup.qmx"}), 3,
        "/nonexistent/setup.qmx");
    row("not a setup file", strings({"@1", "diff", "@binary"}), 3, "binary.qmx");
    row("log not writable", strings({"--log", "/nonexistent/qmx.log", "identify"}), 3,
        "Cannot open the log file /nonexistent/qmx.log");
    row("no unit at node", strings({"@5", "identify"}), 1, "No QMX was found on");
    row("no reply at node", strings({"@5", "send", "RV"}), 1, "No reply from node 5");
    row("unit falls silent", strings({"@2", "upload", "@silent"}), 1,
        "stopped answering during the upload");
    row("device missing", strings({"--port", "/dev/qmx-test-missing", "identify"}), 1,
        "Cannot open /dev/qmx-test-missing");
    row("COM port missing", strings({"--port", "COM4", "identify"}), 1,
        "Cannot open COM4: COM4 is /dev/qmx-test-missing, which does not exist");
    row("zero on quadrature", strings({"@4", "zero"}), 1, "not offered for quadrature");
}

void QmxctlTest::exitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFile binary(path("binary.qmx"));
    QVERIFY(binary.open(QIODevice::WriteOnly));
    binary.write(QByteArray("\x00\x01\x02UNITS = IN\r\n", 15));
    binary.close();
    QStringList resolved;
    for (const QString &arg : std::as_const(args)) {
        if (arg == QLatin1String("@binary"))
            resolved << binary.fileName();
        else if (arg == QLatin1String("@silent"))
            resolved << path("silent.qmx");
        else if (arg.startsWith(u'@'))
            resolved << line(m_host->devicePath(), arg.mid(1).toInt());
        else
            resolved << arg;
    }
    const CtlResult result = runCtl(resolved);
    QCOMPARE(result.code, code);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.errLines().size(), 1);
    QVERIFY2(result.err.startsWith(QStringLiteral("qmxctl: ")), qPrintable(result.err));
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY(!QFile::exists(path("silent.qmx")));
}

void QmxctlTest::watchPrintsPositions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("position") << QStringList() << QStringLiteral("^-?\\d+\\.\\d{3}$");
    QTest::newRow("with limits") << strings({"--limits"})
                                 << QStringLiteral("^-?\\d+\\.\\d{3}  (\\?|ON|OFF)( (\\?|ON|OFF)){4}$");
}

void QmxctlTest::watchPrintsPositions()
{
    QFETCH(QStringList, options);
    QFETCH(QString, pattern);
    const CtlResult result = runCtl(line(m_host->devicePath(), 1) << QStringLiteral("watch")
                                    << QStringLiteral("--count") << QStringLiteral("8") << options);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.code, 0);
    const QStringList lines = result.outLines();
    QCOMPARE(lines.size(), 8);
    const QRegularExpression expression(pattern);
    for (const QString &position : lines)
        QVERIFY2(expression.match(position).hasMatch(), qPrintable(position));
    if (!options.isEmpty()) { // switch 2 is polled first, one switch a tick
        QVERIFY2(lines.first().contains(QRegularExpression(QStringLiteral("  \\? (ON|OFF) \\? \\? \\?$"))),
                 qPrintable(lines.first()));
        QVERIFY(!lines.last().contains(u'?'));
    }
}

void QmxctlTest::watchEndsOnInterrupt()
{
    QProcess watch;
    watch.start(QStringLiteral(QMXCTL_PATH), line(m_host->devicePath(), 1) << QStringLiteral("watch"));
    QVERIFY(watch.waitForStarted());
    QVERIFY(watch.waitForReadyRead(10000));
    ::kill(static_cast<pid_t>(watch.processId()), SIGINT);
    QVERIFY(watch.waitForFinished(5000));
    QCOMPARE(watch.exitStatus(), QProcess::NormalExit);
    QCOMPARE(watch.exitCode(), 0);
    QCOMPARE(watch.readAllStandardError(), QByteArray());
}

void QmxctlTest::zeroMakesTheUnitShowZero()
{
    const QStringList unit = line(m_host->devicePath(), 6);
    const CtlResult zero = runCtl(QStringList(unit) << QStringLiteral("zero"));
    QCOMPARE(zero.err, QString());
    QCOMPARE(zero.code, 0);
    QCOMPARE(zero.outLines(), strings({"2.500"}));
    QCOMPARE(runCtl(QStringList(unit) << QStringLiteral("send") << QStringLiteral("RD")).outLines(),
             strings({"0.000"}));
    QCOMPARE(runCtl(QStringList(unit) << QStringLiteral("send") << QStringLiteral("RO")).outLines(),
             strings({"2.500"}));
}

void QmxctlTest::help_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("general") << QString();
    for (const char *command : {"search", "identify", "upload", "download", "lin-download", "diff",
                                "watch", "zero", "send"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

void QmxctlTest::help()
{
    QFETCH(QString, command);
    QStringList args;
    if (!command.isEmpty())
        args << command;
    const CtlResult result = runCtl(args << QStringLiteral("--help"));
    QCOMPARE(result.code, 0);
    QCOMPARE(result.err, QString());
    QVERIFY(result.out.startsWith(QStringLiteral("Usage: qmxctl")));
    if (command.isEmpty()) {
        for (const char *name : {"search", "identify", "upload FILE", "download", "lin-download",
                                 "diff FILE", "watch", "zero", "send REQUEST", "Exit status"})
            QVERIFY2(result.out.contains(QLatin1String(name)), name);
    } else {
        QVERIFY(result.out.contains(QStringLiteral(" ") + command));
    }
}

namespace {
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}
} // namespace

void QmxctlTest::uploadNeedsEveryReply_data()
{
    QTest::addColumn<QStringList>("unit");
    QTest::addColumn<QString>("message");
    QTest::newRow("a read refused")
        << words("--model R --enable none --refuse RO")
        << QStringLiteral("refused to give OFFSET (RO) during the upload (COMMAND ERROR)");
    QTest::newRow("a read timed out")
        << words("--model R --enable none --no-cr --fault-code RS")
        << QStringLiteral("stopped answering during the upload at SCALE (RS) (1 requests");
    QTest::newRow("a breakpoint refused")
        << words("--model R-LIN --enable none --breakpoints 1,1;2,2 --refuse RB3")
        << QStringLiteral("refused to give LINEARITY POINT 2 (RB3)");
    // Requests 1 to 3: "RV", "RE", "Rd"; "Ru" starts a stream without end.
    QTest::newRow("a reply without end")
        << words("--model R --enable none --baud 57600 --runaway-after 3 --runaway-for 2000")
        << QStringLiteral("sent a reply without end to $1Ru during the upload");
    // A reply that is not text reads like a time-out; nothing is stored.
    QTest::newRow("8-bit bytes in a reply")
        << words("--model R --enable none --garbage \\xb0\\xb1 --fault-code Ru")
        << QStringLiteral("stopped answering during the upload at UNITS (Ru)");
    QTest::newRow("NUL in a reply") << words("--model R --enable none --answer RP=3\\x00")
                                    << QStringLiteral("stopped answering during the upload at");
    QTest::newRow("the unit answers TIMEOUT ERROR")
        << (words("--model R --enable none --answer") << QStringLiteral("RS=TIMEOUT ERROR"))
        << QStringLiteral("stopped answering during the upload at SCALE (RS)");
}

// Nothing is written, to a file or to standard output, unless every read got
// a valid reply; the one line on stderr names the first value that did not.
void QmxctlTest::uploadNeedsEveryReply()
{
    QFETCH(QStringList, unit);
    QFETCH(QString, message);
    for (const QString &target : {path("partial.qmx"), QStringLiteral("-")}) {
        const auto host = SimTest::startHost(unit);
        QVERIFY(host);
        const CtlResult result = runCtl({QStringLiteral("--port"), host->devicePath(),
                                         QStringLiteral("--baud"), QStringLiteral("57600"),
                                         QStringLiteral("upload"), target});
        QCOMPARE(result.code, 1);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.errLines().size(), 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QVERIFY(!QFile::exists(path("partial.qmx")));
    }
}

// A field holding an error word (here from a file saved after a failed
// upload) is not sent, and the download says so.
void QmxctlTest::downloadLeavesErrorWordsOut()
{
    const QString file = path("errorword.qmx");
    QFile setup(file);
    QVERIFY(setup.open(QIODevice::WriteOnly));
    setup.write("QMX Tervane  10:00:00 01-02-2025\r\nOFFSET = TIMEOUT ERROR\r\n"
                "DEC PLACES = 2\r\n");
    setup.close();
    const auto host = SimTest::startHost(words("--model R --enable none"));
    QVERIFY(host);
    const CtlResult result = runCtl(line(host->devicePath(), 1) << QStringLiteral("download") << file);
    QCOMPARE(result.code, 1);
    QVERIFY2(result.err.contains(QStringLiteral("OFFSET (SO): not sent, it holds \"TIMEOUT ERROR\"")),
             qPrintable(result.err));
    const QStringList sent = host->requests();
    QCOMPARE(sent.filter(QStringLiteral("$1SO")), QStringList());
    QVERIFY(sent.contains(QStringLiteral("$1SP2")));
    QCOMPARE(sent.last(), QStringLiteral("$1WP"));
    QCOMPARE(host->storedSetup(1).value(QStringLiteral("RO")), QStringLiteral("0.0"));
}

// A download the line cuts short says where, and what the unit took, may
// have taken and never got.
void QmxctlTest::downloadCutByTheLine()
{
    const QString file = path("cut.qmx");
    QFile setup(file);
    QVERIFY(setup.open(QIODevice::WriteOnly | QIODevice::Truncate));
    setup.write("QMX Tervane  10:00:00 01-02-2025\r\nDEC PLACES = 2\r\n");
    setup.close();
    // Identification and upload take 10 requests, then "WE", "Su", "Sd" and
    // "SP" are answered, and the line is gone as "SS" arrives.
    const auto host = SimTest::startHost(words("--model R --enable none --vanish-after 14"));
    QVERIFY(host);
    const CtlResult result =
        runCtl(line(host->devicePath(), 1) << QStringLiteral("download") << file);
    QCOMPARE(result.code, 1);
    QVERIFY2(result.err.contains(QStringLiteral(
                 "is incomplete, the line to the unit failed at SCALE (SS). Taken: 4; sent "
                 "without a reply (maybe taken): 1; not sent: 5; refused: 0")),
             qPrintable(result.err));
    QCOMPARE(host->requests().last(), QStringLiteral("$1SS1.0"));
}

void QmxctlTest::downloadSendsEachValueOnOneLine_data()
{
    QTest::addColumn<QByteArray>("offset");
    QTest::newRow("tab") << QByteArray("2.5\t7");
    QTest::newRow("vertical tab") << QByteArray("2.5\v7");
    QTest::newRow("form feed") << QByteArray("2.5\f7");
    QTest::newRow("end-of-file mark") << QByteArray("2.5\x1a" "7");
    QTest::newRow("DEL") << QByteArray("2.5\x7f" "7");
}

// A control character that a setup file may hold inside a value goes to the
// unit as a blank, within the one request of its value.
void QmxctlTest::downloadSendsEachValueOnOneLine()
{
    QFETCH(QByteArray, offset);
    const QString file = path("controls.qmx");
    QFile setup(file);
    QVERIFY(setup.open(QIODevice::WriteOnly | QIODevice::Truncate));
    setup.write("QMX Tervane  10:00:00 01-02-2025\r\nOFFSET = " + offset
                + "\r\nDEC PLACES = 2\r\n");
    setup.close();
    const auto host = SimTest::startHost(words("--model R --enable none"));
    QVERIFY(host);
    const CtlResult result =
        runCtl(line(host->devicePath(), 1) << QStringLiteral("download") << file);
    const QStringList sent = host->requests();
    QCOMPARE(sent.filter(QStringLiteral("$1SO")), QStringList{QStringLiteral("$1SO2.5 7")});
    for (const QString &request : sent)
        QVERIFY2(request.startsWith(QLatin1String("$1")), qPrintable(request));
    QCOMPARE(sent.last(), QStringLiteral("$1WP"));
    // The unit refuses the text as a number and the message names what went out.
    QCOMPARE(result.code, 1);
    QVERIFY2(result.err.contains(QStringLiteral("refused: SO2.5 7")), qPrintable(result.err));
}

void QmxctlTest::identifyFailsOnFailedLine_data()
{
    QTest::addColumn<QStringList>("unit");
    QTest::addColumn<QString>("message");
    QTest::newRow("enable request timed out")
        << words("--model R --no-cr --fault-code RE")
        << QStringLiteral("did not answer RE during identification");
    // Taken for a unit with limit switches, as an accepted probe reads.
    QTest::newRow("early unit's limits probe timed out")
        << words("--early QMXV1_12 --no-cr --fault-code RL1L")
        << QStringLiteral("did not answer RL1L during identification");
    QTest::newRow("version refused")
        << words("--model R --refuse RV")
        << QStringLiteral("answered the version request with COMMAND ERROR");
    // Not taken for an early-format unit: the reply is no text.
    QTest::newRow("version with two 8-bit bytes")
        << words("--model R-LA --garbage \\xb0\\xb1 --fault-code RV")
        << QStringLiteral("No QMX was found");
}

void QmxctlTest::identifyFailsOnFailedLine()
{
    QFETCH(QStringList, unit);
    QFETCH(QString, message);
    const auto host = SimTest::startHost(unit);
    QVERIFY(host);
    const CtlResult result = runCtl(line(host->devicePath(), 1) << QStringLiteral("identify"));
    QCOMPARE(result.code, 1);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.errLines().size(), 1);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
}

// Three warnings at most, one more line for the rest, as in the window.
void QmxctlTest::identifyNamesUnknownOptionsOnce()
{
    const auto host = SimTest::startHost(words("--model R-X1-LA-X2-X3-X4-X5"));
    QVERIFY(host);
    const CtlResult result = runCtl(line(host->devicePath(), 1) << QStringLiteral("identify"));
    QCOMPARE(result.code, 0);
    const QStringList err = result.errLines();
    QCOMPARE(err.size(), 4);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(err.at(i).startsWith(QStringLiteral("qmxctl: warning: option \"X%1\": The "
                                                     "complete type").arg(i + 1)),
                 qPrintable(err.at(i)));
    QCOMPARE(err.last(), QStringLiteral("qmxctl: warning: Further unknown options of the QMX: "
                                        "\"X4\", \"X5\"."));
}

void QmxctlTest::watchCountEndsWhateverTheReplies_data()
{
    QTest::addColumn<QStringList>("unit");
    QTest::newRow("position refused") << words("--model R --refuse RD");
    QTest::newRow("position not a number") << words("--model R --garbage ? --fault-code RD");
    QTest::newRow("position never answered") << words("--model R --no-cr --fault-code RD");
    // Each reply comes after the wait, during the next tick's: it must not
    // be printed as that tick's position.
    QTest::newRow("position replies late") << words("--model R --position 2.5 --delay 300 --fault-code RD");
    QTest::newRow("position with a control byte") << words("--model R --answer RD=1.5\\x01");
}

// --count N ends after N ticks; a unit that gave no position is a failure.
void QmxctlTest::watchCountEndsWhateverTheReplies()
{
    QFETCH(QStringList, unit);
    const auto host = SimTest::startHost(unit);
    QVERIFY(host);
    const CtlResult result = runCtl(line(host->devicePath(), 1) << QStringLiteral("watch")
                                        << QStringLiteral("--count") << QStringLiteral("3"),
                                    20000);
    QCOMPARE(result.code, 1);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.contains(QStringLiteral("gave no position")), qPrintable(result.err));
    QCOMPARE(host->requests().filter(QStringLiteral("$1RD")).size(), 3);
}

void QmxctlTest::watchNeverPrintsAnEarlierReply_data()
{
    QTest::addColumn<QStringList>("unit");
    QTest::addColumn<QStringList>("options");
    // The magnet stands at 7. The unit takes 100 ms for each reply, and one
    // request's reply comes 200 ms later still: after the wait has given up,
    // but before the next request's reply, as which it would be read. The
    // places reply is "3", a limit state "ON" or "OFF".
    QTest::newRow("places reply late")
        << words("--reply-time 100 --model R --position 7 --delay 200 --fault-code RP")
        << QStringList();
    QTest::newRow("limit replies late")
        << words("--reply-time 100 --model R-LA --position 7 --delay 200 --fault-code RL")
        << strings({"--limits"});
}

// Every line watch prints is the position the unit holds, never a reply to
// an earlier request that came late or a second time.
void QmxctlTest::watchNeverPrintsAnEarlierReply()
{
    QFETCH(QStringList, unit);
    QFETCH(QStringList, options);
    const auto host = SimTest::startHost(unit);
    QVERIFY(host);
    const CtlResult result = runCtl(line(host->devicePath(), 1) << QStringLiteral("watch")
                                        << QStringLiteral("--count") << QStringLiteral("4")
                                        << options,
                                    20000);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.code, 0);
    const QStringList lines = result.outLines();
    QCOMPARE(lines.size(), 4);
    for (const QString &printed : lines) {
        bool number = false;
        const double position = printed.section(u' ', 0, 0).toDouble(&number);
        QVERIFY2(number && position == 7.0, qPrintable(printed));
    }
}

void QmxctlTest::sendSaysWhatCameBack_data()
{
    QTest::addColumn<QStringList>("unit");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("message"); // in the one line on stderr
    const QString version = QStringLiteral("12/08/04 QMX-R");
    const QString noReply = QStringLiteral("No reply from node 1 on");
    const QString notText = QStringLiteral("The reply of node 1 on %1 to RV was not text");
    QTest::newRow("reply") << QStringList() << 0 << version << QString();
    QTest::newRow("reply ends in CR LF") << words("--crlf") << 0 << version << QString();
    QTest::newRow("LF a little late") << words("--trailer \\n --after-gap 20") << 0 << version
                                      << QString();
    // The unit's own answer to a request it lacks: printed as it came.
    QTest::newRow("refused") << words("--refuse RV") << 0 << QStringLiteral("COMMAND ERROR")
                             << QString();
    QTest::newRow("no reply") << words("--no-cr") << 1 << QString() << noReply;
    QTest::newRow("reply after the wait") << words("--delay 300") << 1 << QString() << noReply;
    QTest::newRow("line gone") << words("--vanish-after 0") << 1 << QString() << noReply;
    QTest::newRow("NUL") << words("--answer RV=12\\x00") << 1 << QString() << notText;
    QTest::newRow("control byte") << words("--answer RV=1\\x01") << 1 << QString() << notText;
    QTest::newRow("8-bit bytes") << words("--garbage \\xb0\\xb1") << 1 << QString() << notText;
    QTest::newRow("the error word") << (words("--answer") << QStringLiteral("RV=TIMEOUT ERROR"))
                                    << 1 << QString() << notText;
    QTest::newRow("no end") << words("--runaway-after 0 --runaway-for 2000") << 1 << QString()
                            << QStringLiteral("The reply of node 1 on %1 to RV had no end");
}

// One exchange: a reply (a refusal too) on stdout with exit status 0;
// anything else one line on stderr that says what came back, and 1.
void QmxctlTest::sendSaysWhatCameBack()
{
    QFETCH(QStringList, unit);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, message);
    const auto host = SimTest::startHost(words("--baud 57600 --model R") + unit);
    QVERIFY(host);
    const CtlResult result = runCtl(line(host->devicePath(), 1) << QStringLiteral("--baud")
                                        << QStringLiteral("57600") << QStringLiteral("send")
                                        << QStringLiteral("RV"));
    QCOMPARE(result.code, code);
    QCOMPARE(result.outLines(), out.isEmpty() ? QStringList() : QStringList {out});
    if (message.isEmpty()) {
        QCOMPARE(result.err, QString());
    } else {
        QCOMPARE(result.errLines().size(), 1);
        const QString expected = message.contains(QLatin1String("%1"))
            ? message.arg(host->devicePath()) : message;
        QVERIFY2(result.err.contains(expected), qPrintable(result.err));
    }
    QCOMPARE(host->requests(), strings({"$1RV"}));
}

// Control characters in a reply reach neither the terminal nor the log file
// as they are: such a reply is no text and reads like a time-out, and the log
// file shows it escaped, with the reply's own CR as the window shows it.
void QmxctlTest::controlBytesAreEscaped()
{
    const QString noise = QStringLiteral("\x1b[2J\x7f\x01\n");
    const auto host = SimTest::startHost(QStringList {QStringLiteral("--garbage"), noise,
                                                      QStringLiteral("--fault-code"),
                                                      QStringLiteral("Ru")});
    QVERIFY(host);
    const QString log = path("escaped.log");
    QFile::remove(log);
    const QStringList args = line(host->devicePath(), 1)
        << QStringLiteral("--log") << log << QStringLiteral("send") << QStringLiteral("Ru");

    const CtlResult terminal = runCtlOnTerminal(args);
    QCOMPARE(terminal.code, 1);
    QCOMPARE(terminal.out, QString());
    QCOMPARE(terminal.errLines().size(), 1);
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray logged = file.readAll();
    QVERIFY2(logged.endsWith(" Recv: \\x1b[2J\\x7f\\x01\\x0aIN\r\r\n"), logged.constData());
    // Stamped to the millisecond with the local time, as the program's
    // session log writes its lines.
    const QDateTime stamp = QDateTime::fromString(QString::fromLatin1(logged.left(23)),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    QVERIFY2(stamp.isValid(), logged.constData());
    QVERIFY2(qAbs(stamp.secsTo(QDateTime::currentDateTime())) < 60, logged.constData());
    QVERIFY2(logged.mid(23).startsWith("  Sent: $1Ru "), logged.constData());

    // Nor does a pipe get it.
    const CtlResult piped = runCtl(args);
    QCOMPARE(piped.code, 1);
    QCOMPARE(piped.out, QString());
}

void QmxctlTest::zeroGivesTheOffsetBack_data()
{
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<QString>("offset"); // the unit's afterwards
    QTest::addColumn<QString>("message");
    const QString notReported = QStringLiteral("did not report its position");
    QTest::newRow("number, then noise") << words("--answer RD=4.2#\\x01junk") << "1.25" << notReported;
    QTest::newRow("lone minus") << words("--answer RD=-") << "1.25" << notReported;
    QTest::newRow("minus, then a letter") << words("--answer RD=-x") << "1.25" << notReported;
    QTest::newRow("digit, then letters") << words("--answer RD=9AAAAAAAAAA") << "1.25" << notReported;
    QTest::newRow("no position") << words("--no-cr --fault-code RD") << "1.25" << notReported;
    // After the wait: the late reply must not count as the next request's.
    QTest::newRow("position reply late") << words("--delay 300 --fault-code RD") << "1.25"
                                         << notReported;
    QTest::newRow("position with an 8-bit byte") << words("--garbage \\xb0 --fault-code RD")
                                                 << "1.25" << notReported;
    QTest::newRow("position is the error word")
        << (words("--answer") << QStringLiteral("RD=TIMEOUT ERROR")) << "1.25" << notReported;
    // Nothing is zeroed without the offset to give back.
    QTest::newRow("offset reply late") << words("--delay 300 --fault-code RO") << "1.25"
                                       << QStringLiteral("did not report its offset");
    // Requests 1 to 7: the test's own "SO1.25", then "RV", "RE", "Rd", "RO",
    // "WE", "SO0.0"; the line is gone when the position is asked, so the old
    // offset cannot go back.
    QTest::newRow("line lost after offset 0") << words("--vanish-after 7") << "0.0"
                                              << QStringLiteral("offset may now be 0");
}

// A position that is no whole number text is a failed read: the unit gets
// its own offset back, or the message says it may now run with offset 0.
void QmxctlTest::zeroGivesTheOffsetBack()
{
    QFETCH(QStringList, fault);
    QFETCH(QString, offset);
    QFETCH(QString, message);
    const auto host = SimTest::startHost(words("--model R --position 2.5") + fault);
    QVERIFY(host);
    host->withLine([](SimLine &units) { units.respond("$1SO1.25"); });
    const CtlResult result = runCtl(line(host->devicePath(), 1) << QStringLiteral("zero"));
    QCOMPARE(result.code, 1);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.errLines().size(), 1);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QCOMPARE(host->storedSetup(1).value(QStringLiteral("RO")), offset);
}

void QmxctlTest::zeroSaysWhatTheUnitHolds_data()
{
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<QString>("offset"); // the unit's afterwards
    QTest::addColumn<QString>("message");
    // Requests 1 to 9: "RV", "RE", "Rd", "RO", "WE", "SO0.0", "RD", "SO2.500", "WP".
    QTest::newRow("no reply to WP") << words("--mute-after 8") << "2.500"
                                    << QStringLiteral("took the new offset 2.500, but did not "
                                                      "confirm the write protection");
    QTest::newRow("no reply to the new offset")
        << words("--mute-after 7") << "0.0"
        << QStringLiteral("may hold the new offset or the old one, 0.0");
}

// A request without a reply may have been taken: the message says what the
// unit may hold, never that it did not take the offset.
void QmxctlTest::zeroSaysWhatTheUnitHolds()
{
    QFETCH(QStringList, fault);
    QFETCH(QString, offset);
    QFETCH(QString, message);
    const auto host = SimTest::startHost(words("--model R --position 2.5") + fault);
    QVERIFY(host);
    const CtlResult result = runCtl(line(host->devicePath(), 1) << QStringLiteral("zero"));
    QCOMPARE(result.code, 1);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.errLines().size(), 1);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY2(!result.err.contains(QStringLiteral("did not take")), qPrintable(result.err));
    QCOMPARE(host->storedSetup(1).value(QStringLiteral("RO")), offset);
}

void QmxctlTest::portTakesRelativePaths_data()
{
    QTest::addColumn<QString>("directory"); // below the test's folder
    QTest::addColumn<QString>("port");      // @ stands for the device's path
    QTest::newRow("name in the current directory") << "" << "unit";
    QTest::newRow("path below it") << "" << "sub/unit";
    QTest::newRow("starting with ./") << "" << "./unit";
    QTest::newRow("up and down again") << "sub" << "../unit";
    QTest::newRow("link with a relative target") << "" << "sub/back";
    // As before: a relative name is one under /dev, an absolute path itself.
    QTest::newRow("name under /dev") << "" << "@dev";
    QTest::newRow("absolute path") << "sub" << "@";
}

// A relative --port is taken from the current directory, where a symbolic
// link to the device may sit; what /dev has keeps its meaning.
void QmxctlTest::portTakesRelativePaths()
{
    QFETCH(QString, directory);
    QFETCH(QString, port);
    const QString device = m_host->devicePath();
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("sub")));
    QFile::remove(path("unit"));
    QFile::remove(path("sub/unit"));
    QFile::remove(path("sub/back"));
    QVERIFY(QFile::link(device, path("unit")));
    QVERIFY(QFile::link(device, path("sub/unit")));
    QVERIFY(QFile::link(QStringLiteral("../unit"), path("sub/back")));
    if (port == QLatin1String("@dev"))
        port = device.mid(int(qstrlen("/dev/")));
    else if (port == QLatin1String("@"))
        port = device;
    const CtlResult result = runCtl({QStringLiteral("--port"), port, QStringLiteral("send"),
                                     QStringLiteral("RV")},
                                    60000, QDir(m_dir.path()).filePath(directory));
    QCOMPARE(result.err, QString());
    QCOMPARE(result.code, 0);
    QVERIFY2(result.out.contains(QStringLiteral("QMX-")), qPrintable(result.out));
}

// The log file holds every request, those without a reply too.
void QmxctlTest::logRecordsRequestsWithoutReply()
{
    const QString log = path("silent.log");
    QFile::remove(log);
    const CtlResult result = runCtl(line(m_host->devicePath(), 5) << QStringLiteral("--log") << log
                                                                  << QStringLiteral("send")
                                                                  << QStringLiteral("RV"));
    QCOMPARE(result.code, 1);
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray logged = file.readAll();
    QVERIFY2(logged.mid(23) == QByteArray("  Sent: $5RV") + QByteArray(20, ' ') + "no reply\r\n",
             logged.constData());
}

// The line's failure is a line of its own in the log, as in the window's
// record: after the request that found the line gone, before the ones
// that follow.
void QmxctlTest::logRecordsLineEvents()
{
    const QString log = path("vanished.log");
    QFile::remove(log);
    // Requests 1 to 3: "RV", "RE", "Rd"; the line is gone when "RO" is sent.
    const auto host = SimTest::startHost(words("--model R --position 2.5 --vanish-after 3"));
    QVERIFY(host);
    const CtlResult result = runCtl(line(host->devicePath(), 1)
                                    << QStringLiteral("--log") << log << QStringLiteral("zero"));
    QCOMPARE(result.code, 1);
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList lines;
    for (const QByteArray &stamped : file.readAll().split('\n')) {
        if (!stamped.isEmpty())
            lines << QString::fromLatin1(stamped.mid(24)) + QLatin1Char('\n');
    }
    const QString all = lines.join(QString());
    const QStringList events = lines.filter(QStringLiteral(" *** "));
    QCOMPARE(events.size(), 1);
    const int failed = lines.indexOf(events.constFirst());
    QVERIFY2(events.constFirst().startsWith(Line::eventLine(QStringLiteral("Line failed: ")).chopped(2)),
             qPrintable(all));
    QVERIFY2(events.constFirst().endsWith(QStringLiteral("\r\n")), qPrintable(all));
    QVERIFY2(failed > 0 && lines.at(failed - 1).startsWith(QStringLiteral(" Sent: $1RO "))
                 && lines.at(failed - 1).contains(QStringLiteral("no reply")),
             qPrintable(all));
}

void QmxctlTest::logWriteFailureIsReported_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("the command works") << strings({"@1", "send", "RV"}) << 3 << QString();
    QTest::newRow("the command fails too") << strings({"@5", "send", "RV"}) << 1
                                           << QStringLiteral("No reply from node 5");
}

// A log file that cannot be written (a full disk) is no success: one line
// on stderr names it, after the command's own failure if there is one.
void QmxctlTest::logWriteFailureIsReported()
{
    QFETCH(QStringList, command);
    QFETCH(int, code);
    QFETCH(QString, message);
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    QStringList args {QStringLiteral("--log"), QStringLiteral("/dev/full")};
    for (const QString &arg : std::as_const(command))
        args << (arg.startsWith(u'@') ? line(m_host->devicePath(), arg.mid(1).toInt()) : QStringList{arg});
    const CtlResult result = runCtl(args);
    QCOMPARE(result.code, code);
    QCOMPARE(result.errLines().size(), 1);
    QVERIFY2(result.err.contains(QStringLiteral("Cannot write the log file /dev/full")), qPrintable(result.err));
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
}

QTEST_GUILESS_MAIN(QmxctlTest)
// A COM port that another program holds is named as in use, not as a
// missing permission.
void QmxctlTest::portInUseIsNamed()
{
    QtSerialPortAdapter holder;
    holder.setPortName(m_host->devicePath());
    QVERIFY2(holder.open(), qPrintable(holder.errorString()));
    qputenv("QMX_COM3", m_host->devicePath().toLocal8Bit());
    const CtlResult result = runCtl(strings({"--port", "COM3", "identify"}));
    qunsetenv("QMX_COM3");
    QCOMPARE(result.code, 1);
    QVERIFY2(result.err.contains(QStringLiteral("Cannot open COM3")), qPrintable(result.err));
    QVERIFY2(result.err.contains(QStringLiteral("another program")), qPrintable(result.err));
    QVERIFY2(!result.err.contains(QStringLiteral("dialout")), qPrintable(result.err));
}

#include "tst_qmxctl.moc"
