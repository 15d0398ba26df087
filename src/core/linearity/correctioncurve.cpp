/*
 * Copies the used rows of a breakpoint table into points and derives plot series, row checks and
 * ranges from them. Nothing is sorted, and each query walks the points anew. A curve keeps no link
 * to its table, so a changed table needs a new curve.
 */
#include "core/linearity/correctioncurve.h"

#include <algorithm>

CorrectionCurve::CorrectionCurve(const BreakpointTable &table)
    : CorrectionCurve(table.linpoints, table.numpts)
{
}

CorrectionCurve::CorrectionCurve(const BreakpointTable::Rows &rows, int count)
{
    // A count of 150 gives 101 points, and a negative one gives an empty curve.
    const int n = std::clamp(count, 0, BreakpointTable::MaxPoints);
    m_points.reserve(n);
    for (int i = 0; i < n; ++i)
        m_points.append({ i, rows[static_cast<size_t>(i)][0], rows[static_cast<size_t>(i)][1] });
}

QList<QPointF> CorrectionCurve::deviationSeries() const
{
    QList<QPointF> series;
    series.reserve(m_points.size());
    for (const Point &p : m_points)
        series.append(QPointF(p.raw, p.deviation()));
    return series;
}

QList<QPointF> CorrectionCurve::correctedSeries() const
{
    QList<QPointF> series;
    series.reserve(m_points.size());
    for (const Point &p : m_points)
        series.append(QPointF(p.raw, p.corrected));
    return series;
}

QList<int> CorrectionCurve::outOfOrderRows() const
{
    QList<int> rows;
    // Only direct neighbours are compared: raw positions 0, 5, 3, 4 report row 2 but not row 3.
    for (qsizetype i = 1; i < m_points.size(); ++i)
        if (m_points[i].raw < m_points[i - 1].raw)
            rows.append(m_points[i].row);
    return rows;
}

QList<int> CorrectionCurve::duplicateRows() const
{
    QList<int> rows;
    for (qsizetype i = 1; i < m_points.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (m_points[j].raw == m_points[i].raw) {
                rows.append(m_points[i].row);
                // Stopping at the first match lists a row once, however many earlier rows share
                // its position.
                break;
            }
        }
    }
    return rows;
}

double CorrectionCurve::minRaw() const
{
    double v = m_points.isEmpty() ? 0 : m_points.first().raw;
    for (const Point &p : m_points)
        v = std::min(v, p.raw);
    return v;
}

double CorrectionCurve::maxRaw() const
{
    double v = m_points.isEmpty() ? 0 : m_points.first().raw;
    for (const Point &p : m_points)
        v = std::max(v, p.raw);
    return v;
}

double CorrectionCurve::minDeviation() const
{
    double v = m_points.isEmpty() ? 0 : m_points.first().deviation();
    for (const Point &p : m_points)
        v = std::min(v, p.deviation());
    return v;
}

double CorrectionCurve::maxDeviation() const
{
    // Starting from 0 would be wrong when all deviations are negative: -0.2 and -0.1 must give
    // -0.1.
    double v = m_points.isEmpty() ? 0 : m_points.first().deviation();
    for (const Point &p : m_points)
        v = std::max(v, p.deviation());
    return v;
}
