/*
 * Tests how a setup file becomes a SetupRecord and a BreakpointTable, at three levels. Parse()
 * takes one line and changes the record and table it is handed; readBytes() takes the contents of
 * a file; read() takes a path. The last two return a result with a record and table of its own,
 * begun from the ones passed in. The tests start from known, filled values, so they see what
 * changed as well as what had to stay. A refused file must give back the starting values.
 */
#include "core/files/setupfilereader.h"
#include "setupfixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace SetupFixtures;

namespace {
using Accessor = std::function<QString &(SetupRecord &)>;

// Turns the field name of a data row into the field itself. The accessor returns a reference, so
// the test can write the expected value through it. A row with a new field name needs an entry
// here: a missing key gives an empty std::function, and calling that throws.
const QMap<QString, Accessor> &fields()
{
    static const QMap<QString, Accessor> map {
        { QStringLiteral("Places"), [](SetupRecord &r) -> QString & { return r.Places; } },
        { QStringLiteral("dirsense"), [](SetupRecord &r) -> QString & { return r.dirsense; } },
        { QStringLiteral("Offset"), [](SetupRecord &r) -> QString & { return r.Offset; } },
        { QStringLiteral("QmxScale"), [](SetupRecord &r) -> QString & { return r.QmxScale; } },
        { QStringLiteral("Units"), [](SetupRecord &r) -> QString & { return r.Units; } },
        { QStringLiteral("AnalogRange"),
          [](SetupRecord &r) -> QString & { return r.AnalogRange; } },
        { QStringLiteral("AnalogRange2"),
          [](SetupRecord &r) -> QString & { return r.AnalogRange2; } },
        { QStringLiteral("LimHi5"), [](SetupRecord &r) -> QString & { return r.LimHi[5]; } },
        { QStringLiteral("LimLo1"), [](SetupRecord &r) -> QString & { return r.LimLo[1]; } },
        { QStringLiteral("indexflag"), [](SetupRecord &r) -> QString & { return r.indexflag; } },
        { QStringLiteral("b21err"), [](SetupRecord &r) -> QString & { return r.b21err; } },
        { QStringLiteral("Gradient"), [](SetupRecord &r) -> QString & { return r.Gradient; } },
    };
    return map;
}

// Point i has the raw value i, so after 101 lines index 100 must hold 100.0.
QByteArray breakpointLines(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "LINEARITY POINT = " + QByteArray::number(i) + ",1\r\n";
    return out;
}

const QString kName = QStringLiteral("unit.qmx");
// A file name that looks like it holds placeholders; messages show it as it is.
const QString kOddName = QStringLiteral("unit %2 %3 %1.qmx");
} // namespace

class TestSetupFileReader : public QObject
{
    Q_OBJECT

private slots:
    void parseField_data();
    void parseField();
    void parseBreakpoint_data();
    void parseBreakpoint();
    void lineEnds_data();
    void lineEnds();
    void laterLineWins();
    void emptyFile();
    void fileWithoutBreakpointsEmptiesTable();
    void fullTable();
    void refusedContents_data();
    void refusedContents();
    void unreadableFile_data();
    void unreadableFile();
};

