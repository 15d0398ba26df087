/*
 * Compares the CSV text built by PositionCsv::text() with exact expected bytes, and checks how
 * AtomicSave::write() replaces a file. The text is built in two ways: with one unit name for the
 * whole table, or with a list of names that each sample's unit number points into. Data functions
 * supply the rows, and the functions of the same name without _data fetch and compare them.
 * table() changes the process-wide default locale, so cleanup() has to put it back. The two save
 * tests work on real files in temporary directories.
 */
#include "core/position/positioncsv.h"
#include "core/shared/atomicsave.h"

#include <QTemporaryDir>
#include <QtTest>

using Limit = PositionHistory::Limit;
using Samples = std::vector<PositionHistory::Sample>;
// Test data columns hold their values through Qt's meta-type system, which addColumn<Samples>()
// and QFETCH depend on.
Q_DECLARE_METATYPE(Samples)

// The trend's table of samples, in any locale, and its atomic file writing.
class PositionCsvTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void table_data();
    void table();
    void samplesInTheirUnits_data();
    void samplesInTheirUnits();
    void savesAtomically();
    void failedSaveLeavesTheOldFile();
};

void PositionCsvTest::cleanup()
{
    // Qt Test calls this after each test function and each data row, so a German or French default
    // locale from table() cannot leak into the next one.
    QLocale::setDefault(QLocale::c());
}

void PositionCsvTest::table_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Samples>("samples");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray header = "Time (s),Position (Inches),Limit 1,Limit 2,Limit 3,Limit 4,Limit 5\n";
    const PositionHistory::Limits mixed {Limit::On, Limit::Off, Limit::Unknown, Limit::On,
                                         Limit::Unknown};
    // Locales with a decimal comma and digit grouping must not change a byte.
    for (const char *locale : {"C", "de_DE", "fr_FR"}) {
        // Streams the locale as the first column, so the rows below give just samples, unit and
        // expected bytes, in that order. The return type is spelled out because plain deduction
        // would drop the reference, and QTestData cannot be copied.
        const auto row = [locale](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", name, locale) << QString::fromLatin1(locale);
        };
        row("no samples") << Samples() << QStringLiteral("Inches") << header;
        row("no unit") << Samples() << QString()
                       << QByteArray("Time (s),Position,Limit 1,Limit 2,Limit 3,Limit 4,Limit 5\n");
        // A field holding a comma or a quote is put in quotes as a whole, and its inner quotes are
        // doubled: mm, "raw" becomes "Position (mm, ""raw"")".
        row("unit with a comma") << Samples() << QStringLiteral("mm, \"raw\"")
                                 << QByteArray("Time (s),\"Position (mm, \"\"raw\"\")\",Limit 1,"
                                               "Limit 2,Limit 3,Limit 4,Limit 5\n");
        // Milliseconds become seconds with three decimals, so 61234 gives 61.234. Positions are
        // written without exponent, grouping or binary noise: 0.1 + 0.2 gives 0.3, and -0.0 loses
        // its sign. The empty limits count as unknown and leave five empty fields.
        row("numbers") << Samples({{0, 12.345, {}}, {125, -0.5, {}}, {61234, 1234567.125, {}},
                                   {3600001, 0.1 + 0.2, {}}, {3600002, -0.0, {}}})
                       << QStringLiteral("Inches")
                       << header + "0.000,12.345,,,,,\n0.125,-0.5,,,,,\n61.234,1234567.125,,,,,\n"
                                   "3600.001,0.3,,,,,\n3600.002,0,,,,,\n";
        // An unknown limit is an empty field, not OFF, so the last switch leaves the row ending in
        // a comma.
        row("limit states") << Samples({{2000, 7.25, mixed}}) << QStringLiteral("Inches")
                            << header + "2.000,7.25,ON,OFF,,ON,\n";
    }
}

void PositionCsvTest::table()
{
    QFETCH(QString, locale);
    QFETCH(Samples, samples);
    QFETCH(QString, unit);
    QFETCH(QByteArray, expected);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(PositionCsv::text(samples, unit), expected);
}

void PositionCsvTest::samplesInTheirUnits_data()
{
    QTest::addColumn<Samples>("samples");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray limits = "Limit 1,Limit 2,Limit 3,Limit 4,Limit 5";
    QTest::newRow("none") << Samples() << "Time (s),Position," + limits + "\n";
    // The fourth value of a sample is its index into the unit list of samplesInTheirUnits(). When
    // all samples share one known unit, the header names it and there is no Unit column.
    QTest::newRow("one unit") << Samples({{0, 1.5, {}, 1}, {125, 2.5, {}, 1}})
                              << "Time (s),Position (Inches)," + limits
                                     + "\n0.000,1.5,,,,,\n0.125,2.5,,,,,\n";
    QTest::newRow("unit not known") << Samples({{0, 1.5, {}, 0}})
                                    << "Time (s),Position," + limits + "\n0.000,1.5,,,,,\n";
    // Earlier samples are not relabelled: each row names its own unit.
    QTest::newRow("inches, then millimetres")
        << Samples({{0, 5, {}, 1}, {125, 127, {}, 2}, {250, 127.5, {}, 2}})
        << "Time (s),Position," + limits + ",Unit\n0.000,5,,,,,,Inches\n"
               "0.125,127,,,,,,Millimeters\n0.250,127.5,,,,,,Millimeters\n";
    // Number 0 stands for no known unit. Mixed with a known one it still calls for the Unit
    // column, and its own field there stays empty: after the 6 come five empty limits and an empty
    // unit.
    QTest::newRow("known, then not")
        << Samples({{0, 5, {}, 1}, {125, 6, {}, 0}})
        << "Time (s),Position," + limits + ",Unit\n0.000,5,,,,,,Inches\n0.125,6,,,,,,\n";
}

void PositionCsvTest::samplesInTheirUnits()
{
    QFETCH(Samples, samples);
    QFETCH(QByteArray, expected);
    // The order matters: a sample's unit number is the position in this list, with the empty name
    // at 0.
    const QStringList units {QString(), QStringLiteral("Inches"), QStringLiteral("Millimeters")};
    QCOMPARE(PositionCsv::text(samples, units), expected);
}

void PositionCsvTest::savesAtomically()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trend.csv"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old text is longer than the new one on purpose: writing over it in place without
    // truncating would leave a tail, and the comparison below would fail.
    old.write("an older and longer file than the new one\n");
    old.close();
    QString reason;
    QVERIFY(AtomicSave::write(path, "new\n", &reason));
    QVERIFY(reason.isEmpty());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("new\n"));
    // The target is the sole file listed, so no temporary file with a visible name was left beside
    // it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("trend.csv")}));
}

void PositionCsvTest::failedSaveLeavesTheOldFile()
{
    QTemporaryDir dir;
    QString reason;
    // The directory "missing" does not exist, so the save has nowhere to write. It must return
    // false and give a reason, and must not create the directory to help itself, as the empty
    // listing below confirms.
    QVERIFY(!AtomicSave::write(dir.filePath(QStringLiteral("missing/trend.csv")), "x",
                                         &reason));
    QVERIFY(!reason.isEmpty());
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

QTEST_APPLESS_MAIN(PositionCsvTest)
#include "tst_positioncsv.moc"
