#pragma once

#include <QPair>
#include <QString>
#include <QVector>

// A unit's linearization: its breakpoint table (kept in the order received,
// as the texts received), a download in progress, and the on/off switch.
class SimBreakpoints
{
public:
    using Row = QPair<QString, QString>; // raw, corrected
    static constexpr int maxRows = 101;

    void load(const QVector<Row> &rows) { m_rows = rows; }
    QVector<Row> rows() const { return m_rows; }
    bool isOn() const { return m_on; }
    void setOn(bool on) { m_on = on; }

    // "SB" argument "raw,corrected": joins the download in progress.
    // The first "SB" after a closed download starts a new table.
    bool append(const QString &argument);
    // "Sb": the download in progress becomes the table (empty if no "SB").
    void close();

    // Piecewise linear through the breakpoints sorted by raw position;
    // beyond the ends the nearest end's correction is kept. Identity when empty.
    double correct(double raw) const;

private:
    QVector<Row> m_rows;
    QVector<Row> m_pending;
    bool m_on = false;
};
