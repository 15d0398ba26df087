/*
 * Talks to the simulated line through a pseudo-terminal with QSerialPort, and runs the simulator
 * as a child process. Most tests start a host with command-line style options, open its device
 * path, write "$", a node number, a command and CR, then read up to the next CR or for a fixed
 * time. The fixed time serves where no CR is due or where nothing more may follow. Replies are
 * compared byte for byte, and the host is asked for the requests, timings and setup it holds.
 */
#include "simhost.h"
#include "simtest.h"

#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QTest>

// The simulated line on a real pseudo-terminal, opened the way the program
// opens a port, and qmx-sim as a process. Nothing here asserts timing.
class TestSimHost : public QObject
{
    Q_OBJECT
private slots:
    void serialPortOpensAndExchanges_data();
    void serialPortOpensAndExchanges();
    void reopenAfterClose();
    void twoNodesOnOneLine();
    void timingsFollowRequests();
    void faultsOnTheWire_data();
    void faultsOnTheWire();
    void extrasAfterTheReply_data();
    void extrasAfterTheReply();
    void runawaySender();
    void lineVanishes();
    void closeLine();
    void processPrintsPathAndStopsOnStdinEof();
    void processStopsOnSigterm();
    void processHelpAndBadOptions();

private:
    static bool openPort(QSerialPort &port, const QString &path, int baud);
};

// The port is opened first and the settings applied to the open device. The chain stops at the
// first step that fails, so the caller's errorString() belongs to that step.
bool TestSimHost::openPort(QSerialPort &port, const QString &path, int baud)
{
    port.setPortName(path);
    return port.open(QIODevice::ReadWrite) && port.setBaudRate(baud) && port.setDataBits(QSerialPort::Data8)
           && port.setParity(QSerialPort::NoParity) && port.setStopBits(QSerialPort::OneStop);
}

void TestSimHost::serialPortOpensAndExchanges_data()
{
    QTest::addColumn<int>("baud");
    QTest::newRow("9600") << 9600;
    QTest::newRow("57600") << 57600;
}

void TestSimHost::serialPortOpensAndExchanges()
{
    QFETCH(int, baud);
    auto host = SimTest::startHost({QStringLiteral("--baud"), QString::number(baud), QStringLiteral("--model"),
                                    QStringLiteral("RR-LA-LIN")});
    QVERIFY(host);
    QVERIFY(QFile::exists(host->devicePath()));
    QVERIFY(host->slaveIsRaw());
    QSerialPort port;
    QVERIFY2(openPort(port, host->devicePath(), baud), qPrintable(port.errorString()));
    // Opening must not bring back echo or CR/NL translation.
    QVERIFY(host->slaveIsRaw());
    port.write("$1RV\r");
    QCOMPARE(SimTest::readUntilCr(port), QByteArray("12/08/04 QMX-RR-LA-LIN\r"));
    port.write("$1SuCM\r");
    QCOMPARE(SimTest::readUntilCr(port), QByteArray("OK\r"));
    // A value set with "Su" is stored under the code that reads it, "Ru".
    QCOMPARE(host->storedSetup(1).value(QStringLiteral("Ru")), QStringLiteral("CM"));
    // Requests are recorded in order and without their CR.
    QCOMPARE(host->requests(), QStringList({QStringLiteral("$1RV"), QStringLiteral("$1SuCM")}));
    host->clearRequests();
    QVERIFY(host->requests().isEmpty());
}

void TestSimHost::reopenAfterClose()
{
    auto host = SimTest::startHost({});
    QVERIFY(host);
    // The second round opens the same path with a new port object, so the host must outlast a
    // client that closes.
    for (int round = 0; round < 2; ++round) {
        QSerialPort port;
        QVERIFY2(openPort(port, host->devicePath(), 9600), qPrintable(port.errorString()));
        port.write("$1Ru\r");
        QCOMPARE(SimTest::readUntilCr(port), QByteArray("IN\r"));
        port.close();
    }
}

void TestSimHost::twoNodesOnOneLine()
{
    // Options before the first --node apply to the nodes that follow, which gives node 3 position
    // 2; --model Q comes after --node 7 and belongs to that node.
    auto host = SimTest::startHost(QStringLiteral("--position 2 --node 3 --node 7 --model Q").split(QLatin1Char(' ')));
    QVERIFY(host);
    QSerialPort port;
    QVERIFY(openPort(port, host->devicePath(), 9600));
    port.write("$5RV\r\n$7RV\r"); // a stray LF is not part of a request
    // Nobody answers at node 5, so the first reply to arrive is that of node 7.
    QCOMPARE(SimTest::readUntilCr(port), QByteArray("12/08/04 QMX-Q\r"));
    port.write("$3RD\r");
    QCOMPARE(SimTest::readUntilCr(port), QByteArray("2.000\r"));
    host->withLine([](SimLine &line) { line.holdMagnet(3, 4.5); });
    port.write("$3RD\r");
    QCOMPARE(SimTest::readUntilCr(port), QByteArray("4.500\r"));
}

