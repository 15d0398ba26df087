#pragma once

#include <QString>

// Number conversions shared by every subsystem. None depends on the locale.
namespace Numbers {

// The leading number of a text: blanks, tabs and line feeds are skipped
// wherever they stand; then a sign, digits with at most one ".", and an
// exponent; reading stops at the first other character. 0 without digits.
double leadingNumber(const QString &text);

// At most 15 significant digits, no trailing zeros, no "0" before the point
// below magnitude 1, "-" for negatives, zero as "0" (.25, -.5, 12.5, -3).
QString shortText(double value);

// Pattern "#...#0." followed by `decimals` zeros: at least one digit before
// the point, exactly `decimals` after it, "." always, last digit rounded half
// away from zero, every digit before the point.
QString fixed(double value, int decimals);

// Nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4).
long long roundHalfEven(double value);

} // namespace Numbers
