/*
 * Gives SetupComparison two setups or two breakpoint tables and checks the rows it returns.
 * Records come from baseRecord(), with single fields changed through with(), so a row of test data
 * names just what differs. Unit conversion and the values that could not be read are set on the
 * comparison before compare() runs. differing() then reduces the rows to the names that differ,
 * while sorted(), differenceCount() and unreadCount() work on the finished rows.
 */
#include "core/data/devicetype.h"
#include "core/setup/setupcomparison.h"
#include "core/setup/setupdocument.h"

#include <QtTest>

using Reading = SetupComparison::Reading;
// Needed so that Reading can be a column type in the test tables. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(Reading)

// The editor's setup against another one: which fields differ, numbers by
// value, tokens exactly, lengths in the editor's units, values refused never
// equal, values not answered neither equal nor different but not read, and
// the breakpoint tables row by row.
class SetupComparisonTest : public QObject
{
    Q_OBJECT

private slots:
    void fields_data();
    void fields();
    void convertedText();
    void differencesFirst();
    void unreadAfterDifferences();
    void table_data();
    void table();
};

namespace {

using namespace DeviceType;

QStringList L(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromLatin1(text);
    return list;
}

// Both sides of a comparison start from this record, so with no changes they are equal. A field
// left unset here is empty on both sides.
SetupRecord baseRecord()
{
    SetupRecord r;
    r.dirsense = QStringLiteral("POS");
    r.Units = QStringLiteral("IN");
    r.Places = QStringLiteral("3");
    r.QmxScale = QStringLiteral("1.0");
    r.RemoteZero = QStringLiteral("NONE");
    r.ZeroMode = QStringLiteral("0");
    r.Offset = QStringLiteral("1.5");
    r.enableflag = QStringLiteral("PANEL");
    r.Gradient = QStringLiteral("9.1");
    r.SSIResolution = QStringLiteral(".005");
    r.SSIType = QStringLiteral("24B");
    r.b21err = QStringLiteral("OFF");
    r.AnalogType = QStringLiteral("POS");
    r.AnalogRange = QStringLiteral("10");
    r.AnalogStart = QStringLiteral("0");
    r.LimBoundAmount = QStringLiteral(".1");
    r.LimBoundNum = QStringLiteral("1");
    // The lower limits are 1 to 5 and the upper ones 11 to 15, in inches. The centimetre row in
    // fields_data() is worked out from these numbers.
    for (int n = 1; n <= 5; ++n) {
        r.LimLo[n] = QString::number(n);
        r.LimHi[n] = QString::number(n + 10);
    }
    return r;
}

// "Field=text" pairs applied to a copy of the base record.
SetupRecord with(const QStringList &changes)
{
    SetupRecord record = baseRecord();
    for (const QString &change : changes) {
        // The text is split at the first "=" and nothing is trimmed: "Places= 3" sets " 3", blank
        // included. Each entry must contain the sign.
        const int at = change.indexOf(QLatin1Char('='));
        SetupDocument::setFieldValue(record, change.left(at), change.mid(at + 1));
    }
    return record;
}

QStringList differing(const QList<SetupComparison::Row> &rows)
{
    QStringList fields;
    for (const SetupComparison::Row &row : rows) {
        // Breakpoint rows have no field name, so their key stands in, for example "LINEARITY POINT
        // 2".
        if (row.differs)
            fields << (row.field.isEmpty() ? row.key : row.field);
    }
    return fields;
}

BreakpointTable tableOf(const QList<QPair<double, double>> &rows)
{
    BreakpointTable table;
    // numpts serves as index and as count, which relies on a new table starting at 0. The rows
    // must fit into linpoints, since nothing here checks that.
    for (const auto &row : rows)
        table.linpoints[static_cast<size_t>(table.numpts++)] = {row.first, row.second};
    return table;
}

} // namespace

