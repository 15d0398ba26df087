/*
 * Runs the qmxctl program against a simulated unit behind a ser2net process and checks its output,
 * its exit code and what reaches the unit. serve() builds the chain for one test: a SimHost owns
 * the device, a Ser2NetServer opens that device and offers it under a URL, and the tests hand that
 * URL to qmxctl. Both are members, so a chain lasts until the next serve() replaces it. The
 * unreachableServers test needs no chain and works with plain sockets and addresses that nobody
 * serves.
 */
#include "ctlrunner.h"

#include "ser2netserver.h"
#include "simtest.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

// qmxctl through a serial device server: Debian's ser2net serving a
// simulated unit, in raw TCP and in Telnet with RFC 2217.
class QmxctlNetworkTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void workThroughTheServer_data();
    void workThroughTheServer();
    void speedIsSetThroughTheServer();
    void serverStoppedDuringUpload_data();
    void serverStoppedDuringUpload();
    void unreachableServers_data();
    void unreachableServers();

private:
    bool serve(Ser2NetServer::Mode mode, const QStringList &simArgs = {});
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    // Shared by all tests and rows: the second row of a test meets the files its first row left
    // under the same name.
    QTemporaryDir m_dir;
    // Declared before m_server: members are destroyed in reverse order, so the server goes before
    // the device it has open.
    std::unique_ptr<SimHost> m_host;
    std::unique_ptr<Ser2NetServer> m_server;
};

namespace {
void addModes()
{
    QTest::addColumn<Ser2NetServer::Mode>("mode");
    QTest::newRow("raw TCP") << Ser2NetServer::Mode::Raw;
    QTest::newRow("Telnet RFC 2217") << Ser2NetServer::Mode::Rfc2217;
}
} // namespace

// A macro because QSKIP and QVERIFY return from the function they stand in; inside a helper they
// would leave the helper alone and the test would go on. It is variadic because braces do not
// shield commas from the preprocessor, as in a list holding --baud and 19200.
#define SERVE(...)                                                                                 \
    do {                                                                                           \
        if (Ser2NetServer::program().isEmpty())                                                    \
            QSKIP("ser2net is not installed (apt-get install ser2net)");                           \
        QVERIFY(serve(__VA_ARGS__));                                                               \
    } while (false)

void QmxctlNetworkTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

bool QmxctlNetworkTest::serve(Ser2NetServer::Mode mode, const QStringList &simArgs)
{
    // The old server must let go of its device before the next statement replaces the host that
    // owns it.
    m_server.reset();
    m_host = SimTest::startHost(QStringList {QStringLiteral("--model"), QStringLiteral("RR-LA-LIN")}
                                + simArgs);
    if (!m_host)
        return false;
    m_server = std::make_unique<Ser2NetServer>();
    QString error;
    if (m_server->start(m_host->devicePath(), mode, &error))
        return true;
    qWarning("%s", qPrintable(error));
    return false;
}

void QmxctlNetworkTest::workThroughTheServer_data()
{
    addModes();
}

void QmxctlNetworkTest::workThroughTheServer()
{
    QFETCH(Ser2NetServer::Mode, mode);
    SERVE(mode);
    const QStringList unit = line(m_server->url(), 1);
    // The << operator appends to the list it is given, so each command works on a copy and unit
    // stays the common start of all of them.
    const CtlResult identify = runCtl(QStringList(unit) << QStringLiteral("identify"));
    QCOMPARE(identify.err, QString());
    QCOMPARE(identify.code, 0);
    QCOMPARE(identify.outLines().constFirst(), QStringLiteral("version: 12/08/04 QMX-RR-LA-LIN"));

    const QString file = path("served.qmx");
    const CtlResult upload = runCtl(QStringList(unit) << QStringLiteral("upload") << file);
    QCOMPARE(upload.err, QString());
    QCOMPARE(upload.code, 0);
    const CtlResult download = runCtl(QStringList(unit) << QStringLiteral("download")
                                      << QStringLiteral("--verify") << file);
    // Joined so that one comparison shows both streams empty: a download that verifies has nothing
    // to report.
    QCOMPARE(download.err + download.out, QString());
    QCOMPARE(download.code, 0);
    // Asked of the unit itself, so the check does not rest on what qmxctl reports about its own
    // work.
    QVERIFY(m_host->requests().contains(QStringLiteral("$1WP")));

    const CtlResult watch = runCtl(QStringList(unit) << QStringLiteral("watch")
                                   << QStringLiteral("--count") << QStringLiteral("6"));
    QCOMPARE(watch.err, QString());
    QCOMPARE(watch.code, 0);
    QCOMPARE(watch.outLines().size(), 6);
    // An optional minus and exactly three decimals: -0.125 passes, while 12.5, +1.000 or an error
    // word fails.
    const QRegularExpression position(QStringLiteral("^-?\\d+\\.\\d{3}$"));
    for (const QString &shown : watch.outLines())
        QVERIFY2(position.match(shown).hasMatch(), qPrintable(shown));
}

