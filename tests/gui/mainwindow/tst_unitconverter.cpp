/*
 * Drives the unit combo box of a real main window and checks what happens to the length boxes when
 * the unit changes. Most tests build a fixture for some device type, fill the boxes, choose a unit
 * and compare the texts; format calls the converter directly. The last test goes the whole way
 * with a simulated unit: upload, conversion, download and reading back. Units are passed as
 * indexes, which serve both the combo box and the table of unit names.
 */
#include "gui/app/windowwiring.h"
#include "mainwindowfixture.h"

#include "core/data/devicetype.h"
#include "gui/mainwindow/unitconverter.h"
#include "simchannel.h"
#include "simtest.h"
#include "gui/transfer/transfercontroller.h"

#include <QAction>
#include <QLineEdit>

namespace {
// The order must match the combo box: tests use the same number for units[from], shownUnits() and
// choose(), so 1 is MM in all three.
const char *const units[] = {"IN", "MM", "CM"};
} // namespace

class UnitConversionTest : public QObject
{
    Q_OBJECT

private slots:
    void convert_data();
    void convert();
    void boxesByDeviceType_data();
    void boxesByDeviceType();
    void format_data();
    void format();
    void updateThenChoose();
    void calculatorRounding_data();
    void calculatorRounding();
    void dualAnalogDownload();
};

void UnitConversionTest::convert_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    const auto row = [](const char *tag, int from, int to, const char *before, const char *after) {
        QTest::newRow(tag) << from << to << QString::fromLatin1(before)
                           << QString::fromLatin1(after);
    };
    row("in to mm", 0, 1, "1", "25.400000");
    row("in to mm negative", 0, 1, "-1.5", "-38.100000");
    row("mm to in", 1, 0, "10", "0.393701");
    // Shows that a conversion goes through inches rounded to six places: 10 / 25.4 gives 0.393701,
    // and 0.393701 x 2.54 = 1.00000054, shown as 1.000001.
    row("mm to cm through rounded inches", 1, 2, "10", "1.000001");
    // Even the same unit takes the way through inches: 0.393701 x 25.4 = 10.0000054, hence
    // 10.000005 and not 10.
    row("mm to mm", 1, 1, "10", "10.000005");
    // Inches to inches leaves the text as typed, without adding decimals; the next row shows that
    // it isn't even read as a number.
    row("in to in", 0, 0, "10", "10");
    row("in to in keeps text", 0, 0, "abc", "abc");
    row("cm to in", 2, 0, "2.54", "1.000000");
    // An empty box counts as zero and is filled in, while text that starts with a number counts as
    // that number: "2x" is 2, so 50.8 mm.
    row("empty box", 0, 2, "", "0.000000");
    row("leading number", 0, 1, "2x", "50.800000");
    row("every digit before the point", 0, 1, "123456789012", "3135802440904.800000");
}

void UnitConversionTest::convert()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, before);
    QFETCH(QString, after);
    // This type gives the 15 boxes expected below: three that every type has, one for SSI and
    // eleven for limits.
    MainWindowFixture f(DeviceType::typelimits | DeviceType::typessi);
    SetupRecord r;
    r.Units = QString::fromLatin1(units[from]);
    f.load(r);
    f.child->updateBoxes();
    QCOMPARE(f.child->shownUnits(), from);
    const QList<QLineEdit *> boxes = f.child->lengthBoxes();
    QCOMPARE(boxes.size(), 15);
    for (QLineEdit *box : boxes)
        box->setText(before);
    // Filling the boxes must not count towards the result. Marking all fields as downloaded brings
    // the status back to current, so the change seen after the choice comes from the choice.
    f.document().markDownloaded(SetupDocument::fieldNames(), {}, false);
    QCOMPARE(f.status(), QStringLiteral("Data Current"));

    MainWindowFixture::choose(f.find<QComboBox>("unitCombo"), to);
    QCOMPARE(f.child->shownUnits(), to);
    QCOMPARE(f.status(), QStringLiteral("Data Changed"));
    for (QLineEdit *box : boxes)
        QCOMPARE(box->text(), after);
    // The choice is an edit of the document; the unit keeps its own until a
    // download.
    QCOMPARE(f.document().record().Units, QString::fromLatin1(units[to]));
    QCOMPARE(f.document().unitRecord().Units, QString::fromLatin1(units[from]));
    // When from equals to, the document's Units is the same as the unit's own, so an edited origin
    // is asked for only when they differ.
    if (from != to)
        QCOMPARE(f.document().origin(QStringLiteral("Units")), SetupDocument::Origin::Edited);
}

