/*
 * Checks the table of setup values and the text functions around it: how requests are built, which
 * values a unit is asked for, how replies are read and how values are labelled in a file. The rows
 * of CommandSet::setupValues() tie this together, as a row carries its read code, set code, row
 * number, file key and access to its field in a SetupRecord. Some tests walk the whole table for
 * rules that must hold across rows, others compare single cases. No channel takes part; the tests
 * work on strings, numbers and records alone.
 */
#include "core/data/devicetype.h"
#include "core/data/setuprecord.h"
#include "core/transfer/commandset.h"

#include <QSet>
#include <QtTest>

class CommandSetTest : public QObject
{
    Q_OBJECT

private slots:
    void requests_data();
    void requests();
    void everyFieldHasARow();
    void setCodesMirrorReadCodes();
    void stagesPerUnit_data();
    void stagesPerUnit();
    void breakpointReply_data();
    void breakpointReply();
    void breakpointCountIsClamped_data();
    void breakpointCountIsClamped();
    void breakpointArgument_data();
    void breakpointArgument();
    void limitStatesCompareExactly();
    void fileKeys_data();
    void fileKeys();
    void noFileKeyHoldsAnother();
    void oneLine_data();
    void oneLine();
};

// Returns the first row with the name. Some fields, such as AnalogRange, have a second row further
// down, which this cannot reach. A misspelt name ends the program through qFatal(), so no row is
// ever compared against a wrong entry.
static const SetupValue &row(const QString &name)
{
    for (const SetupValue &value : CommandSet::setupValues()) {
        if (value.name == name)
            return value;
    }
    qFatal("no row %s", qPrintable(name));
}

// The requests are built here and requests() merely compares them. A request is "$", the node
// digit, the code and then the argument with nothing in between: node 1, code Su and the text MM
// give "$1SuMM".
void CommandSetTest::requests_data()
{
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("expected");
    SetupRecord r;
    r.Units = QStringLiteral("MM");
    // Index 3 of the upper and index 2 of the lower bounds are filled with different texts, so a
    // mix-up of bound or switch would show in the request.
    r.LimHi[3] = QStringLiteral("12.5");
    r.LimLo[2] = QStringLiteral("10.5");
    r.kerf = QStringLiteral("1, 2");
    const QString one = QStringLiteral("1");
    // A set request is the set code with the field's text as its argument.
    const auto set = [&r](const QString &nodeid, const SetupValue &value) {
        // field() picks the member of the record that belongs to the row, so the code and its
        // argument come from the same row.
        return CommandSet::request(nodeid, value.setCode, value.field(r));
    };
    QTest::newRow("units") << set(one, row(QStringLiteral("Units"))) << QStringLiteral("$1SuMM");
    // Places was not filled above. Its empty text is sent as no argument, leaving the bare set
    // code.
    QTest::newRow("empty field is the bare code")
        << set(one, row(QStringLiteral("Places"))) << QStringLiteral("$1SP");
    QTest::newRow("text goes out unchanged")
        << set(QStringLiteral("7"), row(QStringLiteral("kerf"))) << QStringLiteral("$7SK1, 2");
    QTest::newRow("upper bound 3 read")
        << CommandSet::readRequest(one, row(QStringLiteral("LimHi(3)"))) << QStringLiteral("$1RL3U");
    QTest::newRow("upper bound 3 set")
        << set(one, row(QStringLiteral("LimHi(3)"))) << QStringLiteral("$1SL3U12.5");
    QTest::newRow("lower bound 2 set")
        << set(one, row(QStringLiteral("LimLo(2)"))) << QStringLiteral("$1SL2L10.5");
    // The number is appended without padding, so 10 gives RB10 and 100 gives RB100.
    QTest::newRow("breakpoint 10")
        << CommandSet::request(one, CommandSet::numbered(CommandSet::Breakpoints, 10))
        << QStringLiteral("$1RB10");
    QTest::newRow("breakpoint 100")
        << CommandSet::request(one, CommandSet::numbered(CommandSet::Breakpoints, 100))
        << QStringLiteral("$1RB100");
    QTest::newRow("limit state") << CommandSet::limitStateRequest(one, 5)
                                 << QStringLiteral("$1RL5V");
    // The argument drops the zero before the decimal point; breakpointArgument_data() has more
    // such cases.
    QTest::newRow("set breakpoint")
        << CommandSet::request(one, CommandSet::SetBreakpoint,
                               CommandSet::breakpointArgument(0.5, 0.52))
        << QStringLiteral("$1SB.5,.52");
    QTest::newRow("write enable") << CommandSet::request(QStringLiteral("0"), CommandSet::WriteEnable)
                                  << QStringLiteral("$0WE");
}