// The unit runs at the speed qmxctl asks the server's port for.
void QmxctlNetworkTest::speedIsSetThroughTheServer()
{
    SERVE(Ser2NetServer::Mode::Rfc2217, {QStringLiteral("--baud"), QStringLiteral("19200")});
    // The port must start at another speed, or the wait for 19200 below would succeed without any
    // change.
    QCOMPARE(m_host->slaveBaudRate(), 9600);
    // Looked at while qmxctl holds the connection: when it closes, the
    // server may put its own speed back at any moment.
    QProcess watch;
    // Without --count the watch goes on until it is killed, which keeps the connection open for
    // the check.
    watch.start(QStringLiteral(QMXCTL_PATH), line(m_server->url(), 1) << QStringLiteral("--baud")
                                                 << QStringLiteral("19200") << QStringLiteral("watch"));
    QVERIFY(watch.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(m_host->slaveBaudRate(), 19200, 10000);
    // If the watch had already ended, the speed above might have been read after the connection
    // closed.
    QVERIFY(watch.state() == QProcess::Running);
    watch.kill();
    watch.waitForFinished();
}

void QmxctlNetworkTest::serverStoppedDuringUpload_data()
{
    addModes();
}

void QmxctlNetworkTest::serverStoppedDuringUpload()
{
    QFETCH(Ser2NetServer::Mode, mode);
    SERVE(mode);
    const QString file = path("cut.qmx");
    QProcess upload;
    upload.start(QStringLiteral(QMXCTL_PATH), line(m_server->url(), 1)
                                                  << QStringLiteral("upload") << file);
    QVERIFY(upload.waitForStarted());
    // The message expected below is the one for a failure during the upload, so the cut must not
    // come in the steps before it. The count starts from zero in each row, because serve() starts
    // a new host.
    QTRY_VERIFY_WITH_TIMEOUT(m_host->requests().size() >= 12, 30000);
    m_server->stop();
    // Nothing kills qmxctl here: it has to notice the lost line and end by itself within the
    // limit.
    QVERIFY(upload.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(upload.readAllStandardError());
    QCOMPARE(upload.exitCode(), 1);
    QVERIFY2(err.contains(QStringLiteral("The line to the QMX on %1 failed during the upload")
                              .arg(m_server->url())),
             qPrintable(err));
    // Not even a partial file may remain. Both rows use this name, so one left by the first would
    // fail the second too.
    QVERIFY(!QFile::exists(file));

    // Back on the same address, the unit answers again.
    QString error;
    // Only the server was stopped; the host kept running, so its device path is still valid for
    // the restart.
    QVERIFY2(m_server->start(m_host->devicePath(), mode, &error), qPrintable(error));
    const CtlResult identify = runCtl(line(m_server->url(), 1) << QStringLiteral("identify"));
    QCOMPARE(identify.err, QString());
    QCOMPARE(identify.code, 0);
}

void QmxctlNetworkTest::unreachableServers_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message");
    // Listening without a port number lets the system pick a free one. After close() nobody
    // listens there, so a connection is refused.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const QString closed = QStringLiteral("tcp://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    QTest::newRow("connection refused")
        << closed << QStringLiteral("qmxctl: Cannot open %1: Connection refused").arg(closed);
    // The top-level domain .invalid is reserved and never resolves.
    QTest::newRow("unknown host")
        << QStringLiteral("tcp://qmx-test-host.invalid:2000")
        << QStringLiteral("qmxctl: Cannot open tcp://qmx-test-host.invalid:2000: Host not found");
    // The rows are built before the test body opens its listening socket, so @silent holds the
    // place of the port number in both texts. Over raw TCP the connection alone counts as open and
    // the failure shows later, as a missing unit; over Telnet the opening itself fails, as its
    // negotiation gets no answer.
    QTest::newRow("silent raw server")
        << QStringLiteral("tcp://127.0.0.1:@silent")
        << QStringLiteral("qmxctl: No QMX was found on tcp://127.0.0.1:@silent at node 1");
    QTest::newRow("silent Telnet server")
        << QStringLiteral("rfc2217://127.0.0.1:@silent")
        << QStringLiteral("qmxctl: Cannot open rfc2217://127.0.0.1:@silent: the server accepted "
                          "the connection but did not complete the Telnet negotiation (RFC 2217) "
                          "within 3 s");
}

void QmxctlNetworkTest::unreachableServers()
{
    QFETCH(QString, port);
    QFETCH(QString, message);
    // Takes connections (the system does) and never says a word.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    const QString number = QString::number(silent.serverPort());
    // Rows without @silent pass through both replacements unchanged.
    port.replace(QStringLiteral("@silent"), number);
    message.replace(QStringLiteral("@silent"), number);
    const CtlResult result = runCtl({QStringLiteral("--port"), port, QStringLiteral("identify")});
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err.trimmed(), message);
    QCOMPARE(result.code, 1);
}

QTEST_GUILESS_MAIN(QmxctlNetworkTest)
#include "tst_qmxctlnetwork.moc"
