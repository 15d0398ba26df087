#pragma once

#include "core/report/setupreport.h"

#include <QFont>
#include <QStringList>

class ReportSheet;

// A report's breakpoint table on the sheet: number, raw, corrected and
// deviation, in as many side-by-side columns as the paper's width holds
// (at most three), from the sheet's current place on. When the rest of the
// rows and `after` (what is to follow on the same page) fit, the columns
// share the rows evenly; otherwise they fill the page and the table goes on
// on the next.
class BreakpointTablePainter
{
public:
    BreakpointTablePainter(ReportSheet &sheet, const SetupReport &report, const QFont &font);

    void paint(double after);

private:
    int columns() const;
    double columnWidth() const;
    void paintColumn(int first, int count, double left);
    void paintCells(double left, double y, const QStringList &texts, const QFont &font);
    double numberWidth() const;
    double cellWidth() const;

    ReportSheet &m_sheet;
    const SetupReport &m_report;
    QFont m_font;
    QFont m_bold;
    double m_numberWidth = 0;
    double m_cellWidth = 0;
    double m_row = 0;
};
