#include "gui/report/setupreportpainter.h"

#include "gui/report/correctionplotpainter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QColor Ink(Qt::black);
constexpr double ColumnGap = 8;  // mm between columns
constexpr double TableGap = 5;   // mm between the breakpoint table's columns
constexpr double PlotHeight = 54; // mm, titles and scale included
constexpr double SignatureStep = 7.5; // mm between the lines to sign
constexpr int NoteLines = 2;     // ruled lines for notes

QFont paperFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    // Any letter spacing turns ligatures off: "ff" stays two letters for
    // whoever searches or copies the text of the PDF.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.1);
    return font;
}

} // namespace

SetupReportPainter::SetupReportPainter(const SetupReport &report)
    : m_report(report), m_title(paperFont(16, true)), m_heading(paperFont(10, true)),
      m_body(paperFont(9)), m_bold(paperFont(9, true)), m_small(paperFont(7.5))
{
}

// Two passes: the first only counts the pages, so that every footer can
// say "page n of m".
bool SetupReportPainter::paint(QPagedPaintDevice *device)
{
    m_device = device;
    m_mm = device->logicalDpiY() / 25.4;
    m_area = QRectF(0, 0, device->width(), device->height());
    m_painter = nullptr;
    layOut();
    m_pages = m_page + 1;
    QPainter painter;
    if (!painter.begin(device))
        return false;
    m_painter = &painter;
    painter.setRenderHint(QPainter::Antialiasing);
    layOut();
    m_painter = nullptr;
    return painter.end();
}

void SetupReportPainter::layOut()
{
    m_page = 0;
    m_y = m_area.top();
    paintHeader();
    paintFields();
    if (m_report.hasLinearization())
        paintLinearization();
    paintSignatures();
    paintFooter();
}

void SetupReportPainter::paintHeader()
{
    text(QRectF(m_area.left(), m_y, m_area.width(), height(m_title)), SetupReport::title(),
         m_title);
    m_y += height(m_title) * 1.3;
    const double captionWidth = 30 * m_mm;
    for (const SetupReport::Line &line : m_report.unitLines()) {
        text(QRectF(m_area.left(), m_y, captionWidth, height(m_body)), line.caption, m_bold);
        m_y += wrapped(QRectF(m_area.left() + captionWidth, m_y, m_area.width() - captionWidth,
                              height(m_body)),
                       line.value, m_body);
    }
    m_y += 2 * m_mm;
    text(QRectF(m_area.left(), m_y, m_area.width(), height(m_heading)), m_report.stateLine(),
         m_heading);
    m_y += height(m_heading) * 1.2;
    for (const QString &warning : m_report.warnings()) {
        text(QRectF(m_area.left(), m_y, m_area.width(), height(m_bold)), warning, m_bold);
        m_y += height(m_bold) * 1.15;
    }
    m_y += 1.5 * m_mm;
    rule(m_y, 0.4);
    m_y += 3 * m_mm;
}

// The fields keep the editor's order, down the left column and then the
// right, split where the two columns come out most even; a section split
// there names itself again at the top of the right column.
void SetupReportPainter::paintFields()
{
    const QList<FieldLine> all = fieldLines();
    QList<double> heights;
    double total = 0;
    for (const FieldLine &line : all) {
        heights << lineHeight(line);
        total += heights.last();
    }
    qsizetype split = all.size();
    double best = total;
    double left = 0;
    for (qsizetype k = 1; k < all.size(); ++k) {
        left += heights.at(k - 1);
        if (all.at(k - 1).row < 0)
            continue; // a heading stays with its first row
        const double right =
            total - left + (all.at(k).row >= 0 ? lineHeight({all.at(k).section, -1}) : 0);
        if (std::max(left, right) < best) {
            best = std::max(left, right);
            split = k;
        }
    }
    const double columnWidth = (m_area.width() - ColumnGap * m_mm) / 2;
    const double top = m_y;
    double y = top;
    double x = m_area.left();
    for (qsizetype k = 0; k < all.size(); ++k) {
        if (k == split) {
            x += columnWidth + ColumnGap * m_mm;
            y = top;
            if (all.at(k).row >= 0)
                y += paintFieldLine({all.at(k).section, -1}, x, y, columnWidth);
        }
        y += paintFieldLine(all.at(k), x, y, columnWidth);
        m_y = std::max(m_y, y);
    }
    m_y += 1 * m_mm;
}

