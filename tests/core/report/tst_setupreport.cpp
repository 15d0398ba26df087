/*
 * Builds a SetupDocument as if it had just been read from a unit, makes a SetupReport from it and
 * checks the texts the report offers. The record from unitRecord() goes through the Unit helper,
 * which adds an identity and loads the document; Unit::report() adds the context, such as port and
 * print time. titles() and rows() then flatten the sections into string lists that can be compared
 * in one step. The tests vary the model bits, a single field, the list of failed fields or the
 * breakpoint table.
 */
#include "core/report/setupreport.h"
#include "core/data/devicetype.h"
#include "core/setup/setupdocument.h"

#include <QtTest>

using namespace DeviceType;

namespace {

// A record in the unit's own form.
SetupRecord unitRecord()
{
    // Fields of all kinds of model are filled together, whichever model a test picks. A row
    // printed for a field the model lacks would thus carry a value and be noticed.
    SetupRecord r;
    r.dirsense = QStringLiteral("NEG");
    r.Units = QStringLiteral("MM");
    r.Offset = QStringLiteral("-12.5");
    r.QmxScale = QStringLiteral("1.0005");
    r.Places = QStringLiteral("3");
    r.RemoteZero = QStringLiteral("OFFSET");
    r.ZeroMode = QStringLiteral("4");
    r.enableflag = QStringLiteral("DISPLAY");
    r.Gradient = QStringLiteral("9.1234");
    // The blanks are deliberate: the report is expected to print "4" without them.
    r.Recirculations = QStringLiteral(" 4 ");
    r.SSIResolution = QStringLiteral(".005");
    r.SSIType = QStringLiteral("25G");
    r.b21err = QStringLiteral("ON");
    r.modulus = QStringLiteral("3600");
    r.indexflag = QStringLiteral("ZERO");
    r.AnalogType = QStringLiteral("VEL");
    r.AnalogRange = QStringLiteral("100");
    r.AnalogStart = QStringLiteral("2.5");
    r.AnalogRange2 = QStringLiteral("50");
    r.LimBoundAmount = QStringLiteral(".1");
    r.LimBoundNum = QStringLiteral("7");
    r.displaymode = QStringLiteral("REL");
    r.refmag = QStringLiteral("2");
    r.dispmag = QStringLiteral("5");
    r.gapnumber = QStringLiteral("3");
    r.nummags = QStringLiteral("15");
    r.kerf = QStringLiteral("0.125");
    // The limits are counted from 1. For n = 3 the lower one is "3.25" and the upper one "30.75",
    // so no two limits share a text.
    for (int n = 1; n <= 5; ++n) {
        r.LimLo[n] = QStringLiteral("%1.25").arg(n);
        r.LimHi[n] = QStringLiteral("%1.75").arg(n * 10);
    }
    return r;
}

struct Unit
{
    SetupDocument document;

    // The document is loaded as a complete reading unless fields are named in failed. With enable
    // at 1 the report has an "Enable Flag:" row; a test that passes 0 gets none.
    Unit(quint16 qmxtype, qint16 enable = 1, const SetupRecord &record = unitRecord(),
         const QStringList &failed = {})
    {
        UnitIdentity identity;
        identity.qmxtype = qmxtype;
        identity.enable = enable;
        identity.caption = QStringLiteral("QMX Tervane - COM2: QMX-R 12/08/04");
        identity.version = QStringLiteral("12/08/04 QMX-R");
        document.setIdentity(identity);
        document.loadFromUnit(record, failed);
    }
    SetupReport report() const
    {
        SetupReport::Context context;
        // The "Model:" line is taken from this text and the "Version:" line from the identity.
        // Their words stand in a different order, so a mix-up of the two would be seen.
        context.model = QStringLiteral("QMX-R 12/08/04");
        context.stateText = QStringLiteral("state words");
        context.nodeid = QStringLiteral("7");
        context.commport = 2;
        context.baudrate = 19200;
        // A fixed time, because the report prints it and the test compares the printed line.
        context.printed = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
        return SetupReport(document, context);
    }
};

QStringList titles(const SetupReport &report)
{
    QStringList list;
    for (const SetupReport::Section &section : report.sections())
        list << section.title;
    return list;
}

// "caption|value|unit" of every row, in order.
QStringList rows(const SetupReport &report)
{
    // A row without a unit still ends in a bar, as in "Units:|Millimeters|". The section title and
    // the known flag are not part of the text.
    QStringList list;
    for (const SetupReport::Section &section : report.sections())
        for (const SetupReport::Row &row : section.rows)
            list << row.caption + u'|' + row.value + u'|' + row.unit;
    return list;
}

// Decodes UTF-8, because the gradient's unit contains a micro sign.
QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

} // namespace

