#include "cli/setupdiff.h"

#include "shared/numbers.h"
#include "transfer/commandset.h"

#include <QHash>
#include <algorithm>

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
    const int rows = std::max(unit.numpts, other.numpts);
    for (int i = 0; i < rows; ++i) {
        const QString a = row(unit, i);
        const QString b = row(other, i);
        if (a != b)
            lines << line(tr("LINEARITY POINT %1").arg(i + 1), a, b, otherName);
    }
    return lines;
}

QString SetupDiff::row(const BreakpointTable &table, int i)
{
    if (i >= table.numpts)
        return QString();
    const auto &point = table.linpoints.at(static_cast<size_t>(i));
    return Numbers::shortText(point[0]) + QLatin1Char(',') + Numbers::shortText(point[1]);
}

QString SetupDiff::line(const QString &key, const QString &unit, const QString &other,
                        const QString &otherName)
{
    return tr("%1: unit \"%2\", %3 \"%4\"").arg(key, unit, otherName, other);
}
