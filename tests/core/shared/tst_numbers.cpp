/*
 * Tables of inputs and exact results fix how numbers are read from texts, written as texts and
 * rounded, down to signs of zero, overflow and halves. QtTest calls each slot once per row of the
 * _data slot that shares its name; slots without one run once. One test sends numbers through
 * writing and reading together. The last one switches the process to a decimal comma, repeats a
 * selection of the checks and then puts the settings back, because no result may depend on the
 * locale.
 */
#include "core/shared/numbers.h"

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <limits>

class NumbersTest : public QObject
{
    Q_OBJECT

private slots:
    void leadingNumber_data();
    void leadingNumber();
    void leadingNumberNeverNegativeZero();
    void leadingNumberOutOfRange();
    void shortText_data();
    void shortText();
    void shortTextReadsBack_data();
    void shortTextReadsBack();
    void fixed_data();
    void fixed();
    void fixedAsWorkedByHand_data();
    void fixedAsWorkedByHand();
    void roundHalfEven_data();
    void roundHalfEven();
    // Slots run in the order declared, so the other tests are finished before this one changes
    // locale settings for the whole process.
    void decimalCommaLocale();

private:
    // Kept out of the slots, or QtTest would also run it as a test of its own.
    void checkEverything();
};

void NumbersTest::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    const auto row = [](const char *name, const char *text, double v) {
        // UTF-8 is needed for the row with the non-ASCII digit.
        QTest::newRow(name) << QString::fromUtf8(text) << v;
    };
    row("plain", "12.5", 12.5);
    row("stops at comma", "12.5,3", 12.5);
    // A text that does not begin with a number reads as 0, so the result alone does not tell an
    // error word from a real zero.
    row("error word", "TIMEOUT ERROR", 0);
    row("command error", "COMMAND ERROR", 0);
    row("empty", "", 0);
    row("lone minus", "-", 0);
    row("several minus", "---", 0);
    row("lone point", ".", 0);
    row("minus point", "-.", 0);
    row("point first", ".25", 0.25);
    row("minus point first", "-.5", -0.5);
    row("trailing point", "7.", 7);
    row("plus sign", "+3.5", 3.5);
    row("two signs", "+-3", 0);
    row("second point stops", "1.2.3", 1.2);
    row("leading blanks", "   42", 42);
    // Blanks, tabs and line feeds are skipped even between digits, so "1 2.5" is 12.5 and not 1. A
    // carriage return ends the number.
    row("blank inside digits", "1 2.5", 12.5);
    row("tab and line feed", "\t1\n2", 12);
    row("blank after sign", "- 4", -4);
    row("carriage return stops", "1\r2", 1);
    row("breakpoint with blanks", "3.5 , 3.6", 3.5);
    row("exponent", "1.5e3", 1500);
    row("upper exponent", "2E-2", 0.02);
    row("exponent plus", "2e+2x", 200);
    // Blanks are skipped inside the exponent too: 1 e 2 is 100.
    row("exponent with blanks", "1 e 2", 100);
    // An e counts only when digits follow it, with or without a sign between. Otherwise the number
    // ends before the e and keeps its value.
    row("e without digits", "12.5e", 12.5);
    row("e sign without digits", "12.5e-", 12.5);
    row("e then letter", "3eV", 3);
    row("letter first", "x12", 0);
    row("leading zeros", "007", 7);
    row("position reply", "-0012.345", -12.345);
    row("unit text after", "12.500 IN", 12.5);
    // Only ASCII digits count. QChar::isDigit() would accept this character.
    row("non-ascii digit", "\xd9\xa3", 0); // ARABIC-INDIC DIGIT THREE
    row("long digits", "123456789012345678901234567890", 1.2345678901234568e29);
}

void NumbersTest::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // QCOMPARE allows doubles a relative difference of about 1e-12, but 0 matches nothing except
    // zero. It does not see the sign of a zero, hence the separate test below.
    QCOMPARE(Numbers::leadingNumber(text), expected);
}

void NumbersTest::leadingNumberNeverNegativeZero()
{
    // -0.0 == 0.0 is true, so only signbit can show a leftover minus. The input text is the
    // failure message, which names the culprit within the loop.
    for (const char *text : {"-0", "-0.000", "-", "-e5", "-0e3"})
        QVERIFY2(!std::signbit(Numbers::leadingNumber(QString::fromLatin1(text))), text);
}