class SetupReportTest : public QObject
{
    Q_OBJECT

private slots:
    void sectionsFollowTheModel_data();
    void sectionsFollowTheModel();
    void valuesAsTheEditorShowsThem_data();
    void valuesAsTheEditorShowsThem();
    void fieldsOnlyOfTheModel();
    void unitLines();
    void warningUnlessCurrent();
    void unknownFieldsAreNamed();
    void breakpointRows();
    void noBreakpointsWithoutLinearization();
};

void SetupReportTest::sectionsFollowTheModel_data()
{
    QTest::addColumn<quint16>("qmxtype");
    QTest::addColumn<QStringList>("sections");
    // The casts matter: Qt Test checks the type of each value against its column, and flags joined
    // with "|" are no longer quint16. Type 0, with no flag set, is a plain start/stop unit.
    QTest::newRow("start/stop") << quint16(0) << strings({"General", "Start/Stop"});
    QTest::newRow("recirculations, limits, linearization")
        << quint16(typerecirc | typelimits | typelinear)
        << strings({"General", "Start/Stop", "Limits and Analog", "Linearization"});
    // SSI takes the place of the Start/Stop section; the other flags add sections behind it.
    QTest::newRow("ssi, multimagnet, dual analog")
        << quint16(typessi | typemulti | typedualanalog)
        << strings({"General", "SSI", "Multimagnet", "Dual Analog"});
    // A quadrature unit takes a gradient too (the command table says so).
    QTest::newRow("quadrature") << quint16(typequad)
                                << strings({"General", "Start/Stop", "Quadrature"});
}

void SetupReportTest::sectionsFollowTheModel()
{
    QFETCH(quint16, qmxtype);
    QFETCH(QStringList, sections);
    // The lists are compared whole, so a section in the wrong place or one too many fails as well
    // as a missing one.
    QCOMPARE(titles(Unit(qmxtype).report()), sections);
}

void SetupReportTest::valuesAsTheEditorShowsThem_data()
{
    QTest::addColumn<quint16>("qmxtype");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("row");
    // One model with several options carries most of the rows below. The others name the model
    // that has their field.
    const quint16 ssi = typessi | typelimits | typemulti;
    QTest::newRow("units") << ssi << "Units" << "MM" << "Units:|Millimeters|";
    // The unit printed behind a length follows the record's Units, which is MM in unitRecord().
    QTest::newRow("length in mm") << ssi << "Offset" << "-12.5" << "Offset:|-12.5|mm";
    QTest::newRow("direction") << ssi << "dirsense" << "NEG" << "Direction Sense:|Neg|";
    QTest::newRow("ssi word") << ssi << "SSIType" << "25G" << "Format:|25 bits, Graycode|";
    QTest::newRow("ssi word 24B") << ssi << "SSIType" << "24B" << "Format:|24 bits, Binary|";
    QTest::newRow("check box") << ssi << "b21err" << "ON" << "Bit 21 Indicates Error|On|";
    QTest::newRow("analog type") << ssi << "AnalogType" << "VEL" << "Analog Type:|Velocity|";
    QTest::newRow("limit bound") << ssi << "LimHi(3)" << "30.75" << "Limit 3 Upper:|30.75|mm";
    QTest::newRow("display mode") << ssi << "displaymode" << "REL" << "Display Mode:|Relative|";
    QTest::newRow("magnet") << ssi << "nummags" << "15" << "Number of Magnets:|15|";
    QTest::newRow("remote zero") << ssi << "RemoteZero" << "USER" << "Remote Zero:|User Zero|";
    QTest::newRow("gradient per inch") << quint16(typerecirc) << "Gradient" << "9.1"
                                       << "Gradient:|9.1|\u00b5s/in";
    QTest::newRow("recirculations trimmed") << quint16(typerecirc) << "Recirculations" << " 4 "
                                            << "Recirculations:|4|";
    // Remote Zero has other choices on a quadrature unit: "ON" is shown as "On" here, while the
    // SSI row above turns "USER" into "User Zero".
    QTest::newRow("quadrature remote zero")
        << quint16(typequad) << "RemoteZero" << "ON" << "Remote Zero:|On|";
    QTest::newRow("index flag") << quint16(typequad) << "indexflag" << "ZERO"
                                << "Index Flag:|Zero|";
    QTest::newRow("dual analog range") << quint16(typedualanalog) << "AnalogRange2" << "50"
                                       << "Analog Range 2:|50|mm";
    // What the unit would get, not what a list falls back to.
    QTest::newRow("token no entry holds") << ssi << "AnalogType" << "pos" << "Analog Type:|pos|";
    QTest::newRow("enable letter") << ssi << "enableflag" << "DISPLAY" << "Enable Flag:|Display|";
}

