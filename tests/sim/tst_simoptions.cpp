/*
 * Checks how SimOptions turns an argument list into settings, by calling the parser directly and
 * starting no simulator. Tests of good input compare the parsed fields with literal values, and
 * the refusal cases come from a table of command lines that Qt Test feeds one by one to a single
 * check. Every test builds its own options object, so they share no state and may run in any
 * order. The last test ties the usage text to a list of option names.
 */
#include "simoptions.h"

#include <QRegularExpression>
#include <QTest>

// The qmx-sim command line: unit options before the first --node are defaults
// for every unit, after a --node they belong to that unit; bad input is refused.
class TestSimOptions : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void perUnitOptions();
    void lineAndFaultOptions();
    void badInput_data();
    void badInput();
    void usageNamesEveryOption();
};

// An empty argument list is valid and still yields one unit, so a caller can take the first unit
// without checking for an empty list.
void TestSimOptions::defaults()
{
    SimOptions options;
    QString error;
    QVERIFY2(SimOptions::parse({}, &options, &error), qPrintable(error));
    QCOMPARE(options.units.size(), 1);
    const SimUnitOptions &unit = options.units.first();
    QCOMPARE(unit.node, 1);
    QCOMPARE(unit.model, QStringLiteral("RR-LA-MM15-LIN-A16"));
    QCOMPARE(unit.prefix.size(), 8);
    QVERIFY(unit.enable == SimEnable::Panel);
    QVERIFY(!unit.position.has_value());
    QCOMPARE(options.baud, 9600);
    // At 9600 baud a character takes ten bits (start, eight data, stop), so 96 characters are 960
    // bits, or a tenth of a second.
    QCOMPARE(options.wireMs(96), 100.0);
    // The floor counts both directions, 5 + 3 = 8 characters on the wire, and adds the unit's
    // reply time once.
    QCOMPARE(options.exchangeFloorMs(5, 3), options.wireMs(8) + options.replyTimeMs);
}

void TestSimOptions::perUnitOptions()
{
    SimOptions options;
    QString error;
    // The model and star given first reach both units. Node 7 then replaces the model but keeps
    // the star, while its letters and position must not leak back to node 3. Both spellings of a
    // value are covered, "--node 3" and "--node=7".
    const QStringList args = {QStringLiteral("--model"), QStringLiteral("S-MM15"), QStringLiteral("--star"),
                              QStringLiteral("--node"), QStringLiteral("3"),
                              QStringLiteral("--node=7"), QStringLiteral("--model=Q"),
                              QStringLiteral("--enable"), QStringLiteral("letters"),
                              QStringLiteral("--position"), QStringLiteral("2.5")};
    QVERIFY2(SimOptions::parse(args, &options, &error), qPrintable(error));
    QCOMPARE(options.units.size(), 2);
    QCOMPARE(options.units[0].node, 3);
    QCOMPARE(options.units[0].model, QStringLiteral("S-MM15"));
    QVERIFY(options.units[0].star);
    QVERIFY(options.units[0].enable == SimEnable::Panel);
    QCOMPARE(options.units[1].node, 7);
    QCOMPARE(options.units[1].model, QStringLiteral("Q"));
    QVERIFY(options.units[1].star);
    QVERIFY(options.units[1].enable == SimEnable::Letters);
    // A missing position becomes -1 here, so it fails the comparison instead of reading an empty
    // optional.
    QCOMPARE(options.units[1].position.value_or(-1), 2.5);
    QVERIFY(!options.units[0].position.has_value());
}