void CommandSetTest::requests()
{
    QFETCH(QString, built);
    QFETCH(QString, expected);
    QCOMPARE(built, expected);
}

// Filling every row with its own name must reach every field of the record,
// and a field that two rows share must get the later row's text.
void CommandSetTest::everyFieldHasARow()
{
    SetupRecord r;
    // The text includes the row number, so that a field written twice reveals which row came last.
    for (const SetupValue &value : CommandSet::setupValues())
        value.field(r) = value.name + QString::number(value.row);
    // Copied out after the loop above, since the list holds the texts as they are at this moment.
    // A new field of the record has to be added here by hand to be covered.
    const QStringList plain = {r.dirsense, r.Recirculations, r.Units, r.QmxScale, r.Gradient,
                               r.Offset, r.modulus, r.indexflag, r.Places, r.SSIResolution,
                               r.SSIType, r.RemoteZero, r.ZeroMode, r.AnalogType,
                               r.AnalogRange, r.AnalogStart, r.AnalogRange2, r.LimBoundAmount,
                               r.LimBoundNum, r.enableflag, r.displaymode, r.gapnumber,
                               r.refmag, r.dispmag, r.kerf, r.nummags, r.b21err};
    for (const QString &text : plain)
        QVERIFY(!text.isEmpty());
    // The limits of switches 1 to 5 share two row numbers, 17 for the lower and 18 for the upper
    // bound, so the name has to tell the switches apart.
    for (int n = 1; n <= 5; ++n) {
        QCOMPARE(r.LimLo[n], QStringLiteral("LimLo(%1)17").arg(n));
        QCOMPARE(r.LimHi[n], QStringLiteral("LimHi(%1)18").arg(n));
    }
    // The range and start values are shared with the dual analog rows, and the numbers 29 and 31
    // show that those later rows wrote last.
    QCOMPARE(r.AnalogRange, QStringLiteral("AnalogRange29"));
    QCOMPARE(r.AnalogStart, QStringLiteral("AnalogStart31"));
    QCOMPARE(r.dispmag, QStringLiteral("dispmag26"));
    QCOMPARE(r.Recirculations, QStringLiteral("Recirculations10"));
    // Switches are counted from 1; index 0 of both arrays belongs to no row and must stay empty.
    QVERIFY(r.LimLo[0].isEmpty() && r.LimHi[0].isEmpty());
}

// A set code is the read code with R replaced by S, as RL3U and SL3U show. Row numbers may not
// fall, except from 18 back to 17 where the next limit switch begins, and the table ends with row
// 31.
void CommandSetTest::setCodesMirrorReadCodes()
{
    int previousRow = 0;
    for (const SetupValue &value : CommandSet::setupValues()) {
        QCOMPARE(value.readCode.at(0), QLatin1Char('R'));
        QCOMPARE(value.setCode, QLatin1Char('S') + value.readCode.mid(1));
        // The limit rows go switch by switch: 17, 18, 17, 18, ...
        QVERIFY(value.row >= previousRow || (previousRow == 18 && value.row == 17));
        previousRow = value.row;
    }
    QCOMPARE(previousRow, 31);
}

