/*
 * Compares two setups and returns rows holding both texts and a verdict. The rule, unit
 * conversion, field filter and unread values must be set before compare() is called, as it reads
 * them while building rows. For a record field, an unread or refused value is settled first, then
 * the other side's length may be converted, and only then are the texts compared. Breakpoint
 * tables are sorted by raw position and paired by place. unreadOf() turns a transfer report into
 * the map setUnread() takes.
 */
#include "core/setup/setupcomparison.h"

#include "core/setup/setupdocument.h"
#include "core/shared/numbers.h"
#include "core/transfer/commandset.h"
#include "core/transfer/transferreport.h"

#include <algorithm>
#include <cmath>

namespace {

// The editor writes a converted length with six decimals after passing it
// through inches, so one conversion can be off by half a millionth of an
// inch times 25.4, and a second one by as much again.
constexpr double ConvertedTolerance = 2e-5;

// Factor from inches; nothing for a text that names no unit.
std::optional<double> unitFactor(const QString &token)
{
    if (token == QLatin1String("IN"))
        return 1.0;
    if (token == QLatin1String("MM"))
        return 25.4;
    if (token == QLatin1String("CM"))
        return 2.54;
    return std::nullopt;
}

} // namespace

SetupComparison::SetupComparison(quint16 qmxtype, qint16 enable)
    : m_qmxtype(qmxtype), m_enable(enable)
{
}

std::optional<double> SetupComparison::number(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The whole trimmed text must be a number, so an empty text or "1.5 mm" gives nothing.
    // Infinity and NaN are turned away too, as differences taken with them would mean nothing.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool SetupComparison::sameValue(const QString &a, const QString &b, double tolerance)
{
    const std::optional<double> x = number(a);
    const std::optional<double> y = number(b);
    // One side without a number is enough for an exact comparison, in which case and spaces count.
    if (!x || !y)
        return a == b;
    // Only the last of 15 digits may differ between two texts of one value.
    const double scale = std::max(std::abs(*x), std::abs(*y));
    // Must be "less or equal": for two zeros with no tolerance both sides are 0, and they have to
    // count as equal. For values near 254 the relative part allows about 2.5e-10.
    return std::abs(*x - *y) <= std::max(tolerance, scale * 1e-12);
}

bool SetupComparison::isLength(const QString &field)
{
    static const QStringList lengths {
        QStringLiteral("Offset"),         QStringLiteral("AnalogStart"),
        QStringLiteral("AnalogRange"),    QStringLiteral("AnalogRange2"),
        QStringLiteral("SSIResolution"),  QStringLiteral("LimBoundAmount"),
        QStringLiteral("kerf")};
    // Limit bounds carry their number in the name, as in "LimLo(3)", so they are known by their
    // prefix.
    return lengths.contains(field) || field.startsWith(QLatin1String("LimLo("))
        || field.startsWith(QLatin1String("LimHi("));
}

std::optional<SetupComparison::Reading> SetupComparison::unreadAs(const QString &key) const
{
    const auto found = m_unread.constFind(key);
    // An entry marked Read counts like a missing one, so a result always means the value was not
    // obtained.
    if (found == m_unread.constEnd() || *found == Reading::Read)
        return std::nullopt;
    return *found;
}

QList<SetupComparison::Row> SetupComparison::compare(const SetupRecord &mine,
                                                     const SetupRecord &other) const
{
    QList<Row> rows;
    for (const SetupValue *value : CommandSet::fields(m_qmxtype, m_enable)) {
        // The filter holds record field names, not setup file keys. The rows keep the command
        // table's order, whatever the filter's order.
        if (m_fields.isEmpty() || m_fields.contains(value->name))
            rows << fieldRow(*value, mine, other);
    }
    return rows;
}

SetupComparison::Row SetupComparison::fieldRow(const SetupValue &value, const SetupRecord &mine,
                                               const SetupRecord &other) const
{
    Row row;
    row.field = value.name;
    row.key = CommandSet::fileKey(value);
    row.mine = SetupDocument::fieldValue(mine, row.field);
    row.other = SetupDocument::fieldValue(other, row.field);
    // Comes before conversion and comparison, since the other record's text is not what the unit
    // holds. A refused value is a difference; an unanswered one is left undecided, with its text
    // unconverted.
    if (const auto unread = unreadAs(row.key)) {
        row.reading = *unread;
        row.differs = *unread == Reading::Refused;
        return row;
    }
    convertOther(row, mine, other);
    // A converted text is never empty, as it had to be a number, so otherAsRead tells whether
    // conversion took place. Other values get no tolerance beyond the one sameValue() allows for
    // the last digits.
    const double tolerance = row.otherAsRead.isEmpty() ? 0 : ConvertedTolerance;
    row.differs = !same(row.mine, row.other, tolerance);
    return row;
}

bool SetupComparison::same(const QString &a, const QString &b, double tolerance) const
{
    return m_rule == Rule::ExactText ? a == b : sameValue(a, b, tolerance);
}

// Exactly: as the file writes the row. By value: each position by its value.
bool SetupComparison::samePoint(const Point &a, const Point &b) const
{
    if (m_rule == Rule::ExactText)
        return pointText(a) == pointText(b);
    // 17 significant digits bring back the same double, so passing through text loses nothing.
    return sameValue(QString::number(a.raw, 'g', 17), QString::number(b.raw, 'g', 17))
        && sameValue(QString::number(a.corrected, 'g', 17),
                     QString::number(b.corrected, 'g', 17));
}

void SetupComparison::convertOther(Row &row, const SetupRecord &mine,
                                   const SetupRecord &other) const
{
    if (!m_convertUnits || m_rule == Rule::ExactText || !isLength(row.field)
        || mine.Units == other.Units)
        return;
    const std::optional<double> from = unitFactor(other.Units);
    const std::optional<double> to = unitFactor(mine.Units);
    const std::optional<double> value = number(row.other);
    // With an unknown unit or a text that is no number, the row keeps the other side's text and is
    // compared as it stands.
    if (!from || !to || !value)
        return;
    // The original text must be saved before it is overwritten. The value goes through inches:
    // 2.54 from CM to MM is 2.54 / 2.54 * 25.4 = 25.4.
    row.otherAsRead = row.other;
    row.otherUnits = other.Units;
    row.other = Numbers::fixed(*value / *from * *to, 6);
}

QList<SetupComparison::Point> SetupComparison::points(const BreakpointTable &table,
                                                      bool readSide) const
{
    // Keeps the loop inside the table: a negative count gives no rows, and one above MaxPoints is
    // cut to it.
    const int count = std::clamp(table.numpts, 0, BreakpointTable::MaxPoints);
    QList<Point> rows;
    for (int i = 0; i < count; ++i) {
        const auto &row = table.linpoints[static_cast<size_t>(i)];
        // The read names a row by its place in the unit, from 1.
        const auto unread = readSide ? unreadAs(CommandSet::breakpointKey(i + 1)) : std::nullopt;
        rows << Point {row[0], row[1], unread.value_or(Reading::Read)};
    }
    // The readings were attached above because their keys follow the unit's order, which is lost
    // here. Rows with equal raw positions keep their table order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Point &a, const Point &b) { return a.raw < b.raw; });
    return rows;
}

QString SetupComparison::pointText(const Point &point)
{
    return Numbers::shortText(point.raw) + QStringLiteral(", ")
        + Numbers::shortText(point.corrected);
}

QList<SetupComparison::Row> SetupComparison::compare(const BreakpointTable &mine,
                                                     const BreakpointTable &other) const
{
    // The unread values describe the other side only, so this side's points all count as read.
    const QList<Point> a = points(mine, false);
    const QList<Point> b = points(other, true);
    Row count;
    count.key = CommandSet::breakpointCountKey();
    count.point = 0;
    // These are the numbers of rows after limiting, not the tables' numpts as stored.
    count.mine = QString::number(a.size());
    count.other = QString::number(b.size());
    count.differs = a.size() != b.size();
    if (const auto unread = unreadAs(count.key)) {
        // Without the count the rows read nothing to compare.
        count.reading = *unread;
        count.differs = *unread == Reading::Refused;
        return {count};
    }
    QList<Row> rows {count};
    // Rows are paired by place, not by position. With raw positions 0, 10, 20 against 0, 5, 10,
    // 20, rows 2 and 3 differ and row 4 has no text on this side.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        Row row;
        row.point = static_cast<int>(i) + 1;
        row.key = CommandSet::breakpointKey(row.point);
        row.mine = i < a.size() ? pointText(a.at(i)) : QString();
        row.other = i < b.size() ? pointText(b.at(i)) : QString();
        if (i < b.size())
            row.reading = b.at(i).reading;
        // Leaves differs false for an unanswered row, even when this side has no row at that
        // place.
        if (row.unread()) {
            rows << row;
            continue;
        }
        // The length tests must come first, because at() may not be called past the end of the
        // shorter list. A refused row differs even when its numbers agree.
        row.differs = i >= a.size() || i >= b.size() || row.reading != Reading::Read
            || !samePoint(a.at(i), b.at(i));
        rows << row;
    }
    return rows;
}

