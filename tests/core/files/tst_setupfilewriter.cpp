/*
 * Checks the text SetupFileWriter makes from a setup record, a type bit mask, an enable number and
 * a breakpoint table, and how that text reaches the disk. Some tests compare toBytes() with
 * expected lines byte for byte; others feed its bytes to SetupFileReader and compare the fields
 * that come back. The save tests work in temporary folders and look at the file, the error text
 * and what is left in the folder. The records and tables come mostly from SetupFixtures, and one
 * fixed write time makes the output repeatable.
 */
#include "core/files/setupfilereader.h"
#include "core/files/setupfilewriter.h"
#include "setupfixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace SetupFixtures;

namespace {
// Day 27 cannot pass for a month, hour 14 needs a 24-hour clock, and minute 5 and second 9 need
// padding, so the expected "14:05:09 03-27-2003" pins down the date and time format.
const QDateTime kWritten(QDate(2003, 3, 27), QTime(14, 5, 9));

// The last line gets its CR LF as well, so a file that stops without a line end does not match.
QByteArray crlfLines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines)
        out += line.toLatin1() + "\r\n";
    return out;
}

// Fields not set here keep their defaults. A line written for one of them would break the exact
// comparison in bytes().
SetupRecord exampleRecord()
{
    SetupRecord r;
    r.Units = QStringLiteral("IN");
    r.Places = QStringLiteral("3");
    r.dirsense = QStringLiteral("POS");
    r.Offset = QStringLiteral("0.000");
    r.QmxScale = QStringLiteral("1.0");
    r.RemoteZero = QStringLiteral("NONE");
    r.ZeroMode = QStringLiteral("0");
    r.enableflag = QStringLiteral("PANEL");
    r.Gradient = QStringLiteral("9.0");
    r.SSIType = QStringLiteral("24B"); // not named by a start/stop file
    return r;
}

// Header and seven values that open the file for the bytes_data() rows built on distinctRecord().
// The order counts, because the files are compared whole.
QStringList commonLines()
{
    return { QStringLiteral("QMX Tervane  14:05:09 03-27-2003"), QStringLiteral("UNITS = MM"),
             QStringLiteral("DEC PLACES = 3"), QStringLiteral("DIR SENSE = NEG"),
             QStringLiteral("OFFSET = -12.5"), QStringLiteral("SCALE = 1.25"),
             QStringLiteral("REMOTE ZERO = OFFSET"), QStringLiteral("ZERO MODE = 2") };
}

// Expected when bit 1 of the type is set, as in types 3 and 65. The analog lines come ahead of the
// limits.
QStringList limitLines()
{
    QStringList out { QStringLiteral("ANALOG MODE = VEL"), QStringLiteral("ANALOG RANGE = 100.5"),
                      QStringLiteral("ANALOG START = 2.5") };
    // arg() replaces each occurrence of the lowest-numbered marker, so one call fills both the
    // index and the value: n = 3 gives "LIMIT LO 3 = 13.5", and the next loop gives "LIMIT HI 3 =
    // 23.75". No two limits share a value, so a mix-up shows.
    for (int n = 1; n <= 5; ++n)
        out << QStringLiteral("LIMIT LO %1 = 1%1.5").arg(n);
    for (int n = 1; n <= 5; ++n)
        out << QStringLiteral("LIMIT HI %1 = 2%1.75").arg(n);
    out << QStringLiteral("LIMIT ADJUST NUMBER = 7") << QStringLiteral("LIMIT ADJUST AMOUNT = .1");
    return out;
}

// `tail` added to every field of `r`.
SetupRecord appended(SetupRecord r, const QString &tail)
{
    // `r` is a copy, so these pointers leave the caller's record alone. A field missing from the
    // list would keep its plain value and go through valuesStayOnTheirLine() untested.
    for (QString *field : { &r.dirsense, &r.Recirculations, &r.Units, &r.QmxScale, &r.Gradient,
                            &r.Offset, &r.modulus, &r.indexflag, &r.Places, &r.SSIResolution,
                            &r.SSIType, &r.RemoteZero, &r.ZeroMode, &r.AnalogType,
                            &r.AnalogRange, &r.AnalogStart, &r.AnalogRange2, &r.LimBoundAmount,
                            &r.LimBoundNum, &r.enableflag, &r.displaymode, &r.gapnumber,
                            &r.refmag, &r.dispmag, &r.kerf, &r.nummags, &r.b21err })
        *field += tail;
    // The limits count from 1 to 5 as in the file; element 0 is not touched.
    for (int n = 1; n <= 5; ++n) {
        r.LimLo[n] += tail;
        r.LimHi[n] += tail;
    }
    return r;
}

