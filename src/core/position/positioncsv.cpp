/*
 * Builds the whole CSV text in memory as UTF-8, a header and then one line per sample. When the
 * samples share one unit, its name goes into the position heading; when they differ, the heading
 * stays plain and each line ends with its own unit. The header and the lines must agree on that
 * extra column.
 */
#include "core/position/positioncsv.h"

#include <algorithm>

namespace PositionCsv {
namespace {

// A header field in double quotes when it holds a comma or a quote.
QString field(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer ones are added: a"b becomes "a""b".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray header(const QString &unit, bool unitColumn)
{
    QString line = QStringLiteral("Time (s),")
        + field(unit.isEmpty() ? QStringLiteral("Position")
                               : QStringLiteral("Position (%1)").arg(unit));
    for (int k = 1; k <= PositionHistory::LimitCount; ++k)
        line += QStringLiteral(",Limit %1").arg(k);
    if (unitColumn)
        line += QStringLiteral(",Unit");
    return line.toUtf8() + '\n';
}

// Whole milliseconds as seconds with three decimals, without going through
// a floating-point number.
QByteArray seconds(qint64 ms)
{
    const QByteArray sign = ms < 0 ? QByteArray("-") : QByteArray();
    // The sign is split off because a zero quotient would lose it: -50 gives 0 and 050, written as
    // -0.050.
    const qint64 magnitude = ms < 0 ? -ms : ms;
    return sign + QByteArray::number(magnitude / 1000) + '.'
        + QByteArray::number(magnitude % 1000).rightJustified(3, '0');
}

QByteArray limit(PositionHistory::Limit state)
{
    switch (state) {
    case PositionHistory::Limit::On:
        return "ON";
    case PositionHistory::Limit::Off:
        return "OFF";
    case PositionHistory::Limit::Unknown:
        break;
    }
    // An unknown state leaves its field empty, but the comma is still written, so later columns
    // stay in place.
    return QByteArray();
}

// One line per sample; `units` given: each ends with its unit's name.
QByteArray lines(const std::vector<PositionHistory::Sample> &samples, const QStringList *units)
{
    QByteArray out;
    out.reserve(int(samples.size()) * 48);
    for (const PositionHistory::Sample &sample : samples) {
        // QByteArray::number never uses the locale; 0 instead of -0.
        out += seconds(sample.ms) + ','
            + QByteArray::number(sample.position == 0 ? 0.0 : sample.position, 'g', 15);
        for (PositionHistory::Limit state : sample.limits)
            out += ',' + limit(state);
        // value() gives an empty name for an index outside the list.
        if (units)
            out += ',' + field(units->value(sample.unit)).toUtf8();
        out += '\n';
    }
    return out;
}

} // namespace

QByteArray text(const std::vector<PositionHistory::Sample> &samples, const QString &unit)
{
    return header(unit, false) + lines(samples, nullptr);
}

QByteArray text(const std::vector<PositionHistory::Sample> &samples, const QStringList &units)
{
    // front() is read only inside the lambda, which does not run when there are no samples.
    const bool mixed = std::any_of(samples.begin(), samples.end(), [&](const auto &sample) {
        return sample.unit != samples.front().unit;
    });
    if (mixed)
        return header(QString(), true) + lines(samples, &units);
    // Calls the single-unit overload; without samples the result is just the header with a plain
    // "Position".
    return text(samples, samples.empty() ? QString() : units.value(samples.front().unit));
}

} // namespace PositionCsv
