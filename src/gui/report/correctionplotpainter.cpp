/*
 * Draws a framed plot of points into a given box. paint() writes the titles, finds the extent of
 * the points and has niceRange() widen it to round limits; then come the scale, the reference line
 * and the points, each over the one before. All three turn values into device positions through
 * place() with the same two ranges. The font, pen and brush set on the caller's painter are not
 * put back.
 */
#include "gui/report/correctionplotpainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

const QColor Ink(Qt::black);
const QColor Grid(170, 170, 170);

} // namespace

CorrectionPlotPainter::CorrectionPlotPainter(QPainter &painter, const QFont &font,
                                             double millimetre)
    : m_painter(painter), m_font(font), m_mm(millimetre)
{
}

void CorrectionPlotPainter::paint(const QRectF &box, const QString &title, const QString &yTitle,
                                  const QList<QPointF> &points, Reference reference)
{
    const QFontMetricsF metrics(m_font, m_painter.device());
    const double line = metrics.height();
    m_painter.setFont(m_font);
    m_painter.setPen(Ink);
    m_painter.drawText(QRectF(box.left(), box.top(), box.width(), line), Qt::AlignLeft, title);
    // Room for the tick labels on the left and below, the titles above.
    const double left = metrics.horizontalAdvance(QStringLiteral("-00000.0")) + m_mm;
    // The titles take 2.8 lines above the frame, and tick labels and caption 2.2 below, 5 in all.
    // The caption starts 1.2 lines under the frame and so ends at the box's bottom.
    const QRectF plot(box.left() + left, box.top() + 2.8 * line, box.width() - left - m_mm,
                      box.height() - 5 * line);
    m_painter.drawText(QRectF(box.left(), box.top() + 1.2 * line, box.width(), line),
                       Qt::AlignLeft, yTitle);
    m_painter.drawText(QRectF(plot.left(), plot.bottom() + 1.2 * line, plot.width(), line),
                       Qt::AlignHCenter, tr("Raw"));
    // The first point sets all four limits, as starting from 0 would pull zero into the range.
    // Without points they stay 0, which niceRange() turns into -1 to 1.
    double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF &p = points.at(i);
        xLow = i ? std::min(xLow, p.x()) : p.x();
        xHigh = i ? std::max(xHigh, p.x()) : p.x();
        yLow = i ? std::min(yLow, p.y()) : p.y();
        yHigh = i ? std::max(yHigh, p.y()) : p.y();
    }
    const Range x = niceRange(xLow, xHigh);
    // Brings the line y = 0 into view: deviations from 0.2 to 0.5 get a scale that starts at 0.
    const Range y = niceRange(std::min(yLow, reference == Reference::Zero ? 0.0 : yLow),
                              std::max(yHigh, reference == Reference::Zero ? 0.0 : yHigh));
    paintScale(plot, x, y);
    paintReference(plot, x, y, reference);
    paintPoints(plot, x, y, points);
}

// Ends on whole steps of 1, 2 or 5 times a power of ten, about five of them.
CorrectionPlotPainter::Range CorrectionPlotPainter::niceRange(double low, double high)
{
    // Equal limits would lead to a step of 0 and a division by zero in place(). A flat 50 becomes
    // 45 to 55.
    if (!(high > low)) {
        const double pad = std::max(std::abs(low) * 0.1, 1.0);
        low -= pad;
        high += pad;
    }
    const double rough = (high - low) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    // For 3 to 97, rough is 18.8 and power 10: a step of 10 is too small, 20 will do, and the ends
    // become 0 and 100. The factor 10 serves when rough is above 5 times the power.
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= rough)
            break;
    }
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

void CorrectionPlotPainter::paintScale(const QRectF &plot, const Range &x, const Range &y)
{
    const QFontMetricsF metrics(m_font, m_painter.device());
    const double line = metrics.height();
    QPen grid(Grid, 0.15 * m_mm);
    // Half a step of slack, as the summed steps may end slightly above x.high and the last line
    // would be lost.
    for (double v = x.low; v <= x.high + x.step / 2; v += x.step) {
        const double px = place(plot, x, y, {v, y.low}).x();
        m_painter.setPen(grid);
        m_painter.drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));
        m_painter.setPen(Ink);
        m_painter.drawText(QRectF(px - 10 * m_mm, plot.bottom() + 0.5 * m_mm, 20 * m_mm, line),
                           Qt::AlignHCenter | Qt::AlignTop, tick(v, x.step));
    }
    for (double v = y.low; v <= y.high + y.step / 2; v += y.step) {
        const double py = place(plot, x, y, {x.low, v}).y();
        m_painter.setPen(grid);
        m_painter.drawLine(QPointF(plot.left(), py), QPointF(plot.right(), py));
        m_painter.setPen(Ink);
        m_painter.drawText(QRectF(plot.left() - 21.5 * m_mm, py - line / 2, 20 * m_mm, line),
                           Qt::AlignRight | Qt::AlignVCenter, tick(v, y.step));
    }
    m_painter.setPen(QPen(Ink, 0.25 * m_mm));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(plot);
}

void CorrectionPlotPainter::paintReference(const QRectF &plot, const Range &x, const Range &y,
                                           Reference reference)
{
    QPen dashed(Ink, 0.2 * m_mm, Qt::DashLine);
    m_painter.setPen(dashed);
    // The diagonal spans the x range and may leave the y range, so it is clipped to the frame.
    // restore() lifts the clip before the points are drawn.
    m_painter.save();
    m_painter.setClipRect(plot);
    if (reference == Reference::Zero) {
        m_painter.drawLine(place(plot, x, y, {x.low, 0}), place(plot, x, y, {x.high, 0}));
    } else {
        m_painter.drawLine(place(plot, x, y, {x.low, x.low}), place(plot, x, y, {x.high, x.high}));
    }
    m_painter.restore();
}

void CorrectionPlotPainter::paintPoints(const QRectF &plot, const Range &x, const Range &y,
                                        const QList<QPointF> &points)
{
    QPainterPath path;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF p = place(plot, x, y, points.at(i));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    m_painter.setPen(QPen(Ink, 0.35 * m_mm));
    // With a brush the path would be filled as an area; only the dots are to be solid.
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(path);
    m_painter.setBrush(Ink);
    const double r = 0.6 * m_mm;
    for (const QPointF &point : points)
        m_painter.drawEllipse(place(plot, x, y, point), r, r);
    m_painter.setBrush(Qt::NoBrush);
}

QPointF CorrectionPlotPainter::place(const QRectF &plot, const Range &x, const Range &y,
                                     const QPointF &p)
{
    // Device y grows downwards: 25 on a scale from 0 to 100 lies a quarter of the height above the
    // bottom. high must be above low, which niceRange() sees to.
    return {plot.left() + (p.x() - x.low) / (x.high - x.low) * plot.width(),
            plot.bottom() - (p.y() - y.low) / (y.high - y.low) * plot.height()};
}

// As many decimals as the step needs; never "-0".
QString CorrectionPlotPainter::tick(double value, double step)
{
    // A step of 0.05 gives 1.3, so 2 decimals; 20 gives -1.3, held at 0. The 1e-9 keeps a rounding
    // error from adding a decimal.
    const int decimals = std::clamp(int(std::ceil(-std::log10(step) - 1e-9)), 0, 9);
    // Summed steps can miss zero by a tiny amount, which could print with a minus sign.
    if (std::abs(value) < step / 1e6)
        value = 0;
    return QString::number(value, 'f', decimals);
}
