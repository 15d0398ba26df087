/*
 * Picks the boxes that hold lengths for the window's unit type and rewrites their texts from one
 * base unit to another. convert runs up to two passes of scale: the first divides to inches, the
 * second multiplies to the chosen unit. The box texts are the only store between the passes, so
 * the second parses what the first formatted, and merging the two could change the last decimals.
 */
#include "gui/mainwindow/unitconverter.h"

#include "gui/mainwindow/mainwindow.h"
#include "core/data/devicetype.h"
#include "gui/setup/dualanalogpage.h"
#include "gui/setup/fieldbinding.h"
#include "gui/setup/generalpage.h"
#include "gui/setup/limitspage.h"
#include "gui/setup/multipage.h"
#include "gui/setup/ssipage.h"
#include "core/shared/numbers.h"

#include <QLineEdit>
#include <QSet>

double UnitConverter::factor(int unit)
{
    switch (unit) {
    case Millimeters:
        return 25.4;
    case Centimeters:
        return 2.54;
    // Inches, and any unknown value, leave a length as it is.
    default:
        return 1.0;
    }
}

UnitConverter::Unit UnitConverter::unitOf(const QString &token)
{
    if (token == QLatin1String("IN"))
        return Inches;
    return token == QLatin1String("MM") ? Millimeters : Centimeters;
}

QString UnitConverter::format(double value)
{
    return Numbers::fixed(value, 6);
}

QList<QLineEdit *> UnitConverter::lengthBoxes(const MainWindow &window)
{
    const quint16 type = window.qmxtype();
    const LimitsPage *limits = window.limitsPage();
    QList<QLineEdit *> boxes {window.generalPage()->offsetEdit(), limits->analogStartEdit(),
                              limits->analogRangeEdit()};
    if (DeviceType::has(type, DeviceType::typessi))
        boxes << window.ssiPage()->resolutionEdit();
    if (DeviceType::has(type, DeviceType::typelimits)) {
        boxes << limits->limitIncrementEdit();
        for (int i = 0; i < LimitsPage::Switches; ++i)
            boxes << limits->lowerLimitEdit(i) << limits->upperLimitEdit(i);
    }
    if (DeviceType::has(type, DeviceType::typemulti))
        boxes << window.multiPage()->kerfEdit();
    if (DeviceType::has(type, DeviceType::typedualanalog)) {
        const DualAnalogPage *dual = window.dualAnalogPage();
        boxes << dual->dualAnalogStartEdit() << dual->analogRange1Edit() << dual->analogRange2Edit();
    }
    return boxes;
}

int UnitConverter::convert(const QList<QLineEdit *> &boxes, int shownUnits, const QString &unit)
{
    // 25.4 mm to centimetres: the first pass writes 1.000000, the second 1 * 2.54 = 2.540000. From
    // inches to inches neither pass runs and the texts stay untouched.
    if (shownUnits == Millimeters || shownUnits == Centimeters)
        scale(boxes, factor(shownUnits), true);
    const Unit chosen = unitOf(unit);
    if (chosen != Inches)
        scale(boxes, factor(chosen), false);
    return chosen;
}

// Twin boxes (BoxTwins) show one field: the first of them converts it, and
// the others follow; converting them again would convert twice.
void UnitConverter::scale(const QList<QLineEdit *> &boxes, double factor, bool divide)
{
    QSet<QString> converted;
    for (QLineEdit *box : boxes) {
        const QString field = FieldBinding::of(box).field;
        // Boxes without a field name can't be matched as twins, so each of them is converted;
        // without the isEmpty test only the first would be.
        if (!field.isEmpty() && converted.contains(field))
            continue;
        converted.insert(field);
        const double value = Numbers::leadingNumber(box->text());
        box->setText(format(divide ? value / factor : value * factor));
    }
}