void SetupComparisonTest::fields_data()
{
    QTest::addColumn<int>("qmxtype");
    QTest::addColumn<QStringList>("mine");
    QTest::addColumn<QStringList>("other");
    QTest::addColumn<bool>("convert");
    QTest::addColumn<QString>("unreadKey");
    QTest::addColumn<Reading>("unread");
    QTest::addColumn<QStringList>("differs");

    const int limits = typelimits;
    const QStringList none;
    const QString noKey;
    QTest::newRow("equal") << limits << none << none << true << noKey << Reading::Read << none;
    QTest::newRow("one field differs") << limits << none << L({"Offset=2"}) << true
                                       << noKey << Reading::Read << L({"Offset"});
    // "+2.0" equals "2" and " 3" equals "3": sign, blank and trailing zeros do not matter once
    // both texts are numbers.
    QTest::newRow("number formats equal by value")
        << limits << L({"Offset=1.50", "QmxScale=1", "LimLo(2)=+2.0", "Places=3"})
        << L({"Offset=1.5", "QmxScale=1.0000", "LimLo(2)=2", "Places= 3"}) << false
        << noKey << Reading::Read << none;
    // The expected names come in the comparison's own order, dirsense before AnalogType, not in
    // the order of the changes. The texts "pos" and "POS" count as different.
    QTest::newRow("choices by token, exactly") << limits << none
                                               << L({"AnalogType=pos", "dirsense=NEG"})
                                               << false << noKey << Reading::Read
                                               << L({"dirsense", "AnalogType"});
    // "1.5 in" starts with a number but is not one as a whole, so the texts are compared and
    // differ.
    QTest::newRow("a text that is no number, exactly")
        << limits << none << L({"Offset=1.5 in"}) << false << noKey << Reading::Read
        << L({"Offset"});
    // On a unit without options the offset is the one length.
    const int plain = 0;
    // 1.5 in times 25.4 is 38.1 mm, so the offsets are equal. Units itself is still listed, since
    // the two tokens differ.
    QTest::newRow("inches against millimetres, lengths converted")
        << plain << L({"Units=MM", "Offset=38.1", "Places=3"}) << L({"Offset=1.5"}) << true
        << noKey << Reading::Read << L({"Units"});
    // 10 mm chosen in inches in the editor reads 0.393701; the scale is no
    // length and stays as it is.
    QTest::newRow("editor's rounded conversion equals the exact value")
        << plain << L({"Offset=0.393701"}) << L({"Units=MM", "Offset=10"}) << true << noKey
        << Reading::Read << L({"Units"});
    // Each length of the base record appears times 2.54: the offset 1.5 becomes 3.81, the first
    // upper limit 11 becomes 27.94. AnalogStart is missing from the list because 0 is the same in
    // any unit.
    QTest::newRow("every limit length converted")
        << limits
        << L({"Units=CM", "Offset=3.81", "AnalogRange=25.4", "LimBoundAmount=.254",
              "LimLo(1)=2.54", "LimLo(2)=5.08", "LimLo(3)=7.62", "LimLo(4)=10.16",
              "LimLo(5)=12.7", "LimHi(1)=27.94", "LimHi(2)=30.48", "LimHi(3)=33.02",
              "LimHi(4)=35.56", "LimHi(5)=38.1"})
        << L({"QmxScale=1.000"}) << true << noKey << Reading::Read << L({"Units"});
    // 1 in is 25.4 mm against 25.5 here. The tolerance that lets a rounded conversion pass must
    // stay well below this 0.1.
    QTest::newRow("converted and still different")
        << plain << L({"Units=MM", "Offset=25.5"}) << L({"Offset=1"}) << true
        << noKey << Reading::Read << L({"Units", "Offset"});
    // With conversion off, 25.4 and 1 are compared as bare numbers, although they mean the same
    // length.
    QTest::newRow("not converted when asked not to")
        << limits << L({"Units=MM", "Offset=25.4"}) << L({"Offset=1"}) << false
        << noKey << Reading::Read << L({"Units", "Offset"});
    // Unread values go by the command's key, "OFFSET", while the result is checked by field name,
    // "Offset". A refusal makes the row differ even though both records hold 1.5.
    QTest::newRow("refused read of an equal value")
        << limits << none << none << true << QStringLiteral("OFFSET") << Reading::Refused
        << L({"Offset"});
    // Nothing is known of a value that was not answered: no difference.
    QTest::newRow("timed-out read of an equal value")
        << limits << none << none << true << QStringLiteral("SCALE") << Reading::NoReply
        << none;
    // The other side holds an error word in place of a number. Marked as NoReply, it must not turn
    // into a difference.
    QTest::newRow("timed-out read of another value")
        << limits << none << L({"QmxScale=TIMEOUT ERROR"}) << true << QStringLiteral("SCALE")
        << Reading::NoReply << none;
    // Gradient and LimLo(1) differ between the two records, but an SSI unit without limits has
    // neither, so just enableflag remains.
    QTest::newRow("fields the model lacks are not listed")
        << int(typessi) << none << L({"Gradient=5", "LimLo(1)=9", "enableflag=A"})
        << true << noKey << Reading::Read << L({"enableflag"});
}