// Whether the only control characters in `bytes` are the CR LF line ends.
bool onlyLineEndControls(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Where char is signed, the letter 0xE9 would be negative, count as below 0x20 and be
        // rejected.
        const auto u = static_cast<unsigned char>(bytes.at(i));
        // Only the full pair is let through, and the extra step skips its LF. For a CR in the last
        // byte mid() returns a single byte, which does not match, so that CR is rejected below
        // like a lone LF.
        if (u == '\r' && bytes.mid(i, 2) == "\r\n") {
            ++i;
            continue;
        }
        // The second range covers DEL and the C1 controls 0x80 to 0x9F. Bytes from 0xA0 up pass,
        // such as 0xFC for a u with diaeresis.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            return false;
    }
    return true;
}

QStringList multiLines()
{
    return { QStringLiteral("DISPLAY MODE = GAP"), QStringLiteral("REFERENCE MAGNET = 6"),
             QStringLiteral("DISPLAYED MAGNET = 8"), QStringLiteral("GAP NUMBER = 5"),
             QStringLiteral("MAGNETS = 9"), QStringLiteral("KERF = 0.125") };
}
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the rows for the slot of the same name, which then runs once per row.
class TestSetupFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void bytes_data();
    void bytes();
    void breakpointTexts_data();
    void breakpointTexts();
    void roundTrip_data();
    void roundTrip();
    void valuesStayOnTheirLine_data();
    void valuesStayOnTheirLine();
    void saveThenOpen();
    void saveReplacesWholeFile();
    void saveFails_data();
    void saveFails();
    void failedWriteKeepsOldFile();
};

// qmxtype is a sum of bits, and the rows show what they bring in: 1 the limits, 2 the SSI lines in
// place of GRADIENT, 8 the breakpoints, 32 modulus and index flag, 64 the dual analog lines.
// Enable 1 and 2 both add ENABLE FLAG, 0 leaves it out.
void TestSetupFileWriter::bytes_data()
{
    QTest::addColumn<SetupRecord>("record");
    QTest::addColumn<int>("qmxtype");
    QTest::addColumn<int>("enable");
    QTest::addColumn<int>("points");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("start/stop with enable input") << exampleRecord() << 0 << 1 << 0
        << QStringList { QStringLiteral("QMX Tervane  14:05:09 03-27-2003"),
                         QStringLiteral("UNITS = IN"), QStringLiteral("DEC PLACES = 3"),
                         QStringLiteral("DIR SENSE = POS"), QStringLiteral("OFFSET = 0.000"),
                         QStringLiteral("SCALE = 1.0"), QStringLiteral("REMOTE ZERO = NONE"),
                         QStringLiteral("ZERO MODE = 0"), QStringLiteral("ENABLE FLAG = PANEL"),
                         QStringLiteral("GRADIENT = 9.0") };

    // Type 3 = 2 + 1. The table has two points, but bit 8 is clear, so no LINEARITY POINT line may
    // appear.
    QTest::newRow("SSI with limits, no enable input") << distinctRecord() << 3 << 0 << 2
        << commonLines() + QStringList { QStringLiteral("SSI RESOLUTION = .005"),
                                         QStringLiteral("SSI TYPE = 25G"),
                                         QStringLiteral("SSI B21 ERROR = ON") }
            + limitLines();

    // Type 28 = 16 + 8 + 4. The breakpoints come last, after the magnet lines.
    QTest::newRow("recirculating multimagnet with linearization") << distinctRecord() << 28 << 2
        << 2
        << commonLines() + QStringList { QStringLiteral("ENABLE FLAG = DISPLAY"),
                                         QStringLiteral("GRADIENT = 9.05"),
                                         QStringLiteral("RECIRCS = 4") }
            + multiLines()
            + QStringList { QStringLiteral("LINEARITY POINT = -2.25,-2"),
                            QStringLiteral("LINEARITY POINT = -.75,-.5") };

    // Type 65 = 64 + 1, and both bits write range and start. The repeated lines carry the same
    // values, so it makes no difference to a reader which of them it keeps.
    QTest::newRow("limits and dual analog: analog lines twice") << distinctRecord() << 65 << 0 << 0
        << commonLines() + QStringList { QStringLiteral("GRADIENT = 9.05") } + limitLines()
            + QStringList { QStringLiteral("ANALOG RANGE = 100.5"),
                            QStringLiteral("ANALOG START = 2.5"),
                            QStringLiteral("ANALOG RANGE2 = 50") };

    // Type 40 = 32 + 8. Bit 8 is set but there are no points, so the file ends at INDEX FLAG
    // without an empty LINEARITY POINT line.
    QTest::newRow("quadrature with linearization, empty table") << distinctRecord() << 40 << 1 << 0
        << commonLines() + QStringList { QStringLiteral("ENABLE FLAG = DISPLAY"),
                                         QStringLiteral("GRADIENT = 9.05"),
                                         QStringLiteral("MODULUS = 360"),
                                         QStringLiteral("INDEX FLAG = ZERO") };
}

