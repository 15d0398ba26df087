/*
 * Compares two setups and returns printable lines, an empty list meaning no difference. fields()
 * walks the command table, while breakpoints() compares the point counts and then the rows that
 * rows() has sorted and formatted. Both build their text through line(), so the output has one
 * form.
 */
#include "cli/setupdiff.h"

#include "core/transfer/commandset.h"

#include <algorithm>
#include <array>
#include <vector>

QStringList SetupDiff::fields(const SetupRecord &unit, const SetupRecord &other, quint16 qmxtype,
                              qint16 enable, const QString &otherName)
{
    QStringList lines;
    QStringList seen; // the dual-analog rows repeat two fields
    for (const SetupValue &value : CommandSet::setupValues()) {
        // A name is marked as seen only after its row applies, so a row for another model does not
        // hide a later one that fits this unit.
        if (!value.appliesTo(qmxtype, enable) || seen.contains(value.name))
            continue;
        seen << value.name;
        if (value.field(unit) != value.field(other))
            lines << line(value.fileKey, value.field(unit), value.field(other), otherName);
    }
    return lines;
}

QStringList SetupDiff::breakpoints(const BreakpointTable &unit, const BreakpointTable &other,
                                   const QString &otherName)
{
    QStringList lines;
    if (unit.numpts != other.numpts)
        lines << line(CommandSet::breakpointCountKey(), QString::number(unit.numpts),
                      QString::number(other.numpts), otherName);
    const QStringList a = rows(unit);
    const QStringList b = rows(other);
    // value() gives an empty string past the end: with 3 rows against 2, row 3 is reported against
    // "".
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i))
            lines << line(CommandSet::breakpointKey(static_cast<int>(i) + 1), a.value(i),
                          b.value(i), otherName);
    }
    return lines;
}

// The rows as the file writes them, by rising raw position: the download
// sends them in the order of the direction sense, and the unit keeps them
// in its own order.
QStringList SetupDiff::rows(const BreakpointTable &table)
{
    // Keeps the copy inside the array: a count of 150 gives 101 rows, -1 gives none.
    const int count = std::clamp(table.numpts, 0, BreakpointTable::MaxPoints);
    std::vector<std::array<double, 2>> points(table.linpoints.begin(),
                                              table.linpoints.begin() + count);
    // Stable, so rows with equal raw positions keep their table order.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto &a, const auto &b) { return a[0] < b[0]; });
    QStringList texts;
    for (const auto &point : points)
        texts << CommandSet::breakpointArgument(point[0], point[1]);
    return texts;
}

QString SetupDiff::line(const QString &key, const QString &unit, const QString &other,
                        const QString &otherName)
{
    return tr("%1: unit \"%2\", %3 \"%4\"").arg(key, unit, otherName, other);
}
