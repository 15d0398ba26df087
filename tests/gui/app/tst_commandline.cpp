/*
 * Runs the built program as a child process with different command lines and checks its output,
 * its exit code and that it ends in time. A table of rows covers the command lines that the
 * program answers or refuses by itself, all run through one shared test body. A further test
 * leaves the program running against a simulated unit and reads the unit's request log to learn
 * that the program got past its options. The children's environment comes from one helper, which
 * keeps them off any real screen.
 */
#include "sim/simhost.h"
#include "support/simtest.h"

#include <QProcess>
#include <QtTest>

#include <csignal>
#include <memory>

// The real program's command line: its own options, Qt's, help and version.
class CommandLineTest : public QObject
{
    Q_OBJECT
private slots:
    void answersAndRefuses_data();
    void answersAndRefuses();
    void qtOptionsReachTheToolkit();
};

namespace {

// Copies the caller's environment first, so search paths and library settings still reach the
// child, and then replaces the two variables the tests depend on.
QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // In a build with the address sanitizer, a leak report at exit would add text to stderr and
    // change the exit code, and the tests check both. Other builds ignore the variable.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return env;
}

} // namespace

void CommandLineTest::answersAndRefuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("withDisplay");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutHas");
    QTest::addColumn<QString>("stderrHas");
    const QString version = QStringLiteral("QMX Tervane %1.%2.%3")
                                .arg(QMX_VERSION_MAJOR).arg(QMX_VERSION_MINOR)
                                .arg(QMX_VERSION_PATCH);
    // The values must be streamed in the order in which the columns were added above, since QTest
    // matches them by position and type.
    const auto row = [](const char *tag, std::initializer_list<const char *> args,
                        bool withDisplay, int code, const QString &out, const char *err) {
        QStringList arguments;
        for (const char *arg : args)
            arguments << QString::fromLatin1(arg);
        QTest::newRow(tag) << arguments << withDisplay << code << out
                           << QString::fromLatin1(err);
    };
    // Help and version need no display at all.
    row("help", {"--help"}, false, 0, QStringLiteral("--port <port>"), "");
    row("-h", {"-h"}, false, 0, QStringLiteral("--simulate"), "");
    row("version", {"--version"}, false, 0, version, "");
    row("-v", {"-v"}, false, 0, version, "");
    // "Fusion" is the value of "-style". Were the option not recognised, that word would count as
    // a stray argument and the exit code would be 2.
    row("help after Qt options", {"-style", "Fusion", "-reverse", "--help"}, false, 0,
        QStringLiteral("--log <file>"), "");
    row("unknown option", {"--bogus"}, true, 2, QString(), "Unknown option 'bogus'");
    row("stray argument", {"COM1"}, true, 2, QString(), "Unknown argument: COM1");
    // The port is given in full, so only the node can be the reason for the refusal.
    row("bad node", {"--port", "COM2", "--node", "12"}, true, 2, QString(),
        "Bad --baud or --node");
    row("bad speed", {"--port", "COM2", "--baud", "fast"}, true, 2, QString(),
        "Bad --baud or --node");
    row("missing value", {"--log"}, true, 2, QString(), "Missing value after '--log'");
}

void CommandLineTest::answersAndRefuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, withDisplay);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutHas);
    QFETCH(QString, stderrHas);
    QProcess program;
    QProcessEnvironment env = offscreen();
    if (!withDisplay) {
        // No platform plugin could start: an answer that needed one fails.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nosuchplatform"));
        env.remove(QStringLiteral("DISPLAY"));
    }
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QMX_TERVANE_PATH), arguments);
    // This is also false when the program could not be started at all, for example with a wrong
    // path.
    QVERIFY2(program.waitForFinished(20000), "the program did not end");
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    // Checked first, because an exit code means something only after a normal exit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == exitCode, qPrintable(out + err));
    // contains() is true for an empty text, so rows that pass QString() leave stdout unchecked.
    QVERIFY2(out.contains(stdoutHas), qPrintable(out));
    QVERIFY2(err.contains(stderrHas), qPrintable(err));
}

// "-style" and "-reverse" are the toolkit's: the program starts with them
// and opens the unit named by its own options.
void CommandLineTest::qtOptionsReachTheToolkit()
{
    std::unique_ptr<SimHost> host = SimTest::startHost({});
    QVERIFY(host);
    QProcess program;
    program.setProcessEnvironment(offscreen());
    program.start(QStringLiteral(QMX_TERVANE_PATH),
                  {QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("-reverse"),
                   QStringLiteral("--port"), host->devicePath()});
    QVERIFY(program.waitForStarted());
    // No node is given on the command line, yet the request goes to node 1. Its arrival shows that
    // the port was opened and is in use.
    QTRY_VERIFY_WITH_TIMEOUT(host->requests().contains(QStringLiteral("$1RO")), 30000);
    QCOMPARE(program.state(), QProcess::Running);
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY2(program.waitForFinished(10000), "the program did not end");
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(!program.readAllStandardError().contains("Unknown"), "an option was refused");
}

// Gives the tests a QCoreApplication only: QProcess and the timed waits need it, but no platform
// plugin is loaded in the test itself.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