void TestSetupFileWriter::bytes()
{
    QFETCH(SetupRecord, record);
    QFETCH(int, qmxtype);
    QFETCH(int, enable);
    QFETCH(int, points);
    QFETCH(QStringList, lines);

    const SetupFileWriter writer(record, quint16(qmxtype), qint16(enable), table(points));
    QCOMPARE(writer.toBytes(kWritten), crlfLines(lines));
}

// The zero before the point is dropped (-0.5 becomes -.5), a whole number has no point, and zero
// itself stays 0. The values are exact in binary, so rounding plays no part.
void TestSetupFileWriter::breakpointTexts_data()
{
    QTest::addColumn<double>("raw");
    QTest::addColumn<double>("corrected");
    QTest::addColumn<QString>("line");

    QTest::newRow("below one") << 0.5 << 1.0 << QStringLiteral("LINEARITY POINT = .5,1");
    QTest::newRow("negatives") << 0.25 << -0.5 << QStringLiteral("LINEARITY POINT = .25,-.5");
    QTest::newRow("whole negative") << -3.0 << -2.75 << QStringLiteral("LINEARITY POINT = -3,-2.75");
    QTest::newRow("zero") << 0.0 << 12.125 << QStringLiteral("LINEARITY POINT = 0,12.125");
}

void TestSetupFileWriter::breakpointTexts()
{
    QFETCH(double, raw);
    QFETCH(double, corrected);
    QFETCH(QString, line);

    BreakpointTable t;
    t.numpts = 1;
    t.linpoints[0] = { raw, corrected };
    t.linearity = 0; // written whether linearity is on or off
    // With type 8 and an empty record, GRADIENT is the last line before the breakpoints and has
    // nothing after "= ". Matching from that line on shows that exactly one point follows and that
    // it ends the file.
    const QByteArray bytes = SetupFileWriter(SetupRecord(), 8, 0, t).toBytes(kWritten);
    QVERIFY2(bytes.endsWith("\r\nGRADIENT = \r\n" + line.toLatin1() + "\r\n"), bytes.constData());
}

void TestSetupFileWriter::roundTrip_data()
{
    QTest::addColumn<int>("qmxtype");
    QTest::addColumn<int>("enable");

    // Types 0 to 127 cover the combinations of the seven type bits; with three enable values that
    // makes 128 * 3 = 384 rows.
    for (int type = 0; type < 128; ++type) {
        for (int enable = 0; enable <= 2; ++enable)
            QTest::addRow("type %d enable %d", type, enable) << type << enable;
    }
}

