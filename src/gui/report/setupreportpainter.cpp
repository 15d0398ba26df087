#include "gui/report/setupreportpainter.h"

#include "gui/report/breakpointtablepainter.h"
#include "gui/report/correctionplotpainter.h"
#include "gui/report/reportsheet.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace {

constexpr double ColumnGap = 8;       // mm between the two columns
constexpr double PlotHeight = 54;     // mm, titles and scale included
constexpr double SignatureStep = 7.5; // mm between the lines to sign
constexpr int NoteLines = 2;          // ruled lines for notes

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
    ReportSheet counting(device, nullptr, 0, SetupReport::title(), m_small);
    layOut(counting);
    m_pages = counting.page() + 1;
    QPainter painter;
    if (!painter.begin(device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    ReportSheet sheet(device, &painter, m_pages, SetupReport::title(), m_small);
    layOut(sheet);
    return painter.end();
}

void SetupReportPainter::layOut(ReportSheet &sheet)
{
    m_sheet = &sheet;
    paintHeader();
    paintFields();
    if (m_report.hasLinearization())
        paintLinearization();
    paintSignatures();
    sheet.finish();
    m_sheet = nullptr;
}

void SetupReportPainter::paintHeader()
{
    ReportSheet &s = *m_sheet;
    const QRectF &area = s.area();
    s.text(QRectF(area.left(), s.y(), area.width(), s.height(m_title)), SetupReport::title(),
           m_title);
    s.down(s.height(m_title) * 1.3);
    const double captionWidth = 30 * s.mm();
    for (const SetupReport::Line &line : m_report.unitLines()) {
        s.text(QRectF(area.left(), s.y(), captionWidth, s.height(m_body)), line.caption, m_bold);
        s.down(s.wrapped(QRectF(area.left() + captionWidth, s.y(), area.width() - captionWidth,
                                s.height(m_body)),
                         line.value, m_body));
    }
    s.down(2 * s.mm());
    s.text(QRectF(area.left(), s.y(), area.width(), s.height(m_heading)), m_report.stateLine(),
           m_heading);
    s.down(s.height(m_heading) * 1.2);
    for (const QString &warning : m_report.warnings()) {
        s.text(QRectF(area.left(), s.y(), area.width(), s.height(m_bold)), warning, m_bold);
        s.down(s.height(m_bold) * 1.15);
    }
    s.down(1.5 * s.mm());
    s.line(QPointF(area.left(), s.y()), QPointF(area.right(), s.y()), 0.4);
    s.down(3 * s.mm());
}

// The fields keep the editor's order, down the left column and then the
// right; a section split there names itself again at the top of the right
// column.
void SetupReportPainter::paintFields()
{
    ReportSheet &s = *m_sheet;
    const QList<FieldLine> lines = fieldLines();
    const qsizetype split = columnBreak(lines);
    const double columnWidth = (s.area().width() - ColumnGap * s.mm()) / 2;
    const double top = s.y();
    double y = top;
    double x = s.area().left();
    double end = top;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (k == split) {
            x += columnWidth + ColumnGap * s.mm();
            y = top;
            if (lines.at(k).row >= 0)
                y += paintFieldLine({lines.at(k).section, -1}, x, y, columnWidth);
        }
        y += paintFieldLine(lines.at(k), x, y, columnWidth);
        end = std::max(end, y);
    }
    s.setY(end + s.mm());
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

// Where the two columns come out most even; a heading stays with its first
// row, and a section broken off repeats its heading on the right.
qsizetype SetupReportPainter::columnBreak(const QList<FieldLine> &lines) const
{
    double total = 0;
    for (const FieldLine &line : lines)
        total += lineHeight(line);
    qsizetype split = lines.size();
    double best = total;
    double left = 0;
    for (qsizetype k = 1; k < lines.size(); ++k) {
        left += lineHeight(lines.at(k - 1));
        if (lines.at(k - 1).row < 0)
            continue;
        const double repeated = lines.at(k).row >= 0 ? lineHeight({lines.at(k).section, -1}) : 0;
        const double longer = std::max(left, total - left + repeated);
        if (longer < best) {
            best = longer;
            split = k;
        }
    }
    return split;
}

// A section's last row leaves a gap before the next heading.
double SetupReportPainter::lineHeight(const FieldLine &line) const
{
    if (line.row < 0)
        return m_sheet->height(m_heading) * 1.1 + 0.8 * m_sheet->mm();
    const bool last = line.row == m_report.sections().at(line.section).rows.size() - 1;
    return m_sheet->height(m_body) * 1.12 + (last ? 2.5 * m_sheet->mm() : 0);
}

double SetupReportPainter::paintFieldLine(const FieldLine &line, double left, double top,
                                          double width)
{
    ReportSheet &s = *m_sheet;
    const SetupReport::Section &section = m_report.sections().at(line.section);
    if (line.row < 0) {
        s.text(QRectF(left, top, width, s.height(m_heading)), section.title, m_heading);
        const double y = top + s.height(m_heading) * 1.1;
        s.line(QPointF(left, y), QPointF(left + width, y), 0.15);
        return lineHeight(line);
    }
    const SetupReport::Row &field = section.rows.at(line.row);
    const double row = s.height(m_body) * 1.12;
    const double valueLeft = left + width * 0.5;
    const double unitLeft = left + width * 0.84;
    s.text(QRectF(left, top, valueLeft - left, row), field.caption, m_body);
    s.text(QRectF(valueLeft, top, unitLeft - valueLeft - s.mm(), row), field.value,
           field.known ? m_body : m_bold);
    s.text(QRectF(unitLeft, top, left + width - unitLeft, row), field.unit, m_body);
    return lineHeight(line);
}

// The table first, from where the fields end, then its plots: a long table
// fills the first page's rest, and the plots and the lines to sign still
// fit the second.
void SetupReportPainter::paintLinearization()
{
    ReportSheet &s = *m_sheet;
    const QRectF &area = s.area();
    if (s.y() + s.height(m_heading) * 1.3 + 4 * s.height(m_small) > s.bottom())
        s.newPage();
    s.text(QRectF(area.left(), s.y(), area.width(), s.height(m_heading)), tr("Breakpoint Table"),
           m_heading);
    s.down(s.height(m_heading) * 1.3);
    if (m_report.curve().isEmpty()) {
        s.text(QRectF(area.left(), s.y(), area.width(), s.height(m_body)),
               SetupReport::noBreakpoints(), m_body);
        s.down(s.height(m_body) * 2);
        return;
    }
    BreakpointTablePainter(s, m_report, m_small)
        .paint(plotHeight() + signatureHeight() + s.height(m_small) * 1.1);
    paintPlots();
}

void SetupReportPainter::paintPlots()
{
    ReportSheet &s = *m_sheet;
    if (s.y() + plotHeight() > s.bottom())
        s.newPage();
    if (QPainter *painter = s.painter()) {
        const CorrectionCurve &curve = m_report.curve();
        CorrectionPlotPainter plot(*painter, m_small, s.mm());
        const double width = (s.area().width() - ColumnGap * s.mm()) / 2;
        const QRectF box(s.area().left(), s.y(), width, plotHeight());
        plot.paint(box, SetupReport::plotTitleCorrected(), tr("Corrected"),
                   curve.correctedSeries(), CorrectionPlotPainter::Reference::Diagonal);
        plot.paint(box.translated(width + ColumnGap * s.mm(), 0),
                   SetupReport::plotTitleDeviation(), tr("Deviation"), curve.deviationSeries(),
                   CorrectionPlotPainter::Reference::Zero);
    }
    s.down(plotHeight());
}

double SetupReportPainter::plotHeight() const
{
    return PlotHeight * m_sheet->mm();
}

// At the foot of the last page: machine and date side by side, the
// signature, and ruled lines for notes.
void SetupReportPainter::paintSignatures()
{
    ReportSheet &s = *m_sheet;
    if (s.y() + signatureHeight() > s.area().bottom())
        s.newPage();
    s.setY(std::max(s.y(), s.area().bottom() - signatureHeight()));
    const QStringList captions = SetupReport::signatureLines(); // machine, signature, date, notes
    const double left = s.area().left();
    const double right = s.area().right();
    const double split = left + s.area().width() * 0.62;
    const double step = SignatureStep * s.mm();
    s.down(step);
    signatureLine(captions.at(0), left, split - 6 * s.mm());
    signatureLine(captions.at(2), split, right);
    s.down(step);
    signatureLine(captions.at(1), left, right);
    s.down(step);
    signatureLine(captions.at(3), left, right);
    for (int extra = 1; extra < NoteLines; ++extra) {
        s.down(step);
        signatureLine(QString(), left, right);
    }
}

// A caption and a ruled line after it up to `right`, on the sheet's line.
void SetupReportPainter::signatureLine(const QString &caption, double left, double right)
{
    ReportSheet &s = *m_sheet;
    const double captionWidth = caption.isEmpty() ? 0 : s.width(m_bold, caption) + 2 * s.mm();
    s.text(QRectF(left, s.y() - s.height(m_body) - 0.5 * s.mm(), captionWidth, s.height(m_body)),
           caption, m_bold);
    s.line(QPointF(left + captionWidth, s.y()), QPointF(right, s.y()), 0.2);
}

// Down to the page's end: the lines stand above the footer.
double SetupReportPainter::signatureHeight() const
{
    return (2 + NoteLines) * SignatureStep * m_sheet->mm() + 2 * m_sheet->mm()
        + m_sheet->height(m_small) * 1.5;
}
