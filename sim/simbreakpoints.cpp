/*
 * Keeps a linearization table as text and corrects positions with it. append() gathers rows in a
 * pending list and close() swaps them in, so correct() goes on using the old table while a
 * download runs.
 */
#include "simbreakpoints.h"

#include "simsetup.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

bool SimBreakpoints::append(const QString &argument)
{
    const QStringList parts = argument.split(QLatin1Char(','));
    if (parts.size() != 2 || m_pending.size() >= maxRows)
        return false;
    bool rawOk = false;
    bool corrOk = false;
    const double raw = parts[0].trimmed().toDouble(&rawOk);
    const double corr = parts[1].trimmed().toDouble(&corrOk);
    if (!rawOk || !corrOk || !std::isfinite(raw) || !std::isfinite(corr))
        return false;
    m_pending.append({parts[0], parts[1]});
    return true;
}

void SimBreakpoints::close()
{
    m_rows = m_pending;
    m_pending.clear();
}

double SimBreakpoints::correct(double raw) const
{
    if (m_rows.isEmpty())
        return raw;
    QVector<QPair<double, double>> points;
    for (const Row &row : m_rows)
        points.append({SimSetup::leadingNumber(row.first), SimSetup::leadingNumber(row.second)});
    std::stable_sort(points.begin(), points.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // With rows 1,1.5 and 3,4, raw 0 gives 0.5 here and raw 5 gives 6 below.
    if (raw <= points.first().first)
        return raw + points.first().second - points.first().first;
    if (raw >= points.last().first)
        return raw + points.last().second - points.last().first;
    for (int i = 1; i < points.size(); ++i) {
        const auto &a = points.at(i - 1);
        const auto &b = points.at(i);
        if (raw <= b.first) {
            const double span = b.first - a.first;
            // With the same rows, raw 2 lies halfway, so t is 0.5 and the result 2.75.
            const double t = span > 0 ? (raw - a.first) / span : 1.0;
            return a.second + t * (b.second - a.second);
        }
    }
    // A NaN position fails every comparison above and comes back unchanged.
    return raw;
}