// Opening what was saved restores every field the file names and the table
// in its order; the other fields keep what the reader started from.
void TestSetupFileWriter::roundTrip()
{
    QFETCH(int, qmxtype);
    QFETCH(int, enable);

    const SetupRecord saved = distinctRecord();
    const BreakpointTable savedTable = table(5);
    const QByteArray bytes = SetupFileWriter(saved, quint16(qmxtype), qint16(enable), savedTable)
                                 .toBytes(kWritten);

    // The reader starts from a longer table than the five saved points, so points kept from it
    // would show in the result.
    BreakpointTable before = table(7, 0);
    const auto result = SetupFileReader::readBytes(bytes, QStringLiteral("x.qmx"), SetupRecord(),
                                                   before);
    QVERIFY2(result.ok, qPrintable(result.error));
    const SetupRecord expected = namedFields(saved, SetupRecord(), quint16(qmxtype),
                                             qint16(enable));
    // Comparing the describe() results first lets a failure show what differs; the check below
    // would only report a false expression.
    QCOMPARE(describe(result.record), describe(expected));
    QVERIFY(result.record == expected);

    BreakpointTable expectedTable = savedTable;
    expectedTable.linearity = before.linearity; // not in the file
    // Without bit 8 the file has no breakpoint lines, and opening it must give an empty table, not
    // the points in `before`.
    if (!(qmxtype & 8))
        expectedTable.numpts = 0;
    QVERIFY(sameTable(result.table, expectedTable));
}

// Each control character turns into one blank, so CR LF gives two. Printable text stays, even
// where it looks like a key, because it no longer starts a line.
void TestSetupFileWriter::valuesStayOnTheirLine_data()
{
    QTest::addColumn<QString>("tail");    // added to every value of the record
    QTest::addColumn<QString>("written"); // what the file holds for it

    const auto row = [](const char *name, const QString &tail, const QString &written) {
        QTest::newRow(name) << tail << written;
    };
    row("CR and a key", QStringLiteral("0\rOFFSET = 99.9"), QStringLiteral("0 OFFSET = 99.9"));
    row("CR LF and a key", QStringLiteral("\r\nUNITS = CM"), QStringLiteral("  UNITS = CM"));
    row("LF and a breakpoint", QStringLiteral("\nLINEARITY POINT = 1,2"),
        QStringLiteral(" LINEARITY POINT = 1,2"));
    row("lone CR at the end", QStringLiteral("\r"), QStringLiteral(" "));
    // The length is given because the text starts with NUL, where fromLatin1() would otherwise
    // stop.
    row("NUL and tab", QString::fromLatin1("\0\t7", 3), QStringLiteral("  7"));
    row("bell, escape, DEL", QStringLiteral("\a\x1b[2J\x7f"), QStringLiteral("  [2J "));
    row("C1 controls", QStringLiteral("\u0085\u009f"), QStringLiteral("  "));
    row("Latin-1 letters", QStringLiteral(" Z\u00fcrich \u00d8 \u00df \u00ff"),
        QStringLiteral(" Z\u00fcrich \u00d8 \u00df \u00ff"));
    row("Latin-1 letters after CR", QStringLiteral("\r\u00e9t\u00e9"),
        QStringLiteral(" \u00e9t\u00e9"));
}

// A value holding CR, LF or other control characters (a garbled reply) is
// written on its own line with blanks in their place, so opening the file
// gives every field its own value back and nothing injected by another: a
// gradient reply "9.0500<CR>OFFSET = 99.9" does not become the offset.
void TestSetupFileWriter::valuesStayOnTheirLine()
{
    QFETCH(QString, tail);
    QFETCH(QString, written);

    // 93 = 64 + 16 + 8 + 4 + 1 leaves out bits 2 and 32; 127 sets all seven. Both are needed: bit
    // 2 replaces GRADIENT by the SSI lines, so 127 alone would never test the gradient.
    for (const int qmxtype : { 93, 127 }) {
        const SetupRecord saved = appended(distinctRecord(), tail);
        const QByteArray bytes = SetupFileWriter(saved, quint16(qmxtype), 2, table(2))
                                     .toBytes(kWritten);
        const QByteArray plain = SetupFileWriter(distinctRecord(), quint16(qmxtype), 2, table(2))
                                     .toBytes(kWritten);
        // Equal counts mean that no value opened a line of its own.
        QCOMPARE(bytes.count("\r\n"), plain.count("\r\n"));
        QVERIFY2(onlyLineEndControls(bytes), bytes.constData());
        QVERIFY(bytes.contains(written.toLatin1() + "\r\n"));

        const auto result = SetupFileReader::readBytes(bytes, QStringLiteral("x.qmx"),
                                                       SetupRecord(), BreakpointTable());
        QVERIFY2(result.ok, qPrintable(result.error));
        // The blanks come back as part of the value, even the single one at the end in the lone CR
        // row, so the expected record is built with `written`.
        const SetupRecord expected = namedFields(appended(distinctRecord(), written),
                                                 SetupRecord(), quint16(qmxtype), 2);
        QCOMPARE(describe(result.record), describe(expected));
        // A third point would mean that LINEARITY POINT text inside a value was read as a
        // breakpoint.
        QCOMPARE(result.table.numpts, 2);
    }
}