void UnitConversionTest::boxesByDeviceType_data()
{
    QTest::addColumn<quint16>("qmxtype");
    QTest::addColumn<QStringList>("converted");
    // The lists are joined in the order in which lengthBoxes() must return them: common boxes,
    // SSI, limits, multimagnet, dual analog. A new length box has to go into the right list at the
    // right place.
    const QStringList always = strings({"offsetEdit", "analogStartEdit", "analogRangeEdit"});
    const QStringList ssi = strings({"resolutionEdit"});
    const QStringList limits = strings({"limitIncrementEdit", "lowerLimitEdit0", "upperLimitEdit0", "lowerLimitEdit1",
                                        "upperLimitEdit1", "lowerLimitEdit2", "upperLimitEdit2", "lowerLimitEdit3",
                                        "upperLimitEdit3", "lowerLimitEdit4", "upperLimitEdit4"});
    const QStringList multi = strings({"kerfEdit"});
    const QStringList dual = strings({"dualAnalogStartEdit", "analogRange1Edit", "analogRange2Edit"});
    using namespace DeviceType;
    const auto row = [](const char *tag, int qmxtype, const QStringList &boxes) {
        QTest::newRow(tag) << quint16(qmxtype) << boxes;
    };
    row("start/stop", 0, always);
    row("ssi", typessi, always + ssi);
    row("limits", typelimits, always + limits);
    row("ssi and limits", typelimits | typessi, always + ssi + limits);
    row("multimagnet", typemulti, always + multi);
    row("dual analog", typedualanalog, always + dual);
    // These two options bring no lengths of their own, so only the common boxes are left.
    row("recirculations and linear", typerecirc | typelinear, always);
    row("everything", typelimits | typessi | typemulti | typedualanalog | typelinear,
        always + ssi + limits + multi + dual);
    row("limits, multimagnet, dual analog", typelimits | typemulti | typedualanalog,
        always + limits + multi + dual);
}

void UnitConversionTest::boxesByDeviceType()
{
    QFETCH(quint16, qmxtype);
    QFETCH(QStringList, converted);
    MainWindowFixture f(qmxtype);
    QStringList names;
    for (QLineEdit *box : f.child->lengthBoxes())
        names << box->objectName();
    QCOMPARE(names, converted); // in the conversion's order

    // Takes every line edit in the window, not just the lengths, so that a box converted by
    // mistake is noticed too. Each starts at 1, which becomes 25.400000 if it is converted from
    // inches to millimetres and stays 1 if not.
    const auto all = f.child->findChildren<QLineEdit *>();
    for (QLineEdit *box : all)
        box->setText(QStringLiteral("1"));
    MainWindowFixture::choose(f.find<QComboBox>("unitCombo"), 1);
    for (QLineEdit *box : all) {
        const bool expected = converted.contains(box->objectName());
        QCOMPARE(box->text() == QLatin1String("25.400000"), expected);
        if (!expected)
            QCOMPARE(box->text(), QStringLiteral("1")); // gradient, scale, places ...
    }
}

void UnitConversionTest::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0.000000");
    QTest::newRow("small") << 0.25 << QStringLiteral("0.250000");
    // A half in the seventh decimal rounds away from zero, for negative values as well.
    QTest::newRow("negative") << -1.0000005 << QStringLiteral("-1.000001");
    // Large values are written out in full, without an exponent.
    QTest::newRow("large") << 1e15 << QStringLiteral("1000000000000000.000000");
}

void UnitConversionTest::format()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(UnitConverter::format(value), text);
}

// After update the boxes are in the record's unit; choosing a unit then
// converts from there.
void UnitConversionTest::updateThenChoose()
{
    // Both lengths start in centimetres: 2.54 / 2.54 = 1 and 5.08 / 2.54 = 2 inches. Were the
    // boxes taken to be in another unit after updateBoxes(), these results would be off.
    // saveBoxes() then has to keep the new unit and the converted number together in the record.
    MainWindowFixture f(DeviceType::typelimits);
    SetupRecord r;
    r.Units = QStringLiteral("CM");
    r.LimBoundAmount = QStringLiteral("2.54");
    r.Offset = QStringLiteral("5.08");
    f.load(r);
    f.child->updateBoxes();
    MainWindowFixture::choose(f.find<QComboBox>("unitCombo"), 0);
    QCOMPARE(f.find<QLineEdit>("limitIncrementEdit")->text(), QStringLiteral("1.000000"));
    QCOMPARE(f.find<QLineEdit>("offsetEdit")->text(), QStringLiteral("2.000000"));
    f.child->saveBoxes();
    QCOMPARE(f.document().record().Units, QStringLiteral("IN"));
    QCOMPARE(f.document().record().Offset, QStringLiteral("2.000000"));
}