// For each request the time its CR came and the time its reply's last byte
// is due: the wire floor later, as the line models it (computed, not measured).
void TestSimHost::timingsFollowRequests()
{
    auto host = SimTest::startHost(QStringLiteral("--node 7 --model Q").split(QLatin1Char(' ')));
    QVERIFY(host);
    QSerialPort port;
    QVERIFY(openPort(port, host->devicePath(), 9600));
    port.write("$5RV\r$7RV\r");
    QCOMPARE(SimTest::readUntilCr(port), QByteArray("12/08/04 QMX-Q\r"));
    // One entry per request, including the one that gets no answer.
    const QVector<SimHost::Timing> timings = host->timings();
    QCOMPARE(timings.size(), 2);
    QVERIFY(!timings.at(0).replyDue.has_value()); // nobody at node 5
    QVERIFY(timings.at(1).replyDue.has_value());
    const double dueMs =
        std::chrono::duration<double, std::milli>(*timings.at(1).replyDue - timings.at(1).arrived).count();
    // "$7RV" with its CR is 5 bytes, and "12/08/04 QMX-Q" with its CR is 15. Both sides of the
    // comparison are computed, so a busy machine does not upset the narrow tolerance.
    QVERIFY2(qAbs(dueMs - SimTest::options({}).exchangeFloorMs(5, 15)) < 0.01, qPrintable(QString::number(dueMs)));
    host->clearRequests();
    QVERIFY(host->timings().isEmpty());
}

void TestSimHost::faultsOnTheWire_data()
{
    QTest::addColumn<QString>("args");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("complete"); // ends in CR
    QTest::newRow("pieces") << "--model R --pieces 4 --piece-gap 30" << QByteArray("12/08/04 QMX-R\r") << true;
    // The garbage goes out ahead of the star.
    QTest::newRow("star and garbage") << "--model R --star --garbage %%" << QByteArray("%%*12/08/04 QMX-R\r") << true;
    QTest::newRow("slow") << "--model R --delay 150" << QByteArray("12/08/04 QMX-R\r") << true;
    QTest::newRow("no CR") << "--model R --no-cr" << QByteArray("12/08/04 QMX-R") << false;
    // A limit of 0 silences the node from its first request on.
    QTest::newRow("muted") << "--model R --mute-after 0" << QByteArray() << false;
}

void TestSimHost::faultsOnTheWire()
{
    QFETCH(QString, args);
    QFETCH(QByteArray, expected);
    QFETCH(bool, complete);
    // Arguments are split at spaces, so none of them can contain one.
    auto host = SimTest::startHost(args.split(QLatin1Char(' ')));
    QVERIFY(host);
    QSerialPort port;
    QVERIFY(openPort(port, host->devicePath(), 9600));
    port.write("$1RV\r");
    // Without a CR there is no end to wait for, so whatever arrives in 300 ms is taken.
    const QByteArray got = complete ? SimTest::readUntilCr(port) : SimTest::readFor(port, 300);
    QCOMPARE(got, expected);
}

void TestSimHost::extrasAfterTheReply_data()
{
    QTest::addColumn<QString>("args");
    QTest::addColumn<QByteArray>("after"); // what follows the reply's CR
    const QByteArray version = "12/08/04 QMX-R\r";
    // The option receives a backslash and an n, and the simulator turns them into one LF byte.
    QTest::newRow("LF after the CR") << "--model R --trailer \\n --after-gap 150" << QByteArray("\n");
    QTest::newRow("twice") << "--model R --twice --after-gap 150" << version;
    // The trailer follows both copies, hence an LF before and after the second version text.
    QTest::newRow("twice with LF") << "--model R --twice --trailer \\n --after-gap 150" << "\n" + version + "\n";
}

// Trailer and second copy are pieces of their own behind the reply.
void TestSimHost::extrasAfterTheReply()
{
    QFETCH(QString, args);
    QFETCH(QByteArray, after);
    auto host = SimTest::startHost(args.split(QLatin1Char(' ')));
    QVERIFY(host);
    QSerialPort port;
    QVERIFY(openPort(port, host->devicePath(), 9600));
    port.write("$1RV\r");
    QCOMPARE(SimTest::readUntilCr(port), QByteArray("12/08/04 QMX-R\r"));
    // The window is well above the 150 ms gap, so it catches the extras and would also show
    // anything sent beyond them.
    QCOMPARE(SimTest::readFor(port, 600), after);
}

