#include "cli/setupdiff.h"

#include "shared/numbers.h"
#include "transfer/commandset.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <vector>

QString SetupDiff::fileKey(const SetupValue &value)
{
    static const QHash<QString, QString> keys {
        {QStringLiteral("dirsense"), QStringLiteral("DIR SENSE")},
        {QStringLiteral("Units"), QStringLiteral("UNITS")},
        {QStringLiteral("Places"), QStringLiteral("DEC PLACES")},
        {QStringLiteral("QmxScale"), QStringLiteral("SCALE")},
        {QStringLiteral("RemoteZero"), QStringLiteral("REMOTE ZERO")},
        {QStringLiteral("ZeroMode"), QStringLiteral("ZERO MODE")},
        {QStringLiteral("Offset"), QStringLiteral("OFFSET")},
        {QStringLiteral("enableflag"), QStringLiteral("ENABLE FLAG")},
        {QStringLiteral("Gradient"), QStringLiteral("GRADIENT")},
        {QStringLiteral("Recirculations"), QStringLiteral("RECIRCS")},
        {QStringLiteral("SSIResolution"), QStringLiteral("SSI RESOLUTION")},
        {QStringLiteral("SSIType"), QStringLiteral("SSI TYPE")},
        {QStringLiteral("b21err"), QStringLiteral("SSI B21 ERROR")},
        {QStringLiteral("AnalogType"), QStringLiteral("ANALOG MODE")},
        {QStringLiteral("AnalogRange"), QStringLiteral("ANALOG RANGE")},
        {QStringLiteral("AnalogStart"), QStringLiteral("ANALOG START")},
        {QStringLiteral("AnalogRange2"), QStringLiteral("ANALOG RANGE2")},
        {QStringLiteral("LimBoundAmount"), QStringLiteral("LIMIT ADJUST AMOUNT")},
        {QStringLiteral("LimBoundNum"), QStringLiteral("LIMIT ADJUST NUMBER")},
        {QStringLiteral("modulus"), QStringLiteral("MODULUS")},
        {QStringLiteral("indexflag"), QStringLiteral("INDEX FLAG")},
        {QStringLiteral("displaymode"), QStringLiteral("DISPLAY MODE")},
        {QStringLiteral("gapnumber"), QStringLiteral("GAP NUMBER")},
        {QStringLiteral("refmag"), QStringLiteral("REFERENCE MAGNET")},
        {QStringLiteral("dispmag"), QStringLiteral("DISPLAYED MAGNET")},
        {QStringLiteral("kerf"), QStringLiteral("KERF")},
        {QStringLiteral("nummags"), QStringLiteral("MAGNETS")}};
    if (value.limits)
        return (value.name.startsWith(QLatin1String("LimLo")) ? QStringLiteral("LIMIT LO %1")
                                                              : QStringLiteral("LIMIT HI %1"))
            .arg(value.limit);
    return keys.value(value.name, value.name);
}

QStringList SetupDiff::fields(const SetupRecord &unit, const SetupRecord &other, quint16 qmxtype,
                              qint16 enable, const QString &otherName)
{
    QStringList lines;
    QStringList seen; // the dual-analog rows repeat two fields
    for (const SetupValue &value : CommandSet::setupValues()) {
        if (!value.appliesTo(qmxtype, enable) || seen.contains(value.name))
            continue;
        seen << value.name;
        if (value.field(unit) != value.field(other))
            lines << line(fileKey(value), value.field(unit), value.field(other), otherName);
    }
    return lines;
}

QStringList SetupDiff::breakpoints(const BreakpointTable &unit, const BreakpointTable &other,
                                   const QString &otherName)
{
    QStringList lines;
    if (unit.numpts != other.numpts)
        lines << line(tr("LINEARITY POINTS"), QString::number(unit.numpts),
                      QString::number(other.numpts), otherName);
    const QStringList a = rows(unit);
    const QStringList b = rows(other);
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i))
            lines << line(tr("LINEARITY POINT %1").arg(i + 1), a.value(i), b.value(i), otherName);
    }
    return lines;
}

// The rows as the file writes them, by rising raw position: the download
// sends them in the order of the direction sense, and the unit keeps them
// in its own order.
QStringList SetupDiff::rows(const BreakpointTable &table)
{
    const int count = std::clamp(table.numpts, 0, BreakpointTable::MaxPoints);
    std::vector<std::array<double, 2>> points(table.linpoints.begin(),
                                              table.linpoints.begin() + count);
    std::stable_sort(points.begin(), points.end(),
                     [](const auto &a, const auto &b) { return a[0] < b[0]; });
    QStringList texts;
    for (const auto &point : points)
        texts << Numbers::shortText(point[0]) + QLatin1Char(',') + Numbers::shortText(point[1]);
    return texts;
}

QString SetupDiff::line(const QString &key, const QString &unit, const QString &other,
                        const QString &otherName)
{
    return tr("%1: unit \"%2\", %3 \"%4\"").arg(key, unit, otherName, other);
}
