/*
 * Rewrites the numbers in a set of text boxes when the unit of length changes, going through
 * inches: old unit to inches, then inches to the new one.
 */
#include "setup/unitconverter.h"

#include "shared/numbers.h"

#include <QCoreApplication>
#include <QLineEdit>

double UnitConverter::factor(int unit)
{
    switch (unit) {
    case Millimeters:
        return 25.4;
    case Centimeters:
        return 2.54;
    default:
        return 1.0;
    }
}

QString UnitConverter::format(double value)
{
    return Numbers::fixed(value, 6);
}

int UnitConverter::convert(const QList<QLineEdit *> &boxes, int oldunits, const QString &choice)
{
    // Any other old unit counts as inches, so the boxes are not divided.
    if (oldunits == Millimeters || oldunits == Centimeters)
        scale(boxes, factor(oldunits), true);

    // The list shows the design captions; compare with the same translations.
    const char *context = "GeneralPage";
    if (choice == QCoreApplication::translate(context, "Inches"))
        return Inches;
    const int unit = choice == QCoreApplication::translate(context, "Millimeters") ? Millimeters
                                                                                     : Centimeters;
    // Boxes that began as 50.8 mm hold 2.000000 by now; centimeters then give 5.080000.
    scale(boxes, factor(unit), false);
    return unit;
}

void UnitConverter::scale(const QList<QLineEdit *> &boxes, double factor, bool divide)
{
    for (QLineEdit *box : boxes) {
        // A box without digits reads as 0 and becomes 0.000000.
        const double value = Numbers::leadingNumber(box->text());
        box->setText(format(divide ? value / factor : value * factor));
    }
}
