/*
 * Runs the built program as a child process and judges it only from outside: by the requests the
 * simulated unit records and by the log file the program writes. Requests travel from the program
 * through the server to the unit's device. Only the server is stopped and restarted; the unit
 * stays up, so its request record spans the outage.
 */
#include "support/ser2netserver.h"
#include "support/simtest.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// The real program started with --port on a serial device server (ser2net
// in front of a simulated unit): it identifies the unit, reads its setup and
// polls the position; when the server goes away and comes back on the same
// address, the window connects again and reads the setup once more.
class ProgramNetworkTest : public QObject
{
    Q_OBJECT
private slots:
    void reconnectsWhenTheServerIsBack_data();
    void reconnectsWhenTheServerIsBack();
};

void ProgramNetworkTest::reconnectsWhenTheServerIsBack_data()
{
    QTest::addColumn<Ser2NetServer::Mode>("mode");
    QTest::newRow("raw TCP") << Ser2NetServer::Mode::Raw;
    QTest::newRow("Telnet RFC 2217") << Ser2NetServer::Mode::Rfc2217;
}

void ProgramNetworkTest::reconnectsWhenTheServerIsBack()
{
    QFETCH(Ser2NetServer::Mode, mode);
    if (Ser2NetServer::program().isEmpty())
        QSKIP("ser2net is not installed (apt-get install ser2net)");
    std::unique_ptr<SimHost> host =
        SimTest::startHost({QStringLiteral("--model"), QStringLiteral("R-LA")});
    QVERIFY(host);
    Ser2NetServer server;
    QString error;
    QVERIFY2(server.start(host->devicePath(), mode, &error), qPrintable(error));
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("run.log"));
    // Declared after the directory, server and host, so a failed check that returns early kills
    // the program before they go away.
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QMX_TERVANE_PATH),
                  {QStringLiteral("--port"), server.url(), QStringLiteral("--log"), log});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(host->requests().contains(QStringLiteral("$1RD")), 30000);

    server.stop();
    // Reads the whole file afresh on each call, so a repeated wait sees lines the other process
    // has added; a file that cannot be opened counts as not recorded.
    const auto recorded = [&log](const QString &text) {
        QFile file(log);
        return file.open(QIODevice::ReadOnly)
            && QString::fromLocal8Bit(file.readAll()).contains(text);
    };
    QTRY_VERIFY_WITH_TIMEOUT(recorded(QStringLiteral("Reconnecting")), 10000);
    // Cleared while the server is down: otherwise the "$1RD" from before the outage would satisfy
    // the last wait at once.
    host->clearRequests();
    QVERIFY2(server.start(host->devicePath(), mode, &error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(host->requests().contains(QStringLiteral("$1Ru")), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(host->requests().contains(QStringLiteral("$1RD")), 30000);

    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY2(program.waitForFinished(10000), "the program did not end");
    // The port is read after the restart, so this match also needs the server to have kept its
    // port.
    QVERIFY(recorded(QStringLiteral("Line failed: the connection to 127.0.0.1:%1 was lost")
                         .arg(server.port())));
    QVERIFY(recorded(QStringLiteral("Reconnected to %1").arg(server.url())));
}

QTEST_GUILESS_MAIN(ProgramNetworkTest)
#include "tst_programnetwork.moc"