// The codes are listed in the order in which they are asked. All rows begin with the same seven
// general codes; what follows depends on the enable kind and the type bits.
void CommandSetTest::stagesPerUnit_data()
{
    QTest::addColumn<int>("qmxtype");
    QTest::addColumn<int>("enable");
    QTest::addColumn<QStringList>("codes");
    const auto codes = [](const char *text) {
        return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    QTest::newRow("start/stop, nothing") << 0 << 0 << codes("Rd Ru RP RS Rz RZ RO RG");
    // An enable kind other than 0 adds RE, and the recirculation bit adds Rm after RG.
    QTest::newRow("letters enable, recirculations")
        << int(DeviceType::typerecirc) << 2 << codes("Rd Ru RP RS Rz RZ RO RE RG Rm");
    // On an SSI unit RR, RT and Re take the place of RG, and the recirculation bit adds nothing.
    QTest::newRow("SSI with recirculation bit")
        << int(DeviceType::typessi | DeviceType::typerecirc) << 0
        << codes("Rd Ru RP RS Rz RZ RO RR RT Re");
    // A quadrature unit has bit 2 clear, so it is asked for a gradient too.
    QTest::newRow("quadrature") << int(DeviceType::typequad) << 1
                                << codes("Rd Ru RP RS Rz RZ RO RE RG Ra Rk");
    // Rm is asked twice here, once for the recirculation bit and once among the multimagnet codes.
    QTest::newRow("multimagnet, recirculations")
        << int(DeviceType::typemulti | DeviceType::typerecirc) << 0
        << codes("Rd Ru RP RS Rz RZ RO RG Rm RF Rg Rn Rm RK RM");
    // Rr and Rs also come twice, first behind RA and again around Ro at the end, so the fields
    // they share keep the later reply.
    QTest::newRow("limits and dual analog")
        << int(DeviceType::typelimits | DeviceType::typedualanalog) << 0
        << codes("Rd Ru RP RS Rz RZ RO RG RA Rr Rs RL1L RL1U RL2L RL2U RL3L RL3U RL4L RL4U "
                 "RL5L RL5U RI RN Rr Ro Rs");
}

void CommandSetTest::stagesPerUnit()
{
    QFETCH(int, qmxtype);
    QFETCH(int, enable);
    QFETCH(QStringList, codes);
    QStringList got;
    // The stages are joined in this order to give the full sequence of one unit. Changing the
    // order here would break the expected lists even with an unchanged table.
    for (SetupStage stage : {SetupStage::General, SetupStage::Enable, SetupStage::Transducer,
                             SetupStage::Options, SetupStage::DualAnalog}) {
        for (const SetupValue *value :
             CommandSet::setupValues(stage, quint16(qmxtype), qint16(enable)))
            got << value->readCode;
    }
    QCOMPARE(got, codes);
}

// A reply without a comma gives its number for both values, so "7" becomes 7 and 7. With a comma
// the second number stands alone, and an empty one is 0: "4," becomes 4 and 0. Error words read as
// 0 and 0.
void CommandSetTest::breakpointReply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<double>("raw");
    QTest::addColumn<double>("corrected");
    QTest::newRow("pair") << QStringLiteral("12.5,12.48") << 12.5 << 12.48;
    QTest::newRow("one number") << QStringLiteral("7") << 7.0 << 7.0;
    QTest::newRow("error word") << QStringLiteral("COMMAND ERROR") << 0.0 << 0.0;
    QTest::newRow("time-out") << QStringLiteral("TIMEOUT ERROR") << 0.0 << 0.0;
    QTest::newRow("blanks around comma") << QStringLiteral("3.5 , 3.6") << 3.5 << 3.6;
    QTest::newRow("negative") << QStringLiteral("-1.25,-1.5") << -1.25 << -1.5;
    QTest::newRow("first comma counts") << QStringLiteral("1,2,3") << 1.0 << 2.0;
    QTest::newRow("nothing after comma") << QStringLiteral("4,") << 4.0 << 0.0;
}

void CommandSetTest::breakpointReply()
{
    QFETCH(QString, reply);
    QFETCH(double, raw);
    QFETCH(double, corrected);
    const auto point = CommandSet::breakpoint(reply);
    QCOMPARE(point[0], raw);
    QCOMPARE(point[1], corrected);
}

