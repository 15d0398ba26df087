#pragma once

#include <QString>

// Number conversions shared by every subsystem. None depends on the locale:
// the decimal separator is always ".".
namespace Numbers {

// The leading number of a text: blanks, tabs and line feeds are skipped
// wherever they stand (also between digits: "1 2.5" gives 12.5); then a
// sign, digits with at most one ".", and an exponent (e or E, a sign, digits;
// taken only when a digit follows); reading stops at the first other
// character. 0 without digits ("-", ".", "TIMEOUT ERROR"). Never -0; a
// magnitude beyond the double range gives the largest double of its sign,
// one too small for it gives 0.
double leadingNumber(const QString &text);

// At most 15 significant digits, no trailing zeros, no "0" before the point
// below magnitude 1, "-" for negatives, zero as "0" (.25, -.5, 12.5, -3;
// -0 gives "0"; 0.1 + 0.2 gives ".3"). Magnitudes below 1E-04 or from 1E+15
// up are written with an exponent ("1E-05", "-2.5E+20"), which leadingNumber
// reads back.
QString shortText(double value);

// Pattern "#...#0." followed by `decimals` zeros: at least one digit before
// the point, exactly `decimals` after it, "." always (also for 0 places:
// "12."), no grouping, every digit before the point, "-" before negatives.
// This covers every pattern in use: "######0.000000" is fixed(v, 6),
// "####0.00000" is fixed(v, 5), the read-out's "#######0.00" fixed(v, 2).
// The last digit is rounded half away from zero on the number's decimal
// digits, 15 significant ones as shortText has them, so the result is what
// a calculator shows: 2.675 gives 2.68 with 2 places although the double
// lies just below, 0.0000325 * 25.4 gives 0.000826 with 6 places, and
// 313580244090.48 / 2.54 gives 123456789012.000000.
// A value that rounds to zero is written without "-" (-0.0001 gives "0.00").
// `decimals` is limited to 0..30. NaN counts as 0, infinities as the largest
// double of their sign.
QString fixed(double value, int decimals);

// Nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). NaN gives 0; magnitudes from 9.2E+18 up saturate.
long long roundHalfEven(double value);

} // namespace Numbers
