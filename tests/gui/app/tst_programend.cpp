#include "support/simtest.h"
#include "support/stampedlog.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// The real program, stopped from outside in the middle of its start-up
// upload: it ends (it used to hang for good on the way out), and its
// session record holds every request the unit received. A reply still
// coming, however long, does not hold it up.
namespace {
QByteArray lastLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = file.readAll().split('\n');
    return lines.size() > 1 ? lines.at(lines.size() - 2) + '\n' : QByteArray();
}
} // namespace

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
    QTest::addColumn<QStringList>("sim");
    // Stop once this many requests reached the unit; 0: once "$1RO" did.
    QTest::addColumn<int>("stopAfter");
    QTest::addColumn<bool>("waitCut"); // the last request got no reply

    QTest::newRow("SIGTERM") << int(SIGTERM) << QStringList() << 0 << false;
    QTest::newRow("SIGINT") << int(SIGINT) << QStringList() << 0 << false;
    // Its reply to "RO" comes a character at a time, 200 ms apart: the wait
    // never times out meanwhile.
    QTest::newRow("SIGTERM, slow reply")
        << int(SIGTERM)
        << QStringList{QStringLiteral("--fault-code"), QStringLiteral("RO"), QStringLiteral("--fault-times"),
                       QStringLiteral("1"), QStringLiteral("--pieces"), QStringLiteral("40"),
                       QStringLiteral("--piece-gap"), QStringLiteral("200")}
        << 0 << true;
    // Text without end, which reaches the reply's cap only after 34 s.
    QTest::newRow("SIGTERM, the unit never stops")
        << int(SIGTERM) << QStringList{QStringLiteral("--runaway-after"), QStringLiteral("12")} << 13
        << true;
}

void ProgramEndTest::stopMidUpload()
{
    QFETCH(int, signal);
    QFETCH(QStringList, sim);
    QFETCH(int, stopAfter);
    QFETCH(bool, waitCut);
    std::unique_ptr<SimHost> host =
        SimTest::startHost(QStringList{QStringLiteral("--baud"), QStringLiteral("1200")} + sim);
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
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QStringList requests = host->requests();
            return stopAfter > 0 ? requests.size() >= stopAfter : requests.contains(QStringLiteral("$1RO"));
        },
        30000));
    QVERIFY(!host->requests().contains(QStringLiteral("$1RD")));
    ::kill(pid_t(program.processId()), signal);
    QVERIFY2(program.waitForFinished(10000), "the program did not end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(StampedLog::requests(log), host->requests());
    // The program did not wait for the reply to end: it let go of the line
    // while the unit was still sending.
    if (waitCut)
        QVERIFY2(lastLine(log).endsWith(QByteArray("no reply\r\n")), lastLine(log).constData());
}

QTEST_GUILESS_MAIN(ProgramEndTest)
#include "tst_programend.moc"