// The count is the number in the reply minus 2, held between 0 and 101: "5" gives 3, "103" gives
// 101, and "104" would give 102 but is cut to 101. Error texts read as 0 and so end at 0 as well.
void CommandSetTest::breakpointCountIsClamped_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("count");
    QTest::newRow("none") << QStringLiteral("2") << 0;
    QTest::newRow("three") << QStringLiteral("5") << 3;
    QTest::newRow("full table") << QStringLiteral("103") << 101;
    QTest::newRow("one below") << QStringLiteral("1") << 0;
    QTest::newRow("zero") << QStringLiteral("0") << 0;
    QTest::newRow("negative") << QStringLiteral("-40") << 0;
    QTest::newRow("time-out") << QStringLiteral("TIMEOUT ERROR") << 0;
    QTest::newRow("command error") << QStringLiteral("COMMAND ERROR") << 0;
    QTest::newRow("one too many") << QStringLiteral("104") << 101;
    QTest::newRow("far too many") << QStringLiteral("200") << 101;
    // Such a value must be limited while it is still a double, because converting it to int
    // directly is undefined in C++.
    QTest::newRow("beyond int") << QStringLiteral("1e300") << 101;
    // 4.5 becomes 4 and then 2; rounding the half upwards would give 3.
    QTest::newRow("fraction rounds to even") << QStringLiteral("4.5") << 2;
}

void CommandSetTest::breakpointCountIsClamped()
{
    QFETCH(QString, reply);
    QFETCH(int, count);
    QCOMPARE(CommandSet::breakpointCount(reply), count);
}

void CommandSetTest::breakpointArgument_data()
{
    QTest::addColumn<double>("raw");
    QTest::addColumn<double>("corrected");
    QTest::addColumn<QString>("argument");
    QTest::newRow("below one") << 0.25 << -0.5 << QStringLiteral(".25,-.5");
    QTest::newRow("whole and fraction") << 3.0 << 3.125 << QStringLiteral("3,3.125");
    QTest::newRow("negatives") << -12.25 << -12.0 << QStringLiteral("-12.25,-12");
    QTest::newRow("zero") << 0.0 << 0.0 << QStringLiteral("0,0");
}

void CommandSetTest::breakpointArgument()
{
    QFETCH(double, raw);
    QFETCH(double, corrected);
    QFETCH(QString, argument);
    QCOMPARE(CommandSet::breakpointArgument(raw, corrected), argument);
}

// A reply can be neither on nor off: other case, an added blank or a trailing CR fails both
// checks. Code that needs to know a switch is off therefore has to ask isOff(), not the opposite
// of isOn().
void CommandSetTest::limitStatesCompareExactly()
{
    QVERIFY(CommandSet::isOn(QStringLiteral("ON")));
    QVERIFY(CommandSet::isOff(QStringLiteral("OFF")));
    for (const char *other : {"on", "On", " ON", "ON ", "OFF\r", "off", "", "COMMAND ERROR"}) {
        QVERIFY(!CommandSet::isOn(QLatin1String(other)));
        QVERIFY(!CommandSet::isOff(QLatin1String(other)));
    }
}

void CommandSetTest::fileKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    // Pairs of field name and file key. Of the limits only switches 1 and 5 are listed, the two
    // ends of the numbering.
    const char *const keys[][2] = {
        {"dirsense", "DIR SENSE"}, {"Units", "UNITS"}, {"Places", "DEC PLACES"},
        {"QmxScale", "SCALE"}, {"RemoteZero", "REMOTE ZERO"}, {"ZeroMode", "ZERO MODE"},
        {"Offset", "OFFSET"}, {"enableflag", "ENABLE FLAG"}, {"Gradient", "GRADIENT"},
        {"Recirculations", "RECIRCS"}, {"SSIResolution", "SSI RESOLUTION"},
        {"SSIType", "SSI TYPE"}, {"b21err", "SSI B21 ERROR"}, {"AnalogType", "ANALOG MODE"},
        {"AnalogRange", "ANALOG RANGE"}, {"AnalogStart", "ANALOG START"},
        {"AnalogRange2", "ANALOG RANGE2"}, {"LimLo(1)", "LIMIT LO 1"}, {"LimHi(1)", "LIMIT HI 1"},
        {"LimLo(5)", "LIMIT LO 5"}, {"LimHi(5)", "LIMIT HI 5"},
        {"LimBoundAmount", "LIMIT ADJUST AMOUNT"}, {"LimBoundNum", "LIMIT ADJUST NUMBER"},
        {"modulus", "MODULUS"}, {"indexflag", "INDEX FLAG"}, {"displaymode", "DISPLAY MODE"},
        {"gapnumber", "GAP NUMBER"}, {"refmag", "REFERENCE MAGNET"},
        {"dispmag", "DISPLAYED MAGNET"}, {"kerf", "KERF"}, {"nummags", "MAGNETS"}};
    for (const auto &key : keys)
        QTest::newRow(key[0]) << QString::fromLatin1(key[0]) << QString::fromLatin1(key[1]);
}