void SetupReportTest::valuesAsTheEditorShowsThem()
{
    QFETCH(quint16, qmxtype);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, row);
    SetupRecord record = unitRecord();
    // One field is replaced by name before loading. The name may address an element of an array,
    // as "LimHi(3)" does.
    SetupDocument::setFieldValue(record, field, text);
    const QStringList shown = rows(Unit(qmxtype, 1, record).report());
    // The row is looked up among all the others, which keeps this test independent of their order
    // and number. On failure the message lists every row shown.
    QVERIFY2(shown.contains(row), qPrintable(shown.join(u'\n')));
}

// No row of a field the unit lacks; every field it has once per page.
void SetupReportTest::fieldsOnlyOfTheModel()
{
    const QStringList plain = rows(Unit(0, 0).report());
    // The exact list for type 0 with enable 0. The record also holds SSI, limit and magnet values,
    // and none of them may appear.
    QCOMPARE(plain, strings({"Units:|Millimeters|", "Offset:|-12.5|mm", "Scale:|1.0005|",
                             "Direction Sense:|Neg|", "Disp Dec Places:|3|",
                             "Zero Operation:|4|", "Remote Zero:|Offset|",
                             "Gradient:|9.1234|\u00b5s/in"}));
    SetupRecord inches = unitRecord();
    inches.Units = QStringLiteral("IN");
    const QStringList both = rows(Unit(typelimits | typedualanalog, 1, inches).report());
    // Limits and Dual Analog both show the analog start, so it is expected on both pages. Changing
    // Units to IN changes the label but not the number: 2.5 is not converted.
    QCOMPARE(both.filter(QStringLiteral("Analog Start:|2.5|in")).size(), 2);
    // Five lower and five upper limits make ten; two more rows contain "Limit ". The filter looks
    // at the whole text, so a new caption with that word would change the count.
    QCOMPARE(both.filter(QStringLiteral("Limit ")).size(), 10 + 2);
    QVERIFY(both.contains(QStringLiteral("Analog Range 1:|100|in")));
}

void SetupReportTest::unitLines()
{
    // The Unit is a temporary and is gone after this statement, while the report is used further
    // down. A SetupReport must therefore keep what it needs and not refer back to the document.
    const SetupReport report = Unit(typerecirc | typelimits | typelinear).report();
    QStringList lines;
    for (const SetupReport::Line &line : report.unitLines())
        lines << line.caption + u' ' + line.value;
    QCOMPARE(lines, strings({"Model: QMX-R 12/08/04", "Version: 12/08/04 QMX-R",
                             "Transducer: Start/stop with recirculations",
                             "Options: Limits and analog output (LA), Linearization (LIN)",
                             "Node ID: 7", "Port: COM2, 19200 bit/s",
                             "Date and time: 2026-03-04 05:06:07"}));
    QCOMPARE(report.stateLine(), QStringLiteral("Status: state words"));
    const SetupReport ssi = Unit(typessi).report();
    // Positions 2 and 3 are the "Transducer:" and "Options:" lines in the order checked above. A
    // unit without options says "none" instead of leaving the line out.
    QCOMPARE(ssi.unitLines().at(2).value, QStringLiteral("SSI"));
    QCOMPARE(ssi.unitLines().at(3).value, QStringLiteral("none"));
}