void TestSimOptions::lineAndFaultOptions()
{
    SimOptions options;
    QString error;
    // The line is split at single spaces, so no value may contain one. The doubled backslashes
    // reach the parser as one, leaving the escapes for it to decode. No --node is given, so the
    // unit options land on the single default unit.
    const QStringList args = QStringLiteral("--baud 57600 --reply-time 3 --vanish-after 4 --mute-after 2 --pieces 3 "
                                            "--piece-gap 7 --no-cr --garbage x\\x00x --delay 40 --runaway-after 5 "
                                            "--runaway-for 100 --trailer \\r\\n\\x7f --twice --after-gap 9 "
                                            "--fault-code RD --refuse RO --breakpoints 1,1.1;2,2.2 "
                                            "--linearity on --early 1.30_095 --early-type S --early-limits "
                                            "--answer RD=4.2#\\x01=\\xe9 --crlf")
                                 .split(QLatin1Char(' '));
    QVERIFY2(SimOptions::parse(args, &options, &error), qPrintable(error));
    QCOMPARE(options.baud, 57600);
    QCOMPARE(options.replyTimeMs, 3);
    QCOMPARE(options.vanishAfter, 4);
    const SimUnitOptions &unit = options.units.first();
    QCOMPARE(unit.faults.muteAfter, 2);
    QCOMPARE(unit.faults.pieces, 3);
    QCOMPARE(unit.faults.pieceGapMs, 7);
    QVERIFY(unit.faults.dropCr);
    // The length is given because the middle byte is zero; without it the expected array would end
    // after the first x.
    QCOMPARE(unit.faults.garbage, QByteArray("x\0x", 3));
    QCOMPARE(unit.faults.delayMs, 40);
    QCOMPARE(unit.faults.runawayAfter, 5);
    QCOMPARE(unit.faults.runawayForMs, 100);
    QCOMPARE(unit.faults.trailer, QByteArray("\r\n\x7f"));
    QVERIFY(unit.faults.twice);
    QCOMPARE(unit.faults.afterGapMs, 9);
    QCOMPARE(unit.faults.faultCode, QStringLiteral("RD"));
    QCOMPARE(unit.faults.refuseCode, QStringLiteral("RO"));
    QCOMPARE(unit.faults.answerCode, QStringLiteral("RD"));
    // Code and text part at the first equals sign. The second one, after the decoded byte 1, stays
    // in the text.
    QCOMPARE(unit.faults.answerText, QByteArray("4.2#\x01=\xe9"));
    QVERIFY(unit.faults.crlf);
    QCOMPARE(unit.breakpoints.size(), 2);
    // Semicolons separate the points and commas the two values of a point. The values are kept as
    // typed, hence the comparison with text.
    QCOMPARE(unit.breakpoints[1].second, QStringLiteral("2.2"));
    QVERIFY(unit.linearity);
    QCOMPARE(unit.early, QStringLiteral("1.30_095"));
    QCOMPARE(unit.earlyType, QLatin1Char('S'));
    QVERIFY(unit.earlyLimits);
}

void TestSimOptions::badInput_data()
{
    // A row is one command line, split at spaces like the long one above, so "--model" arrives as
    // a lone argument with no value after it. Several rows sit just past a limit: node 10, zero
    // pieces, a count of -1, a hex escape with one digit.
    QTest::addColumn<QString>("line");
    QTest::newRow("unknown option") << "--colour red";
    QTest::newRow("missing value") << "--model";
    QTest::newRow("node out of range") << "--node 10";
    QTest::newRow("same node twice") << "--node 2 --node 2";
    QTest::newRow("bad enable") << "--enable sometimes";
    QTest::newRow("bad early type") << "--early-type Q";
    QTest::newRow("prefix not 8 characters") << "--prefix 1.2";
    QTest::newRow("position not a number") << "--position left";
    QTest::newRow("bad breakpoints") << "--breakpoints 1;2";
    QTest::newRow("negative count") << "--mute-after -1";
    QTest::newRow("zero pieces") << "--pieces 0";
    QTest::newRow("stray argument") << "RR-LA";
    QTest::newRow("unknown escape in trailer") << "--trailer \\q";
    QTest::newRow("short hex escape in trailer") << "--trailer \\x4";
    QTest::newRow("lone backslash in trailer") << "--trailer \\";
    QTest::newRow("negative after-gap") << "--after-gap -1";
    QTest::newRow("answer without a code") << "--answer =x";
    QTest::newRow("answer without a text") << "--answer RD";
    QTest::newRow("bad escape in an answer") << "--answer RD=\\q";
    QTest::newRow("bad escape in garbage") << "--garbage \\x0";
}

void TestSimOptions::badInput()
{
    QFETCH(QString, line);
    SimOptions options;
    QString error;
    // Refusal takes both a false return and a message, so a row also fails when the parser rejects
    // the line silently.
    QVERIFY(!SimOptions::parse(line.split(QLatin1Char(' ')), &options, &error));
    QVERIFY(!error.isEmpty());
}

void TestSimOptions::usageNamesEveryOption()
{
    const QString usage = SimOptions::usage();
    // This list is kept by hand. A new option has to be added here as well, or its absence from
    // the usage text goes unnoticed.
    const QStringList names = QStringLiteral(
        "baud reply-time vanish-after verbose ignore-stdin help node model prefix early early-type early-limits "
        "enable star position breakpoints linearity mute-after pieces piece-gap no-cr garbage delay "
        "runaway-after runaway-for trailer twice after-gap fault-code refuse answer crlf").split(QLatin1Char(' '));
    // The space or comma required after the name stops a longer option from standing in for a
    // shorter one: "--early-type" does not count as "--early". A name directly followed by a line
    // break does not match either.
    for (const QString &name : names)
        QVERIFY2(usage.contains(QRegularExpression(QStringLiteral("--%1[ ,]").arg(name))), qPrintable(name));
}

// No application object is created; the parser gets its arguments from the tests, not from the
// process.
QTEST_APPLESS_MAIN(TestSimOptions)
#include "tst_simoptions.moc"