void SetupComparisonTest::fields()
{
    QFETCH(int, qmxtype);
    QFETCH(QStringList, mine);
    QFETCH(QStringList, other);
    QFETCH(bool, convert);
    QFETCH(QString, unreadKey);
    QFETCH(Reading, unread);
    QFETCH(QStringList, differs);
    SetupComparison comparison(static_cast<quint16>(qmxtype), 1);
    // Conversion and unread values must be set before compare(), which returns finished rows.
    comparison.setConvertUnits(convert);
    if (!unreadKey.isEmpty())
        comparison.setUnread({{unreadKey, unread}});
    const QList<SetupComparison::Row> rows = comparison.compare(with(mine), with(other));
    QCOMPARE(differing(rows), differs);
    for (const SetupComparison::Row &row : rows) {
        // The mark must land on the row with the given key and on no other.
        QCOMPARE(row.reading, row.key == unreadKey ? unread : Reading::Read);
        if (row.reading == Reading::Refused)
            QVERIFY(row.differs);
        // unread() covers missing replies only. A refused value counts among the differences
        // instead, so no row is counted in both groups.
        QCOMPARE(row.unread(), row.reading == Reading::NoReply);
    }
    QCOMPARE(SetupComparison::unreadCount(rows), unread == Reading::NoReply ? 1 : 0);
    // Each field once, also where the command table lists it twice.
    QStringList keys;
    for (const SetupComparison::Row &row : rows)
        keys << row.field;
    // removeDuplicates() returns how many entries it removed, so 0 means that no field came twice.
    QCOMPARE(keys.removeDuplicates(), 0);
}

// The other side's length in the editor's units, with what was read.
void SetupComparisonTest::convertedText()
{
    SetupComparison comparison(typelimits, 1);
    comparison.setConvertUnits(true);
    const auto rows = comparison.compare(with(L({"Units=MM", "Offset=20"})), with(L({"Offset=1"})));
    const auto offset = std::find_if(rows.begin(), rows.end(),
                                     [](const auto &row) { return row.field == QLatin1String("Offset"); });
    // Has to come before the iterator is used: on failure QVERIFY leaves the function, and end()
    // is not dereferenced.
    QVERIFY(offset != rows.end());
    // 1 in becomes 25.4 mm, written with six decimals. The text as read and its unit are kept
    // beside it, so both can be shown.
    QCOMPARE(offset->other, QStringLiteral("25.400000"));
    QCOMPARE(offset->otherAsRead, QStringLiteral("1"));
    QCOMPARE(offset->otherUnits, QStringLiteral("IN"));
    QVERIFY(offset->differs);
}

void SetupComparisonTest::differencesFirst()
{
    SetupComparison comparison(typelimits, 1);
    const auto rows = SetupComparison::sorted(
        comparison.compare(baseRecord(), with(L({"LimBoundNum=2", "dirsense=NEG"}))));
    // LimBoundNum is named first in the changes, yet dirsense leads: within a group the rows keep
    // the comparison's order.
    QCOMPARE(rows.at(0).field, QStringLiteral("dirsense"));
    QCOMPARE(rows.at(1).field, QStringLiteral("LimBoundNum"));
    QVERIFY(!rows.at(2).differs);
    QCOMPARE(rows.at(2).field, QStringLiteral("Units"));
    QCOMPARE(SetupComparison::differenceCount(rows), 2);
}

// Differences, then the values not read, then the equal ones.
void SetupComparisonTest::unreadAfterDifferences()
{
    SetupComparison comparison(typelimits, 1);
    comparison.setUnread({{QStringLiteral("SCALE"), Reading::NoReply},
                          {QStringLiteral("OFFSET"), Reading::Refused}});
    const auto rows = SetupComparison::sorted(
        comparison.compare(baseRecord(), with(L({"LimBoundNum=2"}))));
    QStringList order;
    for (const SetupComparison::Row &row : rows.mid(0, 4))
        order << row.field;
    // The refused Offset sorts with the real difference in LimBoundNum, then comes the unanswered
    // QmxScale, then dirsense as the first equal field.
    QCOMPARE(order, L({"Offset", "LimBoundNum", "QmxScale", "dirsense"}));
    // Offset and LimBoundNum make two, although the Offset texts are equal on both sides.
    QCOMPARE(SetupComparison::differenceCount(rows), 2);
    QCOMPARE(SetupComparison::unreadCount(rows), 1);
}

