#include "support/simtest.h"
#include "support/stampedlog.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// The real program, stopped from outside in the middle of its start-up
// upload: it ends (it used to hang for good on the way out), and its
// session record holds every request the unit received.
class ProgramEndTest : public QObject
{
    Q_OBJECT
private slots:
    void stopMidUpload_data();
    void stopMidUpload();
};

void ProgramEndTest::stopMidUpload_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void ProgramEndTest::stopMidUpload()
{
    QFETCH(int, signal);
    std::unique_ptr<SimHost> host = SimTest::startHost({QStringLiteral("--baud"), QStringLiteral("1200")});
    QVERIFY(host);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("run.log"));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Under the sanitizers, what the toolkit keeps until exit is not this
    // test's business: a leak report must not turn the end into a crash.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QMX_TERVANE_PATH),
                  {QStringLiteral("--port"), host->devicePath(), QStringLiteral("--baud"),
                   QStringLiteral("1200"), QStringLiteral("--log"), log});
    QVERIFY(program.waitForStarted());
    // Well into the upload: the general page is read, the rest is to come.
    QTRY_VERIFY_WITH_TIMEOUT(host->requests().contains(QStringLiteral("$1RO")), 30000);
    QVERIFY(!host->requests().contains(QStringLiteral("$1RD")));
    ::kill(pid_t(program.processId()), signal);
    QVERIFY2(program.waitForFinished(10000), "the program did not end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(StampedLog::requests(log), host->requests());
}

QTEST_GUILESS_MAIN(ProgramEndTest)
#include "tst_programend.moc"