void TestSimHost::runawaySender()
{
    // The first request still gets its normal reply; the second sets off the babble.
    auto host = SimTest::startHost(QStringLiteral("--baud 57600 --runaway-after 1").split(QLatin1Char(' ')));
    QVERIFY(host);
    QSerialPort port;
    QVERIFY(openPort(port, host->devicePath(), 57600));
    port.write("$1Ru\r");
    QCOMPARE(SimTest::readUntilCr(port), QByteArray("IN\r"));
    port.write("$1Ru\r");
    const QByteArray babble = SimTest::readFor(port, 200);
    QVERIFY(babble.startsWith("RUNAWAY RUNAWAY "));
    // With no CR in it, a reader that waits for the end of a reply would not find one.
    QVERIFY(!babble.contains('\r'));
}

void TestSimHost::lineVanishes()
{
    auto host = SimTest::startHost({QStringLiteral("--vanish-after"), QStringLiteral("1")});
    QVERIFY(host);
    QSerialPort port;
    QVERIFY(openPort(port, host->devicePath(), 9600));
    port.write("$1Ru\r");
    QCOMPARE(SimTest::readUntilCr(port), QByteArray("IN\r"));
    QVERIFY(host->isLineOpen());
    port.write("$1Ru\r");
    // Pushes the request out, as no event loop runs here. The result is not checked, because the
    // line goes away in response.
    port.waitForBytesWritten(1000);
    // The host closes the line some time after the write, so the state is polled.
    QTRY_VERIFY(!host->isLineOpen());
    // The request that made the line vanish is recorded too.
    QCOMPARE(host->requests().size(), 2);
}

void TestSimHost::closeLine()
{
    auto host = SimTest::startHost({});
    QVERIFY(host);
    QSerialPort port;
    QVERIFY(openPort(port, host->devicePath(), 9600));
    host->closeLine();
    QVERIFY(!host->isLineOpen());
    // With the line closed there is no terminal left to report as raw.
    QVERIFY(!host->slaveIsRaw());
    port.write("$1Ru\r");
    QCOMPARE(SimTest::readFor(port, 100), QByteArray());
    host.reset(); // destruction after closing must be clean
}

void TestSimHost::processPrintsPathAndStopsOnStdinEof()
{
    QProcess sim;
    sim.start(QStringLiteral(QMX_SIM_PATH), {QStringLiteral("--model"), QStringLiteral("S-MM15"),
                                             QStringLiteral("--node"), QStringLiteral("4")});
    QVERIFY(sim.waitForStarted());
    // Waits for a complete line, so the path cannot be read half-written.
    QTRY_VERIFY(sim.canReadLine());
    const QString path = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QVERIFY2(path.startsWith(QLatin1String("/dev/")), qPrintable(path));
    QSerialPort port;
    QVERIFY(openPort(port, path, 9600));
    port.write("$4RV\r");
    QCOMPARE(SimTest::readUntilCr(port), QByteArray("12/08/04 QMX-S-MM15\r"));
    // End of file on its standard input is the signal for the process to stop.
    sim.closeWriteChannel();
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 0);
}

void TestSimHost::processStopsOnSigterm()
{
    QProcess sim;
    sim.start(QStringLiteral(QMX_SIM_PATH), {QStringLiteral("--ignore-stdin")});
    QVERIFY(sim.waitForStarted());
    QTRY_VERIFY(sim.canReadLine());
    sim.closeWriteChannel();
    // Standard input is already closed, so still running after 200 ms shows that --ignore-stdin
    // works.
    QVERIFY(!sim.waitForFinished(200)); // stdin is not watched
    sim.terminate();
    QVERIFY(sim.waitForFinished(5000));
    // A process killed by the signal itself would count as CrashExit, so the simulator has to
    // catch SIGTERM and leave normally.
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 0);
}

void TestSimHost::processHelpAndBadOptions()
{
    QProcess help;
    help.start(QStringLiteral(QMX_SIM_PATH), {QStringLiteral("--help")});
    QVERIFY(help.waitForFinished(5000));
    QCOMPARE(help.exitCode(), 0);
    QVERIFY(help.readAllStandardOutput().contains("--runaway-after"));
    QProcess bad;
    bad.start(QStringLiteral(QMX_SIM_PATH), {QStringLiteral("--node"), QStringLiteral("x")});
    QVERIFY(bad.waitForFinished(5000));
    QCOMPARE(bad.exitCode(), 2);
    // A caller reads the device path from standard output, so an error text must go to standard
    // error alone.
    QVERIFY(bad.readAllStandardOutput().isEmpty());
    QVERIFY(!bad.readAllStandardError().isEmpty());
}

QTEST_GUILESS_MAIN(TestSimHost)
#include "tst_simhost.moc"