void TestSetupFileReader::parseField_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");

    // Case is ignored in the key only; the value keeps its own.
    QTest::newRow("lower-case key, value kept as is") << QStringLiteral("units = mm")
                                                      << QStringLiteral("Units") << QStringLiteral("mm");
    QTest::newRow("mixed-case key") << QStringLiteral("dir SENSE = NEG") << QStringLiteral("dirsense")
                                    << QStringLiteral("NEG");
    // The one blank after the equals sign belongs to the key; blanks after that are part of the
    // value and are not trimmed.
    QTest::newRow("trailing blank kept") << QStringLiteral("UNITS = IN ") << QStringLiteral("Units")
                                         << QStringLiteral("IN ");
    // Text before the key, here "#1 ", is skipped, and everything after the key is the value,
    // "(x)" included.
    QTest::newRow("key anywhere in the line") << QStringLiteral("#1 SCALE = 2.5 (x)")
                                              << QStringLiteral("QmxScale") << QStringLiteral("2.5 (x)");
    // A key without a value still counts: the field is emptied and does not keep its old content.
    QTest::newRow("empty value") << QStringLiteral("OFFSET = ") << QStringLiteral("Offset")
                                 << QString();
    // Of two keys in a line, the one that stands first takes it, and the second is plain text in
    // its value. Units becomes "IN OFFSET = 5" and Offset stays as it was.
    QTest::newRow("key first in the line wins") << QStringLiteral("UNITS = IN OFFSET = 5")
                                                << QStringLiteral("Units")
                                                << QStringLiteral("IN OFFSET = 5");
    QTest::newRow("gradient holding an offset line")
        << QStringLiteral("GRADIENT = 9.0500 OFFSET = 99.9") << QStringLiteral("Gradient")
        << QStringLiteral("9.0500 OFFSET = 99.9");
    // Position in the line decides: "Offset" stands before "DEC PLACES" and wins, although neither
    // starts the line.
    QTest::newRow("first key after other text") << QStringLiteral("x Offset = 1 DEC PLACES = 4")
                                                << QStringLiteral("Offset")
                                                << QStringLiteral("1 DEC PLACES = 4");
    // The key includes the blank and the equals sign, so "ANALOG RANGE = " is not found inside
    // "ANALOG RANGE2 = 7".
    QTest::newRow("range2 is not range") << QStringLiteral("ANALOG RANGE2 = 7")
                                         << QStringLiteral("AnalogRange2") << QStringLiteral("7");
    QTest::newRow("range") << QStringLiteral("ANALOG RANGE = 8") << QStringLiteral("AnalogRange")
                           << QStringLiteral("8");
    // The digit in the key is the array index as it stands: LIMIT LO 1 sets LimLo[1], not
    // LimLo[0].
    QTest::newRow("limit lo 1") << QStringLiteral("LIMIT LO 1 = -1") << QStringLiteral("LimLo1")
                                << QStringLiteral("-1");
    QTest::newRow("limit hi 5") << QStringLiteral("limit hi 5 = 9.5") << QStringLiteral("LimHi5")
                                << QStringLiteral("9.5");
    QTest::newRow("index flag") << QStringLiteral("INDEX FLAG = ZERO") << QStringLiteral("indexflag")
                                << QStringLiteral("ZERO");
    // The key ends at its own equals sign; a later one belongs to the value.
    QTest::newRow("value with its own equals sign") << QStringLiteral("SSI B21 ERROR = a = b")
                                                    << QStringLiteral("b21err")
                                                    << QStringLiteral("a = b");
    // An empty field name marks a line without a key: the test then expects NoKey and an unchanged
    // record.
    QTest::newRow("header changes nothing") << QStringLiteral("QMX Tervane  14:05:09 03-27-2003")
                                            << QString() << QString();
    // The blanks around the equals sign are part of the key, so this line is not recognized.
    QTest::newRow("key without its blanks") << QStringLiteral("UNITS=MM") << QString() << QString();
}

// Each line sets exactly its field and nothing else.
void TestSetupFileReader::parseField()
{
    QFETCH(QString, line);
    QFETCH(QString, field);
    QFETCH(QString, value);

    const SetupRecord before = distinctRecord();
    SetupRecord record = before;
    BreakpointTable t = table(2);
    const auto effect = SetupFileReader::Parse(line, record, t);

    // The expected record is the starting one with a single field replaced, so a value written to
    // a second field fails the comparison as well.
    SetupRecord expected = before;
    if (!field.isEmpty())
        fields().value(field)(expected) = value;
    QCOMPARE(effect, field.isEmpty() ? SetupFileReader::LineEffect::NoKey
                                     : SetupFileReader::LineEffect::Applied);
    QCOMPARE(describe(record), describe(expected));
    // No row here holds a breakpoint, so the table must keep its two points.
    QVERIFY(sameTable(t, table(2)));
}