void NumbersTest::leadingNumberOutOfRange()
{
    // Too large a number stops at the largest finite double, with its sign, and never becomes
    // infinity.
    const double max = std::numeric_limits<double>::max();
    QCOMPARE(Numbers::leadingNumber(QStringLiteral("1e999")), max);
    QCOMPARE(Numbers::leadingNumber(QStringLiteral("-1e999")), -max);
    // Overflow by sheer number of digits, without an exponent, takes the same limit.
    QCOMPARE(Numbers::leadingNumber(QStringLiteral("1") + QString(400, u'0')), max);
    QCOMPARE(Numbers::leadingNumber(QStringLiteral("1e-999")), 0.0);
    // Too small a number becomes 0, and the minus goes with it.
    QCOMPARE(Numbers::leadingNumber(QStringLiteral("-0.") + QString(400, u'0') + u'1'), 0.0);
    // This exponent does not fit a 64-bit integer, so reading it must not wrap round to a small or
    // negative one.
    QCOMPARE(Numbers::leadingNumber(QStringLiteral("1e99999999999999999999999")), max);
}

void NumbersTest::shortText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, double v, const char *text) {
        QTest::newRow(name) << v << QString::fromLatin1(text);
    };
    // The zero before the point is dropped, also after a minus.
    row("quarter", 0.25, ".25");
    row("minus half", -0.5, "-.5");
    row("twelve and a half", 12.5, "12.5");
    row("minus three", -3, "-3");
    row("zero", 0, "0");
    row("negative zero", -0.0, "0");
    // The sum is 0.30000000000000004 as a double. Fifteen significant digits hide the difference.
    row("binary sum", 0.1 + 0.2, ".3");
    row("fifteen digits", 123456789.012345, "123456789.012345");
    row("sixteenth digit rounds", 1.0000000000000002, "1");
    // Rounding to 15 digits carries through all the nines and adds a digit before the point.
    row("rounds up to power of ten", 9.9999999999999995, "10");
    row("whole with zeros", 1500, "1500");
    row("breakpoint", 3.125, "3.125");
    row("negative fraction", -12.25, "-12.25");
    // The change to exponent form lies between 0.0001 and 0.00001 at the small end, and between
    // 999999999999999 and 1e15 at the large end. The exponent has a sign and at least two digits.
    row("small plain", 0.0001, ".0001");
    row("small exponent", 0.00001, "1E-05");
    row("negative small exponent", -0.000025, "-2.5E-05");
    row("largest plain", 999999999999999.0, "999999999999999");
    row("large exponent", 1e15, "1E+15");
    row("huge", 2.5e300, "2.5E+300");
    row("nan", std::nan(""), "0");
}

void NumbersTest::shortText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Numbers::shortText(value), expected);
}

void NumbersTest::shortTextReadsBack_data()
{
    QTest::addColumn<double>("value");
    // The values cover both the plain and the exponent form, so the reader must accept a bare
    // leading point as well as "E-05" and "E+15".
    for (double v : {0.25, -0.5, 12.5, 3.125, -12.25, 1e-5, -2.5e-7, 1e15, 6.02e23, 0.1})
        QTest::newRow(qPrintable(QString::number(v))) << v;
}

void NumbersTest::shortTextReadsBack()
{
    QFETCH(double, value);
    // The comparison has QCOMPARE's tolerance for doubles: it shows that no visible digit is lost,
    // not that every bit returns.
    QCOMPARE(Numbers::leadingNumber(Numbers::shortText(value)), value);
}

void NumbersTest::fixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, double v, int d, const char *text) {
        QTest::newRow(name) << v << d << QString::fromLatin1(text);
    };
    row("read-out three places", 12.3456, 3, "12.346");
    // With no decimals the point still stays at the end.
    row("read-out no places keeps point", 12.3456, 0, "12.");
    row("read-out negative", -0.5, 2, "-0.50");
    row("zero", 0, 3, "0.000");
    // Unlike shortText, the zero before the point is written.
    row("digit before point", 0.25, 6, "0.250000");
    row("converted length", 25.4, 6, "25.400000");
    row("inch from mm", 1 / 25.4, 6, "0.039370");
    row("breakpoint pattern", -12.25, 5, "-12.25000");
    // Halves go away from zero here: 2.5 gives 3, where roundHalfEven gives 2.
    row("half away from zero", 0.5, 0, "1.");
    row("negative half away", -0.5, 0, "-1.");
    row("two and a half", 2.5, 0, "3.");
    // The double nearest to 2.675 lies slightly below it, so rounding its exact value would give
    // 2.67. The digits as written decide.
    row("written half rounds up", 2.675, 2, "2.68");
    row("written half negative", -2.675, 2, "-2.68");
    row("written half six places", 1.0000005, 6, "1.000001");
    row("carry through nines", 9.9996, 3, "10.000");
    row("carry negative", -99.95, 1, "-100.0");
    // The sign is dropped when nothing but zeros is left after rounding.
    row("rounds to negative zero", -0.0001, 2, "0.00");
    row("negative zero", -0.0, 2, "0.00");
    row("below half stays", 0.0049, 2, "0.00");
    row("tiny", 1e-300, 6, "0.000000");
    row("no grouping", 1234567.5, 1, "1234567.5");
    row("every digit before point", 123456789012.0, 2, "123456789012.00");
    // Large values are written out in full, without an exponent.
    row("exponent-size value", 1e20, 1, "100000000000000000000.0");
    // A negative number of decimals counts as 0, so 7.6 becomes "8." and is not rounded to tens.
    row("negative places as none", 7.6, -3, "8.");
    row("nan", std::nan(""), 2, "0.00");
}