void SetupReportTest::warningUnlessCurrent()
{
    Unit unit(0);
    QVERIFY(unit.report().isCurrent());
    QVERIFY(unit.report().warnings().isEmpty());
    // The edit is made on a copy and handed to applyEdits(). Offset goes from "-12.5" to "1", and
    // a report made after that is no longer current.
    SetupRecord edited = unit.document.record();
    edited.Offset = QStringLiteral("1");
    unit.document.applyEdits(edited);
    QCOMPARE(unit.report().warnings(),
             QStringList {QStringLiteral(
                 "These values have not all been read from or written to the unit.")});
    // A document that was never loaded warns too, even with an empty context.
    SetupDocument empty;
    SetupReport::Context context;
    QCOMPARE(SetupReport(empty, context).warnings().size(), 1);
}

void SetupReportTest::unknownFieldsAreNamed()
{
    SetupRecord record = unitRecord();
    record.Offset = QStringLiteral("TIMEOUT ERROR");
    // The field is named as failed and its record text is an error word. The report must print
    // neither that word nor an old number, but "unknown".
    const SetupReport report = Unit(0, 1, record, {QStringLiteral("Offset")}).report();
    QVERIFY(!report.isCurrent());
    // One warning more than an edited document gets.
    QCOMPARE(report.warnings().size(), 2);
    // Row 1 of the first section is Offset, just behind Units. A new row before it would break
    // this test even if the report were right.
    const SetupReport::Row offset = report.sections().first().rows.at(1);
    QCOMPARE(offset.caption, QStringLiteral("Offset:"));
    QCOMPARE(offset.value, QStringLiteral("unknown"));
    QVERIFY(!offset.known);
}

// In table order, as the breakpoint editor shows the positions; rows out of
// order or repeating a raw position are marked, not dropped.
void SetupReportTest::breakpointRows()
{
    Unit unit(typelinear);
    // A reference into the document: the rows are written in place, so the report has to be made
    // after the last of them.
    BreakpointTable &table = unit.document.breakpoints();
    table.numpts = 4;
    table.linpoints[0] = {0, 0.01};
    table.linpoints[1] = {10, 9.995};
    table.linpoints[2] = {5, 5.25};
    // This raw 10 is higher than the 5 just before it, yet it is flagged because row 2 already had
    // 10. Comparing a row with its direct neighbour alone would not find it.
    table.linpoints[3] = {10, 10.5};
    table.linpoints[4] = {99, 99}; // a leftover beyond the count
    const SetupReport report = unit.report();
    QVERIFY(report.hasLinearization());
    QCOMPARE(report.breakpoints().size(), 4);
    QStringList shown;
    // The first arg() fills %1, then the call with three texts fills %2 to %4 in one pass, and the
    // mark takes %5.
    for (const SetupReport::Breakpoint &b : report.breakpoints())
        shown << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(b.number)
                     .arg(b.raw, b.corrected, b.deviation)
                     .arg(b.flagged ? QStringLiteral("*") : QStringLiteral("-"));
    // The deviation is corrected minus raw: 9.995 - 10 gives -0.00500, 5.25 - 5 gives 0.25000.
    // Numbers are printed with five decimals.
    QCOMPARE(shown, strings({"1 0.00000 0.01000 0.01000 -", "2 10.00000 9.99500 -0.00500 -",
                             "3 5.00000 5.25000 0.25000 *", "4 10.00000 10.50000 0.50000 *"}));
    QVERIFY(!report.breakpointNote().isEmpty());
    // Flagged rows are drawn in the curve as well, and they count in the "Breakpoints:" row.
    QCOMPARE(report.curve().points().size(), 4);
    const QStringList linearization = rows(report).filter(QStringLiteral("Breakpoints:"));
    QCOMPARE(linearization, strings({"Breakpoints:|4|"}));
}

void SetupReportTest::noBreakpointsWithoutLinearization()
{
    Unit unit(typelimits);
    // The table claims three points although the model has no linearization. The model decides, so
    // such leftovers must not reach the report.
    unit.document.breakpoints().numpts = 3;
    const SetupReport report = unit.report();
    QVERIFY(!report.hasLinearization());
    QVERIFY(report.breakpoints().isEmpty());
    QVERIFY(!titles(report).contains(QStringLiteral("Linearization")));
}

// Runs with a core application but no GUI, so the report code tested here has to work without a
// display.
QTEST_GUILESS_MAIN(SetupReportTest)
#include "tst_setupreport.moc"