void TestSetupFileReader::parseBreakpoint_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("added");
    QTest::addColumn<double>("raw");
    QTest::addColumn<double>("corrected");

    QTest::newRow("short texts") << QStringLiteral("LINEARITY POINT = .5,1") << true << 0.5 << 1.0;
    QTest::newRow("negatives") << QStringLiteral("linearity point = -3,-2.75") << true << -3.0
                               << -2.75;
    // The key is recognized, so the line counts as applied, yet no point is added. The two zeros
    // only fill the columns and are not compared.
    QTest::newRow("no comma: ignored") << QStringLiteral("LINEARITY POINT = 2.5") << false << 0.0
                                       << 0.0;
    // Text that is not a number reads as 0 and does not stop the line: the point (0, 3) is added.
    QTest::newRow("no number before the comma") << QStringLiteral("LINEARITY POINT = x,3") << true
                                                 << 0.0 << 3.0;
    // The raw value ends at the first comma and the corrected one at the second: 1,2,3 gives the
    // point (1, 2).
    QTest::newRow("text after the first comma") << QStringLiteral("LINEARITY POINT = 1,2,3")
                                                << true << 1.0 << 2.0;
}

void TestSetupFileReader::parseBreakpoint()
{
    QFETCH(QString, line);
    QFETCH(bool, added);
    QFETCH(double, raw);
    QFETCH(double, corrected);

    SetupRecord record = distinctRecord();
    BreakpointTable t = table(2);
    QCOMPARE(SetupFileReader::Parse(line, record, t), SetupFileReader::LineEffect::Applied);
    QVERIFY(record == distinctRecord());
    // table(2) fills indices 0 and 1, so a new point goes to index 2 and the count becomes 3.
    QCOMPARE(t.numpts, added ? 3 : 2);
    if (added) {
        QCOMPARE(t.linpoints[2][0], raw);
        QCOMPARE(t.linpoints[2][1], corrected);
    }
    // The new point is appended; the one before it must not be moved or overwritten.
    QCOMPARE(t.linpoints[1], table(2).linpoints[1]);
}

void TestSetupFileReader::lineEnds_data()
{
    QTest::addColumn<QByteArray>("end");

    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("CR") << QByteArray("\r");
    QTest::newRow("lone LF") << QByteArray("\n");
}

void TestSetupFileReader::lineEnds()
{
    QFETCH(QByteArray, end);

    // The last line has no end of its own; blank lines change nothing.
    const QByteArray contents = "QMX Tervane  01:02:03 04-05-2006" + end + "UNITS = MM" + end
        + end + "LINEARITY POINT = 1,2" + end + "DEC PLACES = 4";
    // Four points go in and one comes out, at index 0: reading contents that are not empty starts
    // the table afresh and does not append to the old one.
    const auto result = SetupFileReader::readBytes(contents, kName, SetupRecord(), table(4));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.record.Units, QStringLiteral("MM"));
    QCOMPARE(result.record.Places, QStringLiteral("4"));
    QCOMPARE(result.table.numpts, 1);
    QCOMPARE(result.table.linpoints[0][1], 2.0);
}

void TestSetupFileReader::laterLineWins()
{
    // A repeated field takes its last value, while breakpoints add up. They keep the order of the
    // file and are not sorted, so raw 5 stays before raw 1.
    const QByteArray contents = "UNITS = MM\r\nLINEARITY POINT = 5,6\r\nUNITS = CM\r\n"
                                "LINEARITY POINT = 1,2\r\n";
    const auto result = SetupFileReader::readBytes(contents, kName, SetupRecord(), BreakpointTable());
    QVERIFY(result.ok);
    QCOMPARE(result.record.Units, QStringLiteral("CM"));
    QCOMPARE(result.table.numpts, 2);
    QCOMPARE(result.table.linpoints[0][0], 5.0);
    QCOMPARE(result.table.linpoints[1][0], 1.0);
}

// Length 0 succeeds and keeps everything, the table included.
void TestSetupFileReader::emptyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kName);
    QFile file(path);
    // Opening for writing creates the file; closing it at once leaves it with length 0.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    const auto result = SetupFileReader::read(path, distinctRecord(), table(3));
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.error.isEmpty());
    QVERIFY(result.record == distinctRecord());
    QVERIFY(sameTable(result.table, table(3)));
}

void TestSetupFileReader::fileWithoutBreakpointsEmptiesTable()
{
    // Contents without a breakpoint clear the points, unlike the empty file above. Only the count
    // goes to 0: the linearity flag, 1 in the table passed in, stays, and so do fields that the
    // file does not name.
    const auto result = SetupFileReader::readBytes("UNITS = IN\r\n", kName, distinctRecord(),
                                                   table(3, 1));
    QVERIFY(result.ok);
    QCOMPARE(result.table.numpts, 0);
    QCOMPARE(result.table.linearity, 1);
    QCOMPARE(result.record.Units, QStringLiteral("IN"));
    QCOMPARE(result.record.Offset, distinctRecord().Offset);
}

