#pragma once

#include "core/data/breakpointtable.h"

#include <QList>
#include <QPointF>

// The correction a breakpoint table makes, in the table's own row order:
// for each row the raw position, the corrected position and the deviation
// (corrected minus raw). Rows whose raw position is below the row before
// or repeats an earlier row's are kept and named, never dropped, so a plot
// or a report shows the table as the unit would get it.
class CorrectionCurve
{
public:
    struct Point
    {
        int row = 0; // 0-based row in the table
        double raw = 0;
        double corrected = 0;
        double deviation() const { return corrected - raw; }
    };

    CorrectionCurve() = default;
    explicit CorrectionCurve(const BreakpointTable &table);
    CorrectionCurve(const BreakpointTable::Rows &rows, int count);

    const QList<Point> &points() const { return m_points; }
    bool isEmpty() const { return m_points.isEmpty(); }

    // (raw, corrected - raw) and (raw, corrected), one per row, in row order.
    QList<QPointF> deviationSeries() const;
    QList<QPointF> correctedSeries() const;

    // Rows whose raw position is below the raw position of the row before.
    QList<int> outOfOrderRows() const;
    // Rows whose raw position equals that of an earlier row.
    QList<int> duplicateRows() const;
    bool isClean() const { return outOfOrderRows().isEmpty() && duplicateRows().isEmpty(); }

    // The smallest and largest raw position and deviation; all zero when
    // the table is empty.
    double minRaw() const;
    double maxRaw() const;
    double minDeviation() const;
    double maxDeviation() const;

private:
    QList<Point> m_points;
};