QList<SetupComparison::Row> SetupComparison::sorted(QList<Row> rows)
{
    // Returns the first row that does not differ. The second partition starts there, so the
    // differences stay in front, and both keep the order inside each group.
    const auto unread =
        std::stable_partition(rows.begin(), rows.end(), [](const Row &row) { return row.differs; });
    std::stable_partition(unread, rows.end(), [](const Row &row) { return row.unread(); });
    return rows;
}

int SetupComparison::unreadCount(const QList<Row> &rows)
{
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [](const Row &row) { return row.unread(); }));
}

int SetupComparison::differenceCount(const QList<Row> &rows)
{
    // Refused values are counted here and not in unreadCount(), which takes unanswered ones only.
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [](const Row &row) { return row.differs; }));
}

QHash<QString, SetupComparison::Reading> SetupComparison::unreadOf(const TransferReport &report)
{
    QHash<QString, Reading> unread;
    for (const TransferReport::Entry &entry : report.entries()) {
        // A request that was never sent tells as little as one without a reply, so both become
        // NoReply. Entries with other problems are not put in the map and count as read; for a
        // repeated name the later entry wins.
        if (entry.problem == TransferReport::Problem::NoReply
            || entry.problem == TransferReport::Problem::NotSent)
            unread.insert(entry.name, Reading::NoReply);
        else if (entry.problem == TransferReport::Problem::Refused)
            unread.insert(entry.name, Reading::Refused);
    }
    return unread;
}