QList<SetupReportPainter::FieldLine> SetupReportPainter::fieldLines() const
{
    QList<FieldLine> lines;
    const QList<SetupReport::Section> &sections = m_report.sections();
    for (int s = 0; s < sections.size(); ++s) {
        lines.append({s, -1});
        for (int r = 0; r < sections.at(s).rows.size(); ++r)
            lines.append({s, r});
    }
    return lines;
}

// A section's last row leaves a gap before the next heading.
double SetupReportPainter::lineHeight(const FieldLine &line) const
{
    if (line.row < 0)
        return height(m_heading) * 1.1 + 0.8 * m_mm;
    const bool last = line.row == m_report.sections().at(line.section).rows.size() - 1;
    return height(m_body) * 1.12 + (last ? 2.5 * m_mm : 0);
}

double SetupReportPainter::paintFieldLine(const FieldLine &line, double left, double top,
                                          double width)
{
    const SetupReport::Section &section = m_report.sections().at(line.section);
    if (line.row < 0) {
        text(QRectF(left, top, width, height(m_heading)), section.title, m_heading);
        if (m_painter) {
            const double y = top + height(m_heading) * 1.1;
            m_painter->setPen(QPen(Ink, 0.15 * m_mm));
            m_painter->drawLine(QPointF(left, y), QPointF(left + width, y));
        }
        return lineHeight(line);
    }
    const SetupReport::Row &field = section.rows.at(line.row);
    const double row = height(m_body) * 1.12;
    const double valueLeft = left + width * 0.5;
    const double unitLeft = left + width * 0.84;
    text(QRectF(left, top, valueLeft - left, row), field.caption, m_body);
    text(QRectF(valueLeft, top, unitLeft - valueLeft - m_mm, row), field.value,
         field.known ? m_body : m_bold);
    text(QRectF(unitLeft, top, left + width - unitLeft, row), field.unit, m_body);
    return lineHeight(line);
}

// The table first, from where the fields end, then its plots: a long table
// fills the first page's rest and the plots and the lines to sign still
// fit the second.
void SetupReportPainter::paintLinearization()
{
    const double row = tableRow();
    if (m_y + height(m_heading) * 1.3 + 4 * row > bottom())
        newPage();
    text(QRectF(m_area.left(), m_y, m_area.width(), height(m_heading)), tr("Breakpoint Table"),
         m_heading);
    m_y += height(m_heading) * 1.3;
    if (m_report.curve().isEmpty()) {
        text(QRectF(m_area.left(), m_y, m_area.width(), height(m_body)),
             SetupReport::noBreakpoints(), m_body);
        m_y += height(m_body) * 2;
        return;
    }
    paintBreakpoints();
    paintPlots();
}

void SetupReportPainter::paintPlots()
{
    if (m_y + PlotHeight * m_mm > bottom())
        newPage();
    if (m_painter) {
        const CorrectionCurve &curve = m_report.curve();
        CorrectionPlotPainter plot(*m_painter, m_small, m_mm);
        const double width = (m_area.width() - ColumnGap * m_mm) / 2;
        const QRectF box(m_area.left(), m_y, width, PlotHeight * m_mm);
        plot.paint(box, SetupReport::plotTitleCorrected(), tr("Corrected"),
                   curve.correctedSeries(), CorrectionPlotPainter::Reference::Diagonal);
        plot.paint(box.translated(width + ColumnGap * m_mm, 0), SetupReport::plotTitleDeviation(),
                   tr("Deviation"), curve.deviationSeries(), CorrectionPlotPainter::Reference::Zero);
    }
    m_y += PlotHeight * m_mm;
}