void TestSetupFileWriter::saveThenOpen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("save.qmx"));
    const SetupRecord saved = distinctRecord();
    const SetupFileWriter writer(saved, 127, 2, table(3));
    QString error;
    QVERIFY2(writer.save(path, kWritten, &error), qPrintable(error));
    QVERIFY(error.isEmpty());

    QFile file(path);
    // Opened without QIODevice::Text, so the CR LF ends are compared as they are stored.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), writer.toBytes(kWritten));

    const auto result = SetupFileReader::read(path, SetupRecord(), BreakpointTable());
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.record, namedFields(saved, SetupRecord(), 127, 2));
    QCOMPARE(result.table.numpts, 3);
}

void TestSetupFileWriter::saveReplacesWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.qmx"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Far longer than the new text: writing over the start without cutting the file would leave a
    // tail of x.
    old.write(QByteArray(5000, 'x'));
    old.close();

    const SetupFileWriter writer(exampleRecord(), 0, 1, BreakpointTable());
    // The error text is optional; save() must accept a null pointer for it.
    QVERIFY(writer.save(path, kWritten, nullptr));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), writer.toBytes(kWritten));
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList { QStringLiteral("old.qmx") });
}

void TestSetupFileWriter::saveFails_data()
{
    QTest::addColumn<QString>("relativePath");

    QTest::newRow("folder does not exist") << QStringLiteral("missing/save.qmx");
    QTest::newRow("path is a folder") << QStringLiteral("folder");
    // The markers test how the message is built. If the path went in through one arg() call
    // followed by another, its %2 would be replaced and the message would no longer contain the
    // path.
    QTest::newRow("name with %2 and %3") << QStringLiteral("missing/save %2 %3.qmx");
}

void TestSetupFileWriter::saveFails()
{
    QFETCH(QString, relativePath);

    QTemporaryDir dir;
    // In the "path is a folder" row this folder is the target, and the file in it makes it
    // non-empty. A failed save must neither remove nor replace it, nor create the "missing"
    // folder.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QFile keep(dir.filePath(QStringLiteral("folder/keep")));
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.close();
    const QString path = dir.filePath(relativePath);

    QString error;
    const SetupFileWriter writer(distinctRecord(), 0, 0, BreakpointTable());
    QVERIFY(!writer.save(path, kWritten, &error));
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("folder/keep"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

// A write that fails part way (here: the file size limit, which holds even
// for root) must leave the old file whole and be reported.
void TestSetupFileWriter::failedWriteKeepsOldFile()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.qmx"));
    const QByteArray oldBytes = "UNITS = IN\r\n";
    {
        // Leaving the block closes the file, so the old bytes are on disk before the limit
        // applies. At 12 bytes they fit under it.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(oldBytes);
    }

    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. An ordinary process may raise that again up to the hard
    // limit, but could not undo a lowered hard limit.
    small.rlim_cur = 64;
    // Must come before the lower limit: by default SIGXFSZ ends the process, while with the signal
    // ignored the write fails with an error that save() can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool ok = SetupFileWriter(distinctRecord(), 127, 2, table(50))
                        .save(path, kWritten, &error);
    // Limit and handler are put back before the result is checked, because a failing QVERIFY
    // returns at once and would leave the limit on for the rest of the run.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!ok);
    QVERIFY2(error.contains(path), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), oldBytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList { QStringLiteral("keep.qmx") });
#else
    QSKIP("needs a file size limit");
#endif
}

QTEST_GUILESS_MAIN(TestSetupFileWriter)
#include "tst_setupfilewriter.moc"