void SetupComparisonTest::table_data()
{
    using Rows = QList<QPair<double, double>>;
    QTest::addColumn<Rows>("mine");
    QTest::addColumn<Rows>("other");
    QTest::addColumn<QString>("unreadKey");
    QTest::addColumn<Reading>("reading"); // of the value under unreadKey
    QTest::addColumn<QStringList>("differs");
    QTest::addColumn<int>("rows");

    const Rows three {{1, 1.01}, {2, 2.02}, {3, 3.03}};
    const Reading read = Reading::Read;
    // Four rows for three points: the first row compares the number of points.
    QTest::newRow("equal") << three << three << QString() << read << QStringList() << 4;
    // A unit with direction "NEG" got them in falling order and keeps that.
    QTest::newRow("equal in the unit's own order")
        << three << Rows {{3, 3.03}, {2, 2.02}, {1, 1.01}} << QString() << read
        << QStringList() << 4;
    QTest::newRow("one row differs") << three << Rows {{1, 1.01}, {2, 2.2}, {3, 3.03}}
                                     << QString() << read << L({"LINEARITY POINT 2"}) << 4;
    // The longer table sets the number of rows. Point 3 has no partner and differs, and so does
    // the count, 3 against 2.
    QTest::newRow("count differs") << three << Rows {{1, 1.01}, {2, 2.02}} << QString() << read
                                   << L({"LINEARITY POINTS", "LINEARITY POINT 3"}) << 4;
    // Without a count nothing is known of the other table, so just the count row is returned and
    // the three points of the editor are not reported as missing.
    QTest::newRow("count refused") << three << Rows {} << QStringLiteral("LINEARITY POINTS")
                                   << Reading::Refused << L({"LINEARITY POINTS"}) << 1;
    QTest::newRow("count not answered") << three << Rows {} << QStringLiteral("LINEARITY POINTS")
                                        << Reading::NoReply << QStringList() << 1;
    // The unit's first row, read as 0, 0, sorts first.
    QTest::newRow("a row refused") << three << Rows {{0, 0}, {2, 2.02}, {3, 3.03}}
                                   << QStringLiteral("LINEARITY POINT 1") << Reading::Refused
                                   << L({"LINEARITY POINT 1"}) << 4;
    // The 0, 0 in the other table is no reading here. The row is still listed, but it counts as
    // unread and not as a difference.
    QTest::newRow("a row not answered") << three << Rows {{0, 0}, {2, 2.02}, {3, 3.03}}
                                        << QStringLiteral("LINEARITY POINT 1")
                                        << Reading::NoReply << QStringList() << 4;
}

void SetupComparisonTest::table()
{
    using Rows = QList<QPair<double, double>>;
    // The alias is needed: the comma inside the pair type would split the macro's arguments.
    QFETCH(Rows, mine);
    QFETCH(Rows, other);
    QFETCH(QString, unreadKey);
    QFETCH(Reading, reading);
    QFETCH(QStringList, differs);
    QFETCH(int, rows);
    SetupComparison comparison(typelinear, 0);
    if (!unreadKey.isEmpty())
        comparison.setUnread({{unreadKey, reading}});
    const auto compared = comparison.compare(tableOf(mine), tableOf(other));
    QCOMPARE(differing(compared), differs);
    QCOMPARE(compared.size(), rows);
    // Point number 0 marks the count row, which has to come first even when it is the only one.
    QCOMPARE(compared.at(0).point, 0);
    for (const SetupComparison::Row &row : compared) {
        if (row.reading == Reading::Refused)
            QVERIFY(row.differs);
    }
    // One key is marked in a run, so a missing reply gives exactly one unread row, whether it was
    // the count or a point.
    QCOMPARE(SetupComparison::unreadCount(compared), reading == Reading::NoReply ? 1 : 0);
}

QTEST_GUILESS_MAIN(SetupComparisonTest)
#include "tst_setupcomparison.moc"