// Conversions whose result a technician checks with a calculator: the
// digits are those of the worked-out value, not of the double just below it.
void UnitConversionTest::calculatorRounding_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // 0.0000325 x 25.4 = 0.0008255
    QTest::newRow("in to mm half") << 0 << 1 << QStringLiteral("0.0000325")
                                   << QStringLiteral("0.000826");
    // The same half with a minus sign: -0.0008255 must go to -0.000826, away from zero, so that
    // both signs show the same digits.
    QTest::newRow("in to mm half negative") << 0 << 1 << QStringLiteral("-0.0000325")
                                            << QStringLiteral("-0.000826");
    // 313580244090.48 / 2.54 = 123456789012
    QTest::newRow("cm to in whole") << 2 << 0 << QStringLiteral("313580244090.48")
                                    << QStringLiteral("123456789012.000000");
    // 0.0000127 / 25.4 = 0.0000005
    QTest::newRow("mm to in half") << 1 << 0 << QStringLiteral("0.0000127")
                                   << QStringLiteral("0.000001");
}

void UnitConversionTest::calculatorRounding()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, before);
    QFETCH(QString, after);
    // Together these types show 18 length boxes, all but the SSI resolution, and each one must
    // round alike.
    MainWindowFixture f(DeviceType::typelimits | DeviceType::typemulti | DeviceType::typedualanalog);
    SetupRecord r;
    r.Units = QString::fromLatin1(units[from]);
    f.load(r);
    f.child->updateBoxes();
    for (QLineEdit *box : f.child->lengthBoxes())
        box->setText(before);
    MainWindowFixture::choose(f.find<QComboBox>("unitCombo"), to);
    for (QLineEdit *box : f.child->lengthBoxes())
        QCOMPARE(box->text(), after);
}

// On a dual analog unit every length follows the unit to millimetres, and
// the download that follows gives the simulated unit one consistent setup.
void UnitConversionTest::dualAnalogDownload()
{
    MainWindowFixture f;
    SimChannel sim(SimTest::options(strings({"--model", "RR-LA-MM15-A16"})));
    f.session.channel = &sim;
    auto *transfers = WindowWiring::attachTransfer(*f.child);
    // Replaces the transfer's pauses with nothing, so the test doesn't wait for them.
    transfers->setSleep([](int) {});
    // Gives the unit a setup in inches with a different value in each field, so that a mix-up
    // between fields would show. The limit is negative to take the sign through the conversion as
    // well.
    for (const char *request : {"$1WE", "$1SuIN", "$1SO1", "$1Sr10", "$1Ss2", "$1So4",
                                "$1SK0.5", "$1SL1L-1.5", "$1WP"})
        sim.sendmessage(QString::fromLatin1(request));
    // Starting the window uploads this setup; the second range of 4 in its box proves that the
    // values came from the unit.
    QVERIFY(f.child->start());
    QCOMPARE(f.find<QLineEdit>("analogRange2Edit")->text(), QStringLiteral("4"));

    MainWindowFixture::choose(f.find<QComboBox>("unitCombo"), 1);
    // Each box is 25.4 times what the unit was given, for example range 10 to 254 and limit -1.5
    // to -38.1.
    const QList<QPair<const char *, const char *>> boxes {
        {"offsetEdit", "25.400000"},  {"analogRange1Edit", "254.000000"}, {"analogRange2Edit", "101.600000"},
        {"dualAnalogStartEdit", "50.800000"}, {"kerfEdit", "12.700000"},     {"lowerLimitEdit0", "-38.100000"}};
    for (const auto &box : boxes)
        QCOMPARE(f.find<QLineEdit>(box.first)->text(), QString::fromLatin1(box.second));

    // Forgets the requests sent so far, so that the search for $1SuMM below sees only what the
    // download sends.
    sim.clearRequests();
    f.child->findChild<QAction *>(QStringLiteral("menudisplaydownload"))->trigger();
    // Compared without waiting: the download must be complete when trigger() returns.
    QCOMPARE(f.status(), QStringLiteral("Data Current"));
    QVERIFY(sim.requests().contains(QStringLiteral("$1SuMM")));
    // Asks the unit itself, not the editor. The unit name and all lengths must have changed
    // together, as millimetre values kept under IN would be wrong by a factor of 25.4.
    const QList<QPair<const char *, const char *>> unit {
        {"$1Ru", "MM"},          {"$1RO", "25.400000"},  {"$1Rr", "254.000000"},
        {"$1Ro", "101.600000"}, {"$1Rs", "50.800000"}, {"$1RK", "12.700000"},
        {"$1RL1L", "-38.100000"}};
    for (const auto &field : unit) {
        sim.sendmessage(QString::fromLatin1(field.first));
        QCOMPARE(sim.reply(), QString::fromLatin1(field.second));
    }
}

QTEST_MAIN(UnitConversionTest)
#include "tst_unitconverter.moc"
