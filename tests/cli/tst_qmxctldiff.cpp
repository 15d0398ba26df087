/*
 * Runs the command-line program against data tables and checks its standard output, standard error
 * and exit status together. For the diff and download tests, a row supplies options for a
 * simulated unit and the lines of a setup file. The test writes that file, starts the unit, and
 * passes the unit's device path and the file's path to runCtl. The requests logged by the unit
 * then show what was really sent to it. The command-line rows start no unit of their own: they end
 * in help, a version, an error or the program's own --simulate.
 */
#include "ctlrunner.h"

#include "simtest.h"

#include <QRegularExpression>
#include <QTemporaryDir>

// qmxctl diff and download --verify as processes against simulated units:
// the same comparison as the window's, by value unless --exact asks for the
// texts; and the command line as read by its parser.
class QmxctlDiffTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds its tests through these private slots and runs initTestCase before the others.
    // A slot ending in _data fills the table for the slot of the same name without the ending,
    // which then runs once per row, so each pair must be renamed together.
    void initTestCase();
    void diff_data();
    void diff();
    void verifyComparesByValue_data();
    void verifyComparesByValue();
    void commandLine_data();
    void commandLine();

private:
    // A setup file holding these lines after its header.
    QString setupFile(const QStringList &lines) const;

    // Holds the setup file for the life of the test object; the directory and its contents are
    // removed with it.
    QTemporaryDir m_dir;
};

namespace {

// Empty text gives an empty list, and an argument made this way cannot itself contain a space.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

// The unit's line at the fastest speed, which keeps the transfers short.
QStringList fastLine(const SimHost &host)
{
    // The unit must be started with the same --baud 57600, as both tests that use this line do.
    return line(host.devicePath(), 1) << QStringLiteral("--baud") << QStringLiteral("57600");
}

} // namespace

void QmxctlDiffTest::initTestCase()
{
    // A failure here keeps the test functions from running, since none could write its setup file.
    QVERIFY(m_dir.isValid());
}