// The rows run down side-by-side columns. When the rest of them, the plots
// and the lines to sign fit on this page the columns share the rows evenly;
// otherwise they fill the page and the table goes on on the next.
void SetupReportPainter::paintBreakpoints()
{
    const double columnWidth = numberWidth() + 3 * cellWidth();
    const double gap = TableGap * m_mm;
    const int columns = std::clamp(int((m_area.width() + gap) / (columnWidth + gap)), 1, 3);
    const double row = tableRow();
    const double after = PlotHeight * m_mm + signatureHeight() + row;
    const int count = int(m_report.breakpoints().size());
    int first = 0;
    while (first < count) {
        const int remaining = count - first;
        const int lastPageRows = int((m_area.bottom() - after - m_y) / row) - 1; // headings
        const bool last = lastPageRows > 0 && remaining <= lastPageRows * columns;
        const int even = (remaining + columns - 1) / columns;
        const int perColumn = last ? even
                                   : std::clamp(int((bottom() - m_y) / row) - 1, 1, even);
        int rows = 0;
        for (int c = 0; c < columns && first < count; ++c) {
            const int n = std::min(perColumn, count - first);
            paintBreakpointColumn(first, n, m_area.left() + c * (columnWidth + gap));
            first += n;
            rows = std::max(rows, n);
        }
        m_y += (rows + 1) * row;
        if (!last && first < count)
            newPage();
    }
    if (!m_report.breakpointNote().isEmpty())
        text(QRectF(m_area.left(), m_y, m_area.width(), row), m_report.breakpointNote(), m_small);
    m_y += row;
}

void SetupReportPainter::paintBreakpointColumn(int first, int count, double left)
{
    if (count <= 0)
        return;
    const double row = tableRow();
    const double number = numberWidth();
    const double cell = cellWidth();
    QFont bold = m_small;
    bold.setBold(true);
    auto cells = [&](double y, const QStringList &texts, const QFont &font) {
        text(QRectF(left, y, number, row), texts.at(0), font, Qt::AlignRight);
        for (int i = 1; i < 4; ++i)
            text(QRectF(left + number + (i - 1) * cell, y, cell, row), texts.at(i), font,
                 Qt::AlignRight);
    };
    cells(m_y, SetupReport::breakpointHeadings(), bold);
    for (int i = 0; i < count; ++i) {
        const SetupReport::Breakpoint &b = m_report.breakpoints().at(first + i);
        const QString mark = b.flagged ? QStringLiteral("*") : QString();
        cells(m_y + (i + 1) * row,
              {mark + QString::number(b.number), b.raw, b.corrected, b.deviation}, m_small);
    }
}

double SetupReportPainter::numberWidth() const
{
    QFont bold = m_small;
    bold.setBold(true);
    return std::max(width(m_small, QStringLiteral("*000")),
                    width(bold, SetupReport::breakpointHeadings().at(0)));
}

// Room for the widest text of any cell, and a gap before it.
double SetupReportPainter::cellWidth() const
{
    QFont bold = m_small;
    bold.setBold(true);
    double widest = width(m_small, QStringLiteral("-000.00000"));
    for (const QString &heading : SetupReport::breakpointHeadings())
        widest = std::max(widest, width(bold, heading));
    for (const SetupReport::Breakpoint &b : m_report.breakpoints())
        for (const QString &cell : {b.raw, b.corrected, b.deviation})
            widest = std::max(widest, width(m_small, cell));
    return widest + 2.5 * m_mm;
}

