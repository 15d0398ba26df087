/*
 * Checks how a unit's reply and a count of decimal places become the text of the position
 * read-out. The rows pair both inputs with the expected text, where a null string means that no
 * text is produced and the read-out stays as it is. readout() runs each row through
 * PositionFormat::readout() and also requires PositionFormat::isPosition() to agree on whether the
 * reply is a position at all.
 */
#include "core/position/positionformat.h"

#include <QtTest>

class PositionFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void readout_data();
    void readout();
};

void PositionFormatTest::readout_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("places");
    QTest::addColumn<QString>("text"); // null: the read-out keeps its text
    // Null, not merely empty: readout() tells "no text" by isNull(), so an empty literal here
    // would instead demand a value.
    const QString keep;
    // Rounded to the wanted places, and followed by one blank that belongs to the text.
    QTest::newRow("three places") << QStringLiteral("12.3456") << QStringLiteral("3")
                                  << QStringLiteral("12.346 ");
    // The decimal point stays even with no digits after it. An empty or unreadable count of places
    // gives the same result as 0.
    QTest::newRow("no places") << QStringLiteral("12.3456") << QStringLiteral("0")
                               << QStringLiteral("12. ");
    QTest::newRow("empty places") << QStringLiteral("12.3456") << QString()
                                  << QStringLiteral("12. ");
    QTest::newRow("places not a number") << QStringLiteral("12.3456") << QStringLiteral("abc")
                                         << QStringLiteral("12. ");
    QTest::newRow("negative below one") << QStringLiteral("-0.5") << QStringLiteral("2")
                                        << QStringLiteral("-0.50 ");
    // A minus without digits still counts as a position and reads as zero, without its sign.
    QTest::newRow("lone minus") << QStringLiteral("-") << QStringLiteral("3")
                                << QStringLiteral("0.000 ");
    QTest::newRow("several minus") << QStringLiteral("--") << QStringLiteral("3")
                                   << QStringLiteral("0.000 ");
    // The value's ties go away from zero, so -2.5 becomes -3, while the count of places, further
    // down, rounds its ties to even.
    QTest::newRow("half away from zero") << QStringLiteral("-2.5") << QStringLiteral("0")
                                         << QStringLiteral("-3. ");
    QTest::newRow("typed half") << QStringLiteral("-12.3455") << QStringLiteral("3")
                                << QStringLiteral("-12.346 ");
    // Digits beyond the fifteenth are rounded away first, as a calculator does.
    QTest::newRow("seventeen digits") << QStringLiteral("0.30000000000000004")
                                      << QStringLiteral("17")
                                      << QStringLiteral("0.30000000000000000 ");
    // Fifteen digits are kept: 123456789012345|678 rounds up to 123456789012346, and zeros fill
    // the three places lost.
    QTest::newRow("eighteen digits whole") << QStringLiteral("123456789012345678")
                                           << QStringLiteral("1")
                                           << QStringLiteral("123456789012346000.0 ");
    // The count 2.5 becomes 2, giving 1.23. Rounding it up to 3 would give 1.235.
    QTest::newRow("places round half to even") << QStringLiteral("1.23456")
                                               << QStringLiteral("2.5") << QStringLiteral("1.23 ");
    // Just the leading number counts, in the places as in the reply "3.5 IN" below.
    QTest::newRow("places with text after") << QStringLiteral("7") << QStringLiteral("1 place")
                                            << QStringLiteral("7.0 ");
    QTest::newRow("trailing text in reply") << QStringLiteral("3.5 IN") << QStringLiteral("1")
                                            << QStringLiteral("3.5 ");
    // A negative count of places has no meaning: shown as none.
    QTest::newRow("negative places") << QStringLiteral("12.3456") << QStringLiteral("-2")
                                     << QStringLiteral("12. ");
    // The count is capped at 30, so an absurd setting cannot ask for a text of a billion digits.
    QTest::newRow("places far too many") << QStringLiteral("1") << QStringLiteral("1e9")
                                         << QStringLiteral("1.") + QString(30, QLatin1Char('0'))
                                                + QLatin1Char(' ');
    // From here on the replies do not begin with a digit or a minus. None of them is a position,
    // even where a number could be read from it, as in "+1.5", ".5" or " 1.5".
    QTest::newRow("empty reply") << QString() << QStringLiteral("3") << keep;
    QTest::newRow("time-out") << QStringLiteral("TIMEOUT ERROR") << QStringLiteral("3") << keep;
    QTest::newRow("command error") << QStringLiteral("COMMAND ERROR") << QStringLiteral("3")
                                   << keep;
    QTest::newRow("plus sign") << QStringLiteral("+1.5") << QStringLiteral("3") << keep;
    QTest::newRow("point first") << QStringLiteral(".5") << QStringLiteral("3") << keep;
    QTest::newRow("blank first") << QStringLiteral(" 1.5") << QStringLiteral("3") << keep;
}

void PositionFormatTest::readout()
{
    QFETCH(QString, reply);
    QFETCH(QString, places);
    QFETCH(QString, text);
    const std::optional<QString> got = PositionFormat::readout(reply, places);
    // Compared before the value is used: a failed QCOMPARE returns from the function, so an
    // unexpected result ends the row here.
    QCOMPARE(got.has_value(), !text.isNull());
    QCOMPARE(PositionFormat::isPosition(reply), !text.isNull());
    if (got)
        QCOMPARE(*got, text);
}

QTEST_APPLESS_MAIN(PositionFormatTest)
#include "tst_positionformat.moc"