// Every row of a field has the field's key, the dual analog rows included.
void CommandSetTest::fileKeys()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    // Counts the matches, since a name missing from the table would otherwise pass without a
    // single comparison.
    int rows = 0;
    for (const SetupValue &value : CommandSet::setupValues()) {
        if (value.name == name) {
            QCOMPARE(CommandSet::fileKey(value), key);
            ++rows;
        }
    }
    QVERIFY(rows > 0);
}

// A file line is matched by the key that stands first in it; that is only
// unambiguous while no key text (with " = ") holds another one.
void CommandSetTest::noFileKeyHoldsAnother()
{
    // The ending is part of the comparison: "ANALOG RANGE" alone is contained in "ANALOG RANGE2",
    // but with " = " behind it, it is not.
    QStringList keys { CommandSet::BreakpointKey + CommandSet::FileKeyEnd };
    for (const SetupValue &value : CommandSet::setupValues()) {
        QVERIFY(!value.fileKey.isEmpty());
        keys << value.fileKey + CommandSet::FileKeyEnd;
    }
    keys.removeDuplicates();
    // 27 single fields, 5 lower and 5 upper limits and the breakpoint key make 38. Fields with two
    // rows repeat their key, which is why duplicates are removed before counting.
    QCOMPARE(keys.size(), 38);
    for (const QString &key : keys) {
        // Each pair is tested in both directions and without regard to case; a key is exempt only
        // from comparison with itself.
        for (const QString &other : keys)
            QVERIFY2(key == other || !key.contains(other, Qt::CaseInsensitive),
                     qPrintable(key + QLatin1String(" holds ") + other));
    }
}

void CommandSetTest::oneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << QStringLiteral("2.5 7") << QStringLiteral("2.5 7");
    QTest::newRow("LF") << QStringLiteral("2.5\n7") << QStringLiteral("2.5 7");
    QTest::newRow("CR") << QStringLiteral("2.5\r7") << QStringLiteral("2.5 7");
    // Characters are replaced one for one and runs are not joined, so CR LF leaves two blanks.
    QTest::newRow("CR LF, one blank each") << QStringLiteral("2.5\r\n7")
                                           << QStringLiteral("2.5  7");
    QTest::newRow("tab") << QStringLiteral("\t2.5") << QStringLiteral(" 2.5");
    // The length of 8 is needed because the text contains a NUL, at which fromLatin1() would
    // otherwise stop. The final ESC becomes a blank that is kept, so the result is not trimmed.
    QTest::newRow("NUL, VT, FF, ESC")
        << QString::fromLatin1("a\0b\vc\fd\x1b", 8) << QStringLiteral("a b c d ");
    // The literal is split after \x7f because the following b is a hexadecimal digit and would be
    // read as part of the escape.
    QTest::newRow("DEL and C1 control")
        << QString::fromLatin1("a\x7f" "b\x85") << QStringLiteral("a b ");
    // Characters above the C1 range are no controls and pass unchanged, so a micro sign in a text
    // survives.
    QTest::newRow("Latin-1 letters stay")
        << QString::fromLatin1("\xb5m \xe9") << QString::fromLatin1("\xb5m \xe9");
    QTest::newRow("empty") << QString() << QString();
}

void CommandSetTest::oneLine()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(SetupValue::oneLine(text), line);
}

// These tests need no event loop, so they run without an application object.
QTEST_APPLESS_MAIN(CommandSetTest)
#include "tst_commandset.moc"
