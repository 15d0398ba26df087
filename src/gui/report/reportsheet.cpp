/*
 * Keeps the current page and height on a paged device and draws text and lines there in black.
 * Callers give each item its box and move y on themselves; newPage() closes a page with its
 * footer, and finish() does so for the last. Measuring goes through the device's own metrics even
 * without a painter, so a counting pass breaks pages where the drawing pass will.
 */
#include "gui/report/reportsheet.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace {

const QColor Ink(Qt::black);

} // namespace

// Size and resolution are read once, so the device's page layout must be settled before. At 1200
// dpi a millimetre is about 47.2 pixels; the vertical resolution serves both directions.
ReportSheet::ReportSheet(QPagedPaintDevice *device, QPainter *painter, int pages, QString footer,
                         QFont footerFont)
    : m_device(device), m_painter(painter), m_pages(pages), m_footer(std::move(footer)),
      m_footerFont(std::move(footerFont)), m_area(0, 0, device->width(), device->height()),
      m_mm(device->logicalDpiY() / 25.4), m_y(m_area.top())
{
}

double ReportSheet::bottom() const
{
    return m_area.bottom() - height(m_footerFont) * 1.5;
}

void ReportSheet::newPage()
{
    // Belongs to the page being left, so it comes before the count and y change.
    paintFooter();
    if (m_painter)
        m_device->newPage();
    ++m_page;
    m_y = m_area.top();
}

void ReportSheet::finish()
{
    paintFooter();
}

void ReportSheet::paintFooter()
{
    const QRectF box(m_area.left(), m_area.bottom() - height(m_footerFont), m_area.width(),
                     height(m_footerFont));
    text(box, m_footer, m_footerFont);
    // m_page counts from 0, hence the 1 added.
    text(box, tr("Page %1 of %2").arg(m_page + 1).arg(m_pages), m_footerFont, Qt::AlignRight);
}

void ReportSheet::text(const QRectF &box, const QString &line, const QFont &font,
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

double ReportSheet::wrapped(const QRectF &box, const QString &line, const QFont &font)
{
    const QFontMetricsF metrics(font, m_device);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const QRectF needed = metrics.boundingRect(QRectF(box.topLeft(), QSizeF(box.width(), 1e6)),
                                               flags, line);
    // Worked out while counting too, as it moves all that follows. If the box is 100 high and the
    // text needs 300, the result is 315: the extra is a share of the box, not of the text.
    const double taken = std::max(box.height(), needed.height());
    if (m_painter) {
        m_painter->setFont(font);
        m_painter->setPen(Ink);
        m_painter->drawText(QRectF(box.topLeft(), QSizeF(box.width(), taken)), flags, line);
    }
    return taken + box.height() * 0.15;
}

void ReportSheet::line(const QPointF &from, const QPointF &to, double weightMm)
{
    if (!m_painter)
        return;
    m_painter->setPen(QPen(Ink, weightMm * m_mm));
    m_painter->drawLine(from, to);
}

double ReportSheet::height(const QFont &font) const
{
    return QFontMetricsF(font, m_device).height();
}

double ReportSheet::width(const QFont &font, const QString &line) const
{
    return QFontMetricsF(font, m_device).horizontalAdvance(line);
}