// At the foot of the last page: machine and date side by side, the
// signature, and ruled lines for notes.
void SetupReportPainter::paintSignatures()
{
    if (m_y + signatureHeight() > m_area.bottom())
        newPage();
    m_y = std::max(m_y, m_area.bottom() - signatureHeight());
    const QStringList captions = SetupReport::signatureLines(); // machine, signature, date, notes
    const double step = SignatureStep * m_mm;
    const double split = m_area.left() + m_area.width() * 0.62;
    m_y += step;
    signatureLine(captions.at(0), m_area.left(), split - 6 * m_mm);
    signatureLine(captions.at(2), split, m_area.right());
    m_y += step;
    signatureLine(captions.at(1), m_area.left(), m_area.right());
    m_y += step;
    signatureLine(captions.at(3), m_area.left(), m_area.right());
    for (int extra = 1; extra < NoteLines; ++extra) {
        m_y += step;
        signatureLine(QString(), m_area.left(), m_area.right());
    }
}

// A caption and a ruled line after it up to `right`, on the line at m_y.
void SetupReportPainter::signatureLine(const QString &caption, double left, double right)
{
    const double captionWidth = caption.isEmpty() ? 0 : width(m_bold, caption) + 2 * m_mm;
    text(QRectF(left, m_y - height(m_body) - 0.5 * m_mm, captionWidth, height(m_body)), caption,
         m_bold);
    if (m_painter) {
        m_painter->setPen(QPen(Ink, 0.2 * m_mm));
        m_painter->drawLine(QPointF(left + captionWidth, m_y), QPointF(right, m_y));
    }
}

double SetupReportPainter::signatureHeight() const
{
    return (2 + NoteLines) * SignatureStep * m_mm + 2 * m_mm + height(m_small) * 1.5;
}

void SetupReportPainter::paintFooter()
{
    const double y = m_area.bottom() - height(m_small);
    text(QRectF(m_area.left(), y, m_area.width(), height(m_small)), SetupReport::title(),
         m_small);
    text(QRectF(m_area.left(), y, m_area.width(), height(m_small)),
         tr("Page %1 of %2").arg(m_page + 1).arg(m_pages), m_small, Qt::AlignRight);
}

void SetupReportPainter::newPage()
{
    paintFooter();
    if (m_painter)
        m_device->newPage();
    ++m_page;
    m_y = m_area.top();
}

void SetupReportPainter::text(const QRectF &box, const QString &line, const QFont &font,
                              Qt::Alignment alignment)
{
    if (!m_painter || line.isEmpty())
        return;
    m_painter->setFont(font);
    m_painter->setPen(Ink);
    const QFontMetricsF metrics(font, m_device);
    const QString shown = metrics.elidedText(line, Qt::ElideRight, box.width());
    m_painter->drawText(box, alignment | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// A text that may take more than one line (a long list of options); returns
// the height it took.
double SetupReportPainter::wrapped(const QRectF &box, const QString &line, const QFont &font)
{
    const QFontMetricsF metrics(font, m_device);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const QRectF needed = metrics.boundingRect(QRectF(box.topLeft(), QSizeF(box.width(), 1e6)),
                                               flags, line);
    const double taken = std::max(box.height(), needed.height());
    if (m_painter) {
        m_painter->setFont(font);
        m_painter->setPen(Ink);
        m_painter->drawText(QRectF(box.topLeft(), QSizeF(box.width(), taken)), flags, line);
    }
    return taken + (box.height() * 0.15);
}

void SetupReportPainter::rule(double y, double weight)
{
    if (m_painter) {
        m_painter->setPen(QPen(Ink, weight * m_mm));
        m_painter->drawLine(QPointF(m_area.left(), y), QPointF(m_area.right(), y));
    }
}

double SetupReportPainter::tableRow() const
{
    return height(m_small) * 1.1;
}

// Above the footer.
double SetupReportPainter::bottom() const
{
    return m_area.bottom() - height(m_small) * 1.5;
}

double SetupReportPainter::height(const QFont &font) const
{
    return QFontMetricsF(font, m_device).height();
}

double SetupReportPainter::width(const QFont &font, const QString &line) const
{
    return QFontMetricsF(font, m_device).horizontalAdvance(line);
}