QString QmxctlDiffTest::setupFile(const QStringList &lines) const
{
    // Every call reuses this one path and truncates it, so a test must be finished with one file
    // before it asks for another. An empty return means the file could not be opened. The QFile
    // closes on return, so the contents are flushed before another process reads them.
    const QString path = m_dir.filePath(QStringLiteral("setup.qmx"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write("QMX Tervane  10:00:00 01-02-2025\r\n");
    for (const QString &line : lines)
        file.write(line.toLatin1() + "\r\n");
    return path;
}

void QmxctlDiffTest::diff_data()
{
    // The values streamed into each row must follow this column order, and the names and types
    // here must match the QFETCH lines in diff().
    QTest::addColumn<QStringList>("unit");     // qmx-sim's options
    QTest::addColumn<QStringList>("file");     // the setup file's lines
    QTest::addColumn<QStringList>("byValue");  // what diff prints
    QTest::addColumn<QStringList>("exact");    // what diff --exact prints

    const QStringList none;
    const QStringList plain = words("--model R --enable none");
    const QStringList linear = words("--model R-LIN --enable none");
    QTest::newRow("1.00 against 1.0")
        << plain << strings({"SCALE = 1.00"}) << none
        << strings({"SCALE: unit \"1.0\", file \"1.00\""});
    QTest::newRow("another number")
        << plain << strings({"SCALE = 1.5"}) << strings({"SCALE: unit \"1.0\", file \"1.5\""})
        << strings({"SCALE: unit \"1.0\", file \"1.5\""});
    // The caption is not taken as equal to the token, even by value.
    QTest::newRow("a list token against its caption")
        << (plain + words("--answer Ru=Millimeters")) << strings({"UNITS = MM"})
        << strings({"UNITS: unit \"Millimeters\", file \"MM\""})
        << strings({"UNITS: unit \"Millimeters\", file \"MM\""});
    // A refusal never counts as a match, so both modes report the field.
    QTest::newRow("a refused value")
        << (plain + words("--refuse RO")) << strings({"OFFSET = 0.0"})
        << strings({"OFFSET: unit refused, file \"0.0\""})
        << strings({"OFFSET: unit refused, file \"0.0\""});
    // By value, the unit's 1.0 IN becomes 25.4 MM before the comparison, which equals 25.40, so
    // only UNITS is printed. With --exact the texts "1.0" and "25.40" are compared as they stand
    // and OFFSET is reported too.
    QTest::newRow("a length in the file's units")
        << (plain + words("--answer RO=1.0")) << strings({"UNITS = MM", "OFFSET = 25.40"})
        << strings({"UNITS: unit \"IN\", file \"MM\""})
        << strings({"UNITS: unit \"IN\", file \"MM\"", "OFFSET: unit \"1.0\", file \"25.40\""});
    // Here 25.4 is not 25.5, so OFFSET differs in both modes. By value, the line shows the
    // converted figure with the unit's own reading in brackets; --exact shows the reading alone.
    QTest::newRow("a length that differs in the file's units")
        << (plain + words("--answer RO=1.0")) << strings({"UNITS = MM", "OFFSET = 25.5"})
        << strings({"UNITS: unit \"IN\", file \"MM\"",
                    "OFFSET: unit \"25.400000\" (1.0 IN), file \"25.5\""})
        << strings({"UNITS: unit \"IN\", file \"MM\"", "OFFSET: unit \"1.0\", file \"25.5\""});
    // Breakpoints are matched by position after ordering, and as numbers even with --exact:
    // "3.0,2.980" equals the unit's 3,2.98.
    QTest::newRow("breakpoints in another order")
        << (linear + words("--breakpoints 5,5.02;1,1.01;3,2.98"))
        << strings({"LINEARITY POINT = 1,1.01", "LINEARITY POINT = 3.0,2.980",
                    "LINEARITY POINT = 5,5.02"})
        << none << none;
    // The number in the output is the ordered position: 5,5.02 is the unit's first row but is
    // reported as point 2.
    QTest::newRow("a breakpoint that differs")
        << (linear + words("--breakpoints 5,5.02;1,1.01"))
        << strings({"LINEARITY POINT = 1,1.01", "LINEARITY POINT = 5,5.03"})
        << strings({"LINEARITY POINT 2: unit \"5, 5.02\", file \"5, 5.03\""})
        << strings({"LINEARITY POINT 2: unit \"5, 5.02\", file \"5, 5.03\""});
    // A count mismatch gets its own line, and the point lacking on one side is shown with an empty
    // text.
    QTest::newRow("another count of breakpoints")
        << (linear + words("--breakpoints 1,1.01"))
        << strings({"LINEARITY POINT = 1,1.01", "LINEARITY POINT = 2,2"})
        << strings({"LINEARITY POINTS: unit \"1\", file \"2\"",
                    "LINEARITY POINT 2: unit \"\", file \"2, 2\""})
        << strings({"LINEARITY POINTS: unit \"1\", file \"2\"",
                    "LINEARITY POINT 2: unit \"\", file \"2, 2\""});
    // "RB2" asks for the unit's first row; refused, it reads as 0, 0.
    QTest::newRow("a refused breakpoint")
        << (linear + words("--breakpoints 1,1;2,2 --refuse RB2"))
        << strings({"LINEARITY POINT = 1,1", "LINEARITY POINT = 2,2"})
        << strings({"LINEARITY POINT 1: unit refused, file \"1, 1\""})
        << strings({"LINEARITY POINT 1: unit refused, file \"1, 1\""});
}

// Exit status 0 and nothing printed when equal; otherwise the lines, one
// line on stderr, and exit status 1.
void QmxctlDiffTest::diff()
{
    QFETCH(QStringList, unit);
    QFETCH(QStringList, file);
    QFETCH(QStringList, byValue);
    QFETCH(QStringList, exact);
    const QString path = setupFile(file);
    QVERIFY(!path.isEmpty());
    const auto host = SimTest::startHost(unit << QStringLiteral("--baud") << QStringLiteral("57600"));
    QVERIFY(host);
    // One unit serves both runs, which works because the first leaves its settings unchanged.
    for (const bool exactly : {false, true}) {
        const QStringList expected = exactly ? exact : byValue;
        QStringList args = fastLine(*host) << QStringLiteral("diff") << path;
        if (exactly)
            args << QStringLiteral("--exact");
        const CtlResult result = runCtl(args);
        const QByteArray mode = exactly ? "--exact" : "by value";
        QVERIFY2(result.outLines() == expected, mode + ": " + result.out.toLocal8Bit());
        QCOMPARE(result.code, expected.isEmpty() ? 0 : 1);
        if (expected.isEmpty())
            QCOMPARE(result.err, QString());
        else
            QVERIFY2(result.err.contains(QStringLiteral("differs from %1 in %2 field")
                                             .arg(path).arg(expected.size())),
                     qPrintable(result.err));
    }
    // Diff only reads.
    QCOMPARE(host->requests().filter(QRegularExpression(QStringLiteral("^\\$1[SW]"))),
             QStringList());
}

void QmxctlDiffTest::verifyComparesByValue_data()
{
    QTest::addColumn<QStringList>("unit");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("held as 1.0") << words("--answer RS=1.0") << QStringList();
    QTest::newRow("held as 2.0") << words("--answer RS=2.0")
                                 << strings({"SCALE: unit \"2.0\", sent \"1.00\""});
}

// The unit reads back "1.0" for the "1.00" sent: the same value.
void QmxctlDiffTest::verifyComparesByValue()
{
    QFETCH(QStringList, unit);
    QFETCH(QStringList, printed);
    const QString path = setupFile(strings({"SCALE = 1.00"}));
    const auto host = SimTest::startHost(words("--model R --enable none --baud 57600") + unit);
    QVERIFY(host);
    const CtlResult result =
        runCtl(fastLine(*host) << QStringLiteral("download") << QStringLiteral("--verify") << path);
    // Shows that the file's text went out unaltered, so a match in the first row comes from
    // comparing values and not from rewriting 1.00 before sending.
    QVERIFY(host->requests().contains(QStringLiteral("$1SS1.00")));
    QCOMPARE(result.outLines(), printed);
    QCOMPARE(result.code, printed.isEmpty() ? 0 : 1);
    QCOMPARE(result.errLines().size(), printed.isEmpty() ? 0 : 1);
}

void QmxctlDiffTest::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out"); // the start of standard output
    QTest::addColumn<QString>("err"); // standard error, without "qmxctl: "

    // Arguments are split at spaces, so a row cannot hold an argument with a space or an empty
    // one.
    const auto row = [](const char *name, const char *args, int code, const char *out,
                        const char *err) {
        QTest::newRow(name) << words(args) << code << QString::fromLatin1(out)
                            << QString::fromLatin1(err);
    };
    row("help", "--help", 0, "Usage: qmxctl [--port", "");
    row("-h", "-h", 0, "Usage: qmxctl [--port", "");
    row("help of diff", "diff --help", 0, "Usage: qmxctl [options] diff [--exact] FILE", "");
    // The command still selects the help text when it comes after --help.
    row("help before the command", "--help diff", 0, "Usage: qmxctl [options] diff", "");
    row("version", "--version", 0, "qmxctl 1.", "");
    row("simulated model", "--simulate=Q identify", 0, "version: 12/08/04 QMX-Q\n", "");
    // --simulate may stand without a value, unlike --port below, and line options are accepted
    // after the command.
    row("line option after the command", "identify --simulate", 0,
        "version: 12/08/04 QMX-RR-LA-MM15-LIN-A16\n", "");
    // Usage errors exit with 2, which keeps them apart from the 1 that diff and download --verify
    // return for differences.
    row("unknown long option", "--frob identify", 2, "",
        "unknown option --frob (see qmxctl --help)");
    row("unknown short option", "-x identify", 2, "", "unknown option -x (see qmxctl --help)");
    row("value missing at the end", "identify --port", 2, "",
        "--port needs a value (see qmxctl --help)");
    row("empty value", "--node= identify", 2, "", "--node needs a value (see qmxctl --help)");
    row("value given to a switch", "download --verify=yes f.qmx", 2, "",
        "--verify takes no value (see qmxctl --help)");
    row("value given to --help", "--help=all", 2, "", "--help takes no value (see qmxctl --help)");
    row("--exact with another command", "upload --exact f.qmx", 2, "",
        "that option does not belong to upload (see qmxctl --help)");
    row("count below one", "watch --count 0", 2, "",
        "--count must be a whole number from 1 up (see qmxctl --help)");
    // After "--" the word is read as a command, hence "unknown command" and not "unknown option".
    row("an option after --", "-- --frob", 2, "", "unknown command --frob (see qmxctl --help)");
}

void QmxctlDiffTest::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const CtlResult result = runCtl(args);
    QCOMPARE(result.code, code);
    // An empty expectation requires empty output; otherwise only the start is compared, so the
    // rest of the help or the version number can change freely.
    QVERIFY2(out.isEmpty() ? result.out.isEmpty() : result.out.startsWith(out),
             qPrintable(result.out));
    QCOMPARE(result.err, err.isEmpty() ? QString() : QStringLiteral("qmxctl: ") + err + u'\n');
}

// Supplies a main() without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(QmxctlDiffTest)
#include "tst_qmxctldiff.moc"