void TestSetupFileReader::fullTable()
{
    // 101 points, at indices 0 to 100, are the most a file may hold; refusedContents tries one
    // more.
    const auto result = SetupFileReader::readBytes("UNITS = IN\r\n" + breakpointLines(101), kName,
                                                   SetupRecord(), BreakpointTable());
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.table.numpts, 101);
    QCOMPARE(result.table.linpoints[100][0], 100.0);
}

void TestSetupFileReader::refusedContents_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason");

    // The surplus point refuses the whole file, so the UNITS line before it must not take effect
    // either.
    QTest::newRow("102nd breakpoint") << "UNITS = CM\r\n" + breakpointLines(102)
                                      << QStringLiteral("101 linearity points");
    // The length is given by hand: 12 bytes of text line, 0x7f, three letters and two control
    // bytes make 18. The literal is split after \x7f because E is a hex digit and would be read as
    // part of the escape.
    QByteArray binary("UNITS = CM\r\n\x7f" "ELF\x02\x01", 18);
    binary.append('\0').append("OFFSET = 1");
    QTest::newRow("binary") << binary << QStringLiteral("binary");
    // A line without a key is accepted beside others, as the header is, but a file needs at least
    // one line with a key.
    QTest::newRow("no key at all") << QByteArray("hello\r\nworld\r\n\r\n")
                                   << QStringLiteral("none of its lines");
    // These contents are four bytes long, so the rule for length 0, which succeeds, does not
    // apply.
    QTest::newRow("blank lines only") << QByteArray("\r\n\r\n") << QStringLiteral("none of its lines");
    // The value alone has 4096 characters and "OFFSET = " adds 9, so the line is 4105 long.
    QTest::newRow("line over 4096 characters")
        << "UNITS = CM\r\nOFFSET = " + QByteArray(4096, '1') + "\r\n"
        << QStringLiteral("longer than 4096");
    // Each turn adds 12 bytes and the loop stops at the first size above 1048576, which is
    // 1048584. Every line is valid, so the size is the only reason to refuse.
    QByteArray big;
    while (big.size() <= 1024 * 1024)
        big += "UNITS = CM\r\n";
    QTest::newRow("over 1 MB") << big << QStringLiteral("1 MB");
}

// A file that cannot be read whole applies nothing: the result holds the
// record and table the reading started from, and the error says why.
void TestSetupFileReader::refusedContents()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString path = dir.filePath(kOddName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();

    const SetupRecord record = distinctRecord();
    const BreakpointTable t = table(4);
    const auto result = SetupFileReader::read(path, record, t);
    QVERIFY(!result.ok);
    // The file name holds %1, %2 and %3. If the message were filled by one arg() call after
    // another, a later text could land inside the path; finding the path whole rules that out.
    QVERIFY2(result.error.contains(path), qPrintable(result.error));
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    // Several rows begin with a valid UNITS = CM line, so this also fails if lines before the
    // fault were already applied.
    QVERIFY(result.record == record);
    QVERIFY(sameTable(result.table, t));
}

void TestSetupFileReader::unreadableFile_data()
{
    QTest::addColumn<QString>("relativePath");

    QTest::newRow("does not exist") << QStringLiteral("gone.qmx");
    QTest::newRow("does not exist, name with %2") << QStringLiteral("gone %2 %3.qmx");
    // The path exists but is a folder, so it cannot be read as a file. The test makes the folder
    // for every row, though only this one uses it.
    QTest::newRow("a folder") << QStringLiteral("folder.qmx");
}

void TestSetupFileReader::unreadableFile()
{
    QFETCH(QString, relativePath);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.qmx")));
    const QString path = dir.filePath(relativePath);
    const auto result = SetupFileReader::read(path, distinctRecord(), table(4));
    QVERIFY(!result.ok);
    // The name with %2 and %3 must appear unchanged here too, when the file could not even be
    // opened.
    QVERIFY2(result.error.contains(path), qPrintable(result.error));
    QVERIFY(result.record == distinctRecord());
    QVERIFY(sameTable(result.table, table(4)));
}

// Reading files and bytes needs no window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestSetupFileReader)
#include "tst_setupfilereader.moc"
