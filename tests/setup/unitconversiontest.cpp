/*
 * Drives the unit list of the setup window and checks how the texts in its length boxes are
 * rewritten, which boxes take part and when the record learns of it. A test puts a unit in the
 * record, calls update() to bring it into the window, then picks a list entry, which converts the
 * boxes from the old unit to the new one. The record keeps its old values until saveboxes() is
 * called.
 */
#include "childfixture.h"

#include "setup/devicetype.h"
#include "setup/unitconverter.h"

#include <QLineEdit>

namespace {
// The order is that of the list entries and of oldunits(): 0 is IN, 1 is MM, 2 is CM.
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
    // The way leads through inches rounded to six places: 10 / 25.4 gives 0.393701, and 0.393701 *
    // 2.54 = 1.00000054, shown as 1.000001.
    row("mm to cm through rounded inches", 1, 2, "10", "1.000001");
    // Even the same unit takes that detour: 0.393701 * 25.4 = 10.0000054.
    row("mm to mm", 1, 1, "10", "10.000005");
    // From inches to inches the text is left alone, so no decimals are added.
    row("in to in", 0, 0, "10", "10");
    row("in to in keeps text", 0, 0, "abc", "abc");
    row("cm to in", 2, 0, "2.54", "1.000000");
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
    // Both types together bring in the full set: 3 common boxes, 1 for SSI and 11 for limits make
    // the 15 below.
    ChildFixture f(DeviceType::typelimits | DeviceType::typessi);
    f.child->record().Units = QString::fromLatin1(units[from]);
    f.child->update();
    QCOMPARE(f.child->oldunits(), from);
    const QList<QLineEdit *> boxes = f.child->lengthBoxes();
    QCOMPARE(boxes.size(), 15);
    for (QLineEdit *box : boxes)
        box->setText(before);
    // A known status first, so that "Data Changed" below can only come from the choice.
    f.child->setStatus(QStringLiteral("Data Current"));

    ChildFixture::choose(f.find<QComboBox>("unitcombo"), to);
    QCOMPARE(f.child->oldunits(), to);
    QCOMPARE(f.status(), QStringLiteral("Data Changed"));
    for (QLineEdit *box : boxes)
        QCOMPARE(box->text(), after);
    // The record takes nothing until saveboxes.
    QCOMPARE(f.child->record().Units, QString::fromLatin1(units[from]));
}

void UnitConversionTest::boxesByDeviceType_data()
{
    QTest::addColumn<quint16>("qmxtype");
    QTest::addColumn<QStringList>("converted");
    const QStringList always = strings({"offsetbox", "astartbox", "arangebox"});
    const QStringList limits = strings({"limincbox", "limboxl0", "limboxu0", "limboxl1",
                                        "limboxu1", "limboxl2", "limboxu2", "limboxl3",
                                        "limboxu3", "limboxl4", "limboxu4"});
    QTest::newRow("start/stop") << quint16(0) << always;
    QTest::newRow("ssi") << quint16(DeviceType::typessi) << always + strings({"resolutionbox"});
    QTest::newRow("limits") << quint16(DeviceType::typelimits) << always + limits;
    QTest::newRow("ssi and limits") << quint16(DeviceType::typelimits | DeviceType::typessi)
                                    << always + strings({"resolutionbox"}) + limits;
}

void UnitConversionTest::boxesByDeviceType()
{
    QFETCH(quint16, qmxtype);
    QFETCH(QStringList, converted);
    ChildFixture f(qmxtype | DeviceType::typemulti | DeviceType::typedualanalog);
    QStringList names;
    for (QLineEdit *box : f.child->lengthBoxes())
        names << box->objectName();
    // Comparing lists checks the order as well as the names.
    QCOMPARE(names, converted); // in the conversion's order

    const auto all = f.child->findChildren<QLineEdit *>();
    // Every line edit starts at 1, so one converted from inches to millimetres shows 25.400000.
    for (QLineEdit *box : all)
        box->setText(QStringLiteral("1"));
    ChildFixture::choose(f.find<QComboBox>("unitcombo"), 1);
    for (QLineEdit *box : all) {
        const bool expected = converted.contains(box->objectName());
        // Fails both for a listed box left alone and for an unlisted one converted.
        QCOMPARE(box->text() == QLatin1String("25.400000"), expected);
        if (!expected)
            QCOMPARE(box->text(), QStringLiteral("1")); // gradient, kerf, dual analog ...
    }
}

void UnitConversionTest::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0.000000");
    QTest::newRow("small") << 0.25 << QStringLiteral("0.250000");
    QTest::newRow("negative") << -1.0000005 << QStringLiteral("-1.000001");
    // Large values keep all their digits instead of switching to an exponent.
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
    ChildFixture f(DeviceType::typelimits);
    SetupRecord r;
    r.Units = QStringLiteral("CM");
    r.LimBoundAmount = QStringLiteral("2.54");
    r.Offset = QStringLiteral("5.08");
    f.child->record() = r;
    // Must follow the assignment to the record, otherwise the window would still hold its former
    // unit and texts.
    f.child->update();
    ChildFixture::choose(f.find<QComboBox>("unitcombo"), 0);
    // 2.54 cm is 1 in, and 5.08 cm is 2 in.
    QCOMPARE(f.find<QLineEdit>("limincbox")->text(), QStringLiteral("1.000000"));
    QCOMPARE(f.find<QLineEdit>("offsetbox")->text(), QStringLiteral("2.000000"));
    f.child->saveboxes();
    QCOMPARE(f.child->record().Units, QStringLiteral("IN"));
    QCOMPARE(f.child->record().Offset, QStringLiteral("2.000000"));
}

QTEST_MAIN(UnitConversionTest)
#include "unitconversiontest.moc"