void NumbersTest::fixed()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(Numbers::fixed(value, decimals), expected);
}

// Results of a sum worked out on paper (or on a calculator that keeps 15
// digits), where the double of the result lies just below or above what was
// worked out. The values are built by the same arithmetic as in the program.
void NumbersTest::fixedAsWorkedByHand_data()
{
    // The results fit two roundings in turn: first to 15 significant digits, then half away from
    // zero to the decimals asked for. For example 1.15 * 3 is 3.4499999999999997 as a double; 15
    // digits make it 3.45, and one decimal makes that 3.5. Rounding the double directly would give
    // 3.4.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, double v, int d, const char *text) {
        QTest::newRow(name) << v << d << QString::fromLatin1(text);
    };
    // 0.0000325 x 25.4 = 0.0008255, a half at the seventh place
    row("inch to mm half", 0.0000325 * 25.4, 6, "0.000826");
    // The negative rows guard the symmetry: the same digits as the positive value, with a minus.
    row("inch to mm half negative", -0.0000325 * 25.4, 6, "-0.000826");
    // 0.0000325 x 2.54 = 0.00008255
    row("inch to cm", 0.0000325 * 2.54, 6, "0.000083");
    // 313580244090.48 / 2.54 = 123456789012 exactly
    row("cm to inch whole", 313580244090.48 / 2.54, 6, "123456789012.000000");
    // 0.0000127 / 25.4 = 0.0000005, a half at the seventh place
    row("mm to inch half", 0.0000127 / 25.4, 6, "0.000001");
    // 1.15 x 3 = 3.45
    row("product half one place", 1.15 * 3, 1, "3.5");
    row("product half negative", -(1.15 * 3), 1, "-3.5");
    // 0.7 x 0.15 = 0.105
    row("product half two places", 0.7 * 0.15, 2, "0.11");
    // 4.35 x 100 = 435
    row("product whole", 4.35 * 100, 5, "435.00000");
    // 0.57 x 100 = 57
    row("product whole fourteen places", 0.57 * 100, 14, "57.00000000000000");
    // 1.1 x 1.1 = 1.21
    row("square sixteen places", 1.1 * 1.1, 16, "1.2100000000000000");
    // 0.1 + 0.2 = 0.3
    row("sum seventeen places", 0.1 + 0.2, 17, "0.30000000000000000");
    // halves as typed, the double lying below them
    row("typed half five places", 2.000005, 5, "2.00001");
    row("typed half read-out", 12.3455, 3, "12.346");
    row("typed half read-out negative", -12.3455, 3, "-12.346");
    row("typed half two places", 1.255, 2, "1.26");
    // halves that the double holds exactly
    row("exact half", 0.125, 2, "0.13");
    row("exact half negative", -0.125, 2, "-0.13");
    row("exact half whole", -2.5, 0, "-3.");
    // Rounding halves to even would give 1048576 here.
    row("exact half large", 1048576.5, 0, "1048577.");
    row("typed half small", 0.0000005, 6, "0.000001");
    // more than 15 digits: the 15 digits a calculator shows are rounded
    row("sixteen digits", 1234567890.1234565, 6, "1234567890.123460");
    // The limit of 15 digits reaches into the whole part: the last two digits before the point,
    // 95.5, become 500 with a carry, and the place after the fifteenth digit is filled with 0.
    row("sixteen digits whole", 4503599627370495.5, 0, "4503599627370500.");
    // Fifteen digits give 0.123456789012346, and zeros fill the two places left.
    row("seventeen digits", 0.12345678901234567, 17, "0.12345678901234600");
}

void NumbersTest::fixedAsWorkedByHand()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(Numbers::fixed(value, decimals), expected);
}

