#pragma once

#include <QList>
#include <QString>

class MainWindow;
class QLineEdit;

// Converts the lengths shown in the editor's boxes when another base unit is
// chosen. Every conversion passes through inches, and the inch value is
// written into the box (six decimals) before the second stage reads it back.
class UnitConverter
{
public:
    enum Unit { Inches = 0, Millimeters = 1, Centimeters = 2 };

    // Factor from inches to `unit`.
    static double factor(int unit);
    // The unit of a record token: "IN", "MM", anything else centimetres.
    static Unit unitOf(const QString &token);
    // The text of a converted value: six decimals, point as separator.
    static QString format(double value);

    // The boxes holding lengths in units on `window`'s unit, in the order of
    // conversion: offset, analog start and range; SSI resolution; limit
    // increment and bounds; then kerf and the dual analog start and ranges,
    // each group only where the unit has the page that shows it.
    static QList<QLineEdit *> lengthBoxes(const MainWindow &window);

    // Converts `boxes` (in order) from `shownUnits` to the unit whose record
    // token is `unit` (see unitOf) and returns the new value of `shownUnits`.
    static int convert(const QList<QLineEdit *> &boxes, int shownUnits, const QString &unit);

private:
    static void scale(const QList<QLineEdit *> &boxes, double factor, bool divide);
};
