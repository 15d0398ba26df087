/*
 * Spreads the report's breakpoint rows over side-by-side columns and as many pages as they need.
 * The constructor measures the widths and the row height once, and paint() then uses them for each
 * column. paint() shares out the rows, paintColumn() sets a heading above its share, and
 * paintCells() places the texts. The sheet moves on only in paint(), in the same way whether or
 * not it has a painter.
 */
#include "gui/report/breakpointtablepainter.h"

#include "gui/report/reportsheet.h"

#include <algorithm>

namespace {

constexpr double ColumnGap = 5; // mm between the table's columns
constexpr int MaxColumns = 3;

} // namespace

BreakpointTablePainter::BreakpointTablePainter(ReportSheet &sheet, const SetupReport &report,
                                               const QFont &font)
    : m_sheet(sheet), m_report(report), m_font(font), m_bold(font)
{
    // Comes before the measuring, as both widths take in the bold headings.
    m_bold.setBold(true);
    m_numberWidth = numberWidth();
    m_cellWidth = cellWidth();
    m_row = m_sheet.height(m_font) * 1.1;
}

void BreakpointTablePainter::paint(double after)
{
    const int columns = this->columns();
    const double step = columnWidth() + ColumnGap * m_sheet.mm();
    const int count = int(m_report.breakpoints().size());
    int first = 0;
    while (first < count) {
        const int remaining = count - first;
        const double y = m_sheet.y();
        // Whole rows above what is to follow, less one for the heading. Counted from the area's
        // bottom, not from bottom(), as the caller's `after` already includes the footer.
        const int lastPageRows = int((m_sheet.area().bottom() - after - y) / m_row) - 1;
        const bool last = lastPageRows > 0 && remaining <= lastPageRows * columns;
        // Rounded up: 50 rows in 3 columns give 17, 17 and 16. Where the page is to be filled, at
        // least one row is taken, so that the loop moves on.
        const int even = (remaining + columns - 1) / columns;
        const int perColumn =
            last ? even : std::clamp(int((m_sheet.bottom() - y) / m_row) - 1, 1, even);
        int rows = 0;
        for (int c = 0; c < columns && first < count; ++c) {
            const int n = std::min(perColumn, count - first);
            paintColumn(first, n, m_sheet.area().left() + c * step);
            first += n;
            rows = std::max(rows, n);
        }
        m_sheet.down((rows + 1) * m_row);
        // If the rows run out although `after` did not fit, no page is started here: the caller's
        // plots check for room themselves.
        if (!last && first < count)
            m_sheet.newPage();
    }
    const QRectF note(m_sheet.area().left(), m_sheet.y(), m_sheet.area().width(), m_row);
    m_sheet.text(note, m_report.breakpointNote(), m_font);
    m_sheet.down(m_row);
}

int BreakpointTablePainter::columns() const
{
    const double gap = ColumnGap * m_sheet.mm();
    // n columns need n - 1 gaps, hence the gap added to the width: 180 mm with columns of 55 mm
    // gives 185 / 60, so 3.
    return std::clamp(int((m_sheet.area().width() + gap) / (columnWidth() + gap)), 1,
                      MaxColumns);
}

double BreakpointTablePainter::columnWidth() const
{
    return m_numberWidth + 3 * m_cellWidth;
}

void BreakpointTablePainter::paintColumn(int first, int count, double left)
{
    const double top = m_sheet.y();
    paintCells(left, top, SetupReport::breakpointHeadings(), m_bold);
    for (int i = 0; i < count; ++i) {
        const SetupReport::Breakpoint &b = m_report.breakpoints().at(first + i);
        const QString mark = b.flagged ? QStringLiteral("*") : QString();
        paintCells(left, top + (i + 1) * m_row,
                   {mark + QString::number(b.number), b.raw, b.corrected, b.deviation}, m_font);
    }
}

// Right-aligned, so that the decimal points stand under each other.
void BreakpointTablePainter::paintCells(double left, double y, const QStringList &texts,
                                        const QFont &font)
{
    const double number = m_numberWidth;
    const double cell = m_cellWidth;
    m_sheet.text(QRectF(left, y, number, m_row), texts.at(0), font, Qt::AlignRight);
    for (int i = 1; i < texts.size(); ++i)
        m_sheet.text(QRectF(left + number + (i - 1) * cell, y, cell, m_row), texts.at(i), font,
                     Qt::AlignRight);
}

double BreakpointTablePainter::numberWidth() const
{
    return std::max(m_sheet.width(m_font, QStringLiteral("*000")),
                    m_sheet.width(m_bold, SetupReport::breakpointHeadings().at(0)));
}

// Room for the widest text of any cell, and a gap before it.
double BreakpointTablePainter::cellWidth() const
{
    double widest = m_sheet.width(m_font, QStringLiteral("-000.00000"));
    for (const QString &heading : SetupReport::breakpointHeadings())
        widest = std::max(widest, m_sheet.width(m_bold, heading));
    for (const SetupReport::Breakpoint &b : m_report.breakpoints())
        for (const QString &cell : {b.raw, b.corrected, b.deviation})
            widest = std::max(widest, m_sheet.width(m_font, cell));
    // The texts are right-aligned, so this extra width shows as a gap on the left.
    return widest + 2.5 * m_sheet.mm();
}