void NumbersTest::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qlonglong>("expected");
    const auto row = [](const char *name, double v, qlonglong r) { QTest::newRow(name) << v << r; };
    // Halves go to the even neighbour on both sides of zero: 2.5 gives 2, 3.5 gives 4, -3.5 gives
    // -4. Anything off the half goes to the nearest whole number.
    row("two and a half", 2.5, 2);
    row("three and a half", 3.5, 4);
    row("minus two and a half", -2.5, -2);
    row("minus three and a half", -3.5, -4);
    row("half", 0.5, 0);
    row("one and a half", 1.5, 2);
    row("below half", 2.4999999, 2);
    row("above half", 2.5000001, 3);
    row("negative above half", -2.6, -3);
    row("whole", 7, 7);
    row("nan", std::nan(""), 0);
    // Converting a double outside the integer's range is undefined in C++, so such values must be
    // held at the limits before the conversion.
    row("huge", 1e300, std::numeric_limits<qlonglong>::max());
    row("huge negative", -1e300, std::numeric_limits<qlonglong>::min());
}

void NumbersTest::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(qlonglong, expected);
    QCOMPARE(Numbers::roundHalfEven(value), expected);
}

// Runs the tables again with the default locale and the C library's locale
// set to German, whose decimal separator is a comma.
void NumbersTest::checkEverything()
{
    // A reader that followed the German locale would stop at the point and return 12.
    QCOMPARE(Numbers::leadingNumber(QStringLiteral("12.5,3")), 12.5);
    // The comma ends the number even where it is the locale's decimal separator.
    QCOMPARE(Numbers::leadingNumber(QStringLiteral("12,5")), 12.0);
    QCOMPARE(Numbers::leadingNumber(QStringLiteral("1.5e3")), 1500.0);
    QCOMPARE(Numbers::shortText(-12.25), QStringLiteral("-12.25"));
    // Seven digits before the point would show a thousands separator if one were put in.
    QCOMPARE(Numbers::shortText(1234567.5), QStringLiteral("1234567.5"));
    QCOMPARE(Numbers::shortText(0.00001), QStringLiteral("1E-05"));
    QCOMPARE(Numbers::fixed(1234567.125, 6), QStringLiteral("1234567.125000"));
    QCOMPARE(Numbers::fixed(-0.5, 2), QStringLiteral("-0.50"));
    QCOMPARE(Numbers::fixed(0.0000325 * 25.4, 6), QStringLiteral("0.000826"));
}

// Builds a locale with only a decimal comma for the C library when the
// system has no German one (glibc reads it from LOCPATH).
static bool setCommaNumericLocale(const QTemporaryDir &dir)
{
    // setlocale returns null and leaves the locale as it is when the system does not have this
    // one.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        return true;
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty() || !dir.isValid())
        return false;
    QFile source(dir.filePath(QStringLiteral("comma.src")));
    if (!source.open(QIODevice::WriteOnly))
        return false;
    source.write("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\n"
                 "END LC_NUMERIC\n");
    // Closing writes the buffered text to disk before localedef reads it.
    source.close();
    QProcess def;
    def.setProcessChannelMode(QProcess::MergedChannels); // warnings about absent categories
    // With -c localedef writes its result in spite of warnings, which are certain here because the
    // source defines just one category.
    def.start(localedef, {QStringLiteral("-c"), QStringLiteral("-i"), source.fileName(),
                          dir.filePath(QStringLiteral("xx_COMMA"))});
    // Also false when the program could not be started.
    if (!def.waitForFinished(30000))
        return false;
    // LOCPATH has to be set before the setlocale call that looks for the new locale.
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    return std::setlocale(LC_NUMERIC, "xx_COMMA") != nullptr;
}

void NumbersTest::decimalCommaLocale()
{
    // A default-constructed QLocale copies the current default, so this must come before
    // setDefault.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A failing QCOMPARE in there returns from checkEverything only, so the locale settings below
    // are still put back.
    checkEverything();

    // Lives until the end of the test, because its destructor deletes the files of the locale
    // built in it.
    QTemporaryDir dir;
    const bool cLocale = setCommaNumericLocale(dir);
    if (cLocale) {
        // Makes sure that the C library really uses a comma now; otherwise the second round would
        // prove nothing new.
        QCOMPARE(QString::fromLatin1(std::localeconv()->decimal_point), QStringLiteral(","));
        checkEverything();
        std::setlocale(LC_NUMERIC, "C");
    }
    qunsetenv("LOCPATH");
    QLocale::setDefault(saved);
    // QSKIP returns at once, so it has to wait until the settings are restored. The German QLocale
    // round has already run by then.
    if (!cLocale)
        QSKIP("no C library locale with a decimal comma; checked under the German QLocale only");
}

// No window is needed, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(NumbersTest)
#include "tst_numbers.moc"
