/*
 * Draws a breakpoint table's correction as a chart, fed by two inputs: the curve and the live raw
 * position. A new curve is stored first, then split into series, then the axes are fitted from the
 * stored copy. A position refits the raw axis only when it falls outside it. The mark takes its
 * ends from the deviation axis, so that axis has to be scaled before the mark is drawn. Colours
 * and sizes are worked out again whenever the palette or font changes.
 */
#include "gui/linearity/correctionplot.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGraphicsLayout>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QStringList>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Share of the data's extent left free on either side, so that no marker
// sits on the plot's edge.
constexpr double Padding = 0.03;
// About this many steps between the marks of an axis.
constexpr double Steps = 6;

// Range and tick distance of one axis; both ends are whole multiples of the step. The defaults
// double as the answer for input that is not a number.
struct Scale
{
    double lo = 0;
    double hi = 1;
    double step = 0.2;
};

// The largest magnitude an axis shows: the padded span stays finite.
constexpr double Largest = 1e300;

// lo..hi, padded, widened to whole steps of 1, 2 or 5 times a power of ten;
// a single value gets a span of its own. Positions read as the largest
// double (and deviations between such) are kept to what an axis can show.
Scale scaleFor(double lo, double hi)
{
    // std::clamp lets NaN through, and the arithmetic below would carry it into the axis range.
    if (std::isnan(lo) || std::isnan(hi))
        return {};
    // Comes before the width test: two equal infinities subtract to NaN, which is not <= 0 and
    // would miss the widening.
    lo = std::clamp(lo, -Largest, Largest);
    hi = std::clamp(hi, -Largest, Largest);
    // A span of zero would reach log10(0). Here 50 becomes 45..55, and 0 becomes -1..1 through the
    // minimum half-width of 1.
    if (hi - lo <= 0) {
        const double half = std::max(std::abs(lo) * 0.1, 1.0);
        lo -= half;
        hi += half;
    }
    const double pad = (hi - lo) * Padding;
    lo -= pad;
    hi += pad;
    // For 0..10 the padding gives -0.3..10.3, a sixth of which is about 1.77. The power is 1, the
    // first factor to reach that is 2, and the result is -2..12 in steps of 2.
    const double wanted = (hi - lo) / Steps;
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    // Stays at ten times the power when even factor 5 is too small: 0..40 wants about 7.07, so the
    // step is 10.
    double step = power * 10;
    for (double factor : { 1.0, 2.0, 5.0 }) {
        if (power * factor >= wanted) {
            step = power * factor;
            break;
        }
    }
    return { std::floor(lo / step) * step, std::ceil(hi / step) * step, step };
}

// Marks at whole steps counted from 0, so that 0 is written as 0.
void applyScale(QValueAxis *axis, const Scale &scale)
{
    axis->setRange(scale.lo, scale.hi);
    axis->setTickInterval(scale.step);
}

QString rowList(const QList<int> &rows)
{
    QStringList numbers;
    for (int row : rows)
        numbers << QString::number(row + 1);
    return numbers.join(QStringLiteral(", "));
}

QPen cosmeticPen(const QColor &colour, qreal width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, width, style);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

// m_chart is declared ahead of the series and axes, so it exists when they take it as parent; the
// chart itself passes to the view's ownership. applyPalette() uses both the view and the label and
// therefore runs after they are made.
CorrectionPlot::CorrectionPlot(QWidget *parent)
    : QWidget(parent)
    , m_chart(new QChart)
    , m_line(new QLineSeries(m_chart))
    , m_points(new QScatterSeries(m_chart))
    , m_faults(new QScatterSeries(m_chart))
    , m_mark(new QLineSeries(m_chart))
    , m_rawAxis(new QValueAxis(m_chart))
    , m_deviationAxis(new QValueAxis(m_chart))
    , m_faultLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("correctionPlot"));
    buildChart();
    m_view = new QChartView(m_chart, this);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_faultLabel->setObjectName(QStringLiteral("faultLabel"));
    m_faultLabel->setWordWrap(true);
    m_faultLabel->setTextFormat(Qt::PlainText);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_faultLabel);
    applyPalette();
    fitAxes();
}

void CorrectionPlot::buildChart()
{
    m_chart->legend()->hide();
    m_chart->setBackgroundRoundness(0);
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_line->setName(tr("Correction"));
    m_points->setName(tr("Breakpoints"));
    m_faults->setName(tr("Rows out of order or repeated"));
    m_faults->setMarkerShape(QScatterSeries::MarkerShapeRotatedRectangle);
    m_mark->setName(tr("Current position"));
    m_mark->setVisible(false);
    m_rawAxis->setTitleText(tr("Raw position"));
    m_deviationAxis->setTitleText(tr("Deviation (corrected - raw)"));
    for (QValueAxis *axis : { m_rawAxis, m_deviationAxis }) {
        axis->setLabelFormat(QStringLiteral("%g"));
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
    }
    m_chart->addAxis(m_rawAxis, Qt::AlignBottom);
    m_chart->addAxis(m_deviationAxis, Qt::AlignLeft);
    // The mark under the points, the faults on top of everything.
    const QList<QXYSeries *> layers { m_mark, m_line, m_points, m_faults };
    // A series can be attached only to axes of the chart it belongs to, so the axes are added
    // above and addSeries() precedes attachAxis(). The list's order is the drawing order.
    for (QXYSeries *series : layers) {
        m_chart->addSeries(series);
        series->attachAxis(m_rawAxis);
        series->attachAxis(m_deviationAxis);
    }
}

void CorrectionPlot::setCurve(const CorrectionCurve &curve)
{
    m_curve = curve;
    // A row may be in both lists; only membership counts, so each point still lands in exactly one
    // of the two marker series.
    const QList<int> faulty = curve.outOfOrderRows() + curve.duplicateRows();
    QList<QPointF> clean;
    QList<QPointF> faults;
    for (const CorrectionCurve::Point &point : curve.points())
        (faulty.contains(point.row) ? faults : clean).append(QPointF(point.raw, point.deviation()));
    m_line->replace(curve.deviationSeries());
    m_points->replace(clean);
    m_faults->replace(faults);
    const QString text = faultText(curve);
    m_faultLabel->setText(text);
    m_faultLabel->setVisible(!text.isEmpty());
    fitAxes();
}

// A row that is both out of order and repeated is named in both lines. Singular and plural are
// separate strings, so each can be translated as a whole sentence.
QString CorrectionPlot::faultText(const CorrectionCurve &curve)
{
    QStringList lines;
    const QList<int> outOfOrder = curve.outOfOrderRows();
    if (outOfOrder.size() == 1)
        lines << tr("Row %1 is out of order").arg(rowList(outOfOrder));
    else if (outOfOrder.size() > 1)
        lines << tr("Rows %1 are out of order").arg(rowList(outOfOrder));
    const QList<int> repeated = curve.duplicateRows();
    if (repeated.size() == 1)
        lines << tr("Row %1 repeats a raw position").arg(rowList(repeated));
    else if (repeated.size() > 1)
        lines << tr("Rows %1 repeat a raw position").arg(rowList(repeated));
    return lines.join(QLatin1Char('\n'));
}

void CorrectionPlot::showPosition(double raw)
{
    if (m_position == raw && m_mark->isVisible())
        return;
    m_position = raw;
    // Inside the present range the axis stays still. A table over 0..10 has the axis at -2..12: 11
    // moves only the mark, 15 refits the axis to -5..20.
    if (raw < m_rawAxis->min() || raw > m_rawAxis->max())
        fitRawAxis();
    drawMark();
    m_mark->setVisible(true);
}

// Leaves the raw axis alone: a range widened for the mark stays until the next curve or the next
// position outside it.
void CorrectionPlot::hidePosition()
{
    if (!m_position)
        return;
    m_position.reset();
    m_mark->setVisible(false);
    m_mark->clear();
}

void CorrectionPlot::fitAxes()
{
    // With no deviation at all the second axis runs -1.5..1.5 in steps of 0.5. The mark is redrawn
    // last because it spans the new deviation range.
    fitRawAxis();
    // The deviation axis always shows 0: no correction.
    applyScale(m_deviationAxis, scaleFor(std::min(m_curve.minDeviation(), 0.0),
                                         std::max(m_curve.maxDeviation(), 0.0)));
    drawMark();
}

// The table's raw positions and the mark, with room on either side.
void CorrectionPlot::fitRawAxis()
{
    // For an empty table a known position stands in for both ends: 50 alone gives an axis of
    // 44..56. With rows present it can only stretch their range.
    double lo = m_curve.isEmpty() && m_position ? *m_position : m_curve.minRaw();
    double hi = m_curve.isEmpty() && m_position ? *m_position : m_curve.maxRaw();
    if (m_position) {
        lo = std::min(lo, *m_position);
        hi = std::max(hi, *m_position);
    }
    applyScale(m_rawAxis, scaleFor(lo, hi));
}

// From the bottom to the top of the deviation axis at the position.
void CorrectionPlot::drawMark()
{
    if (!m_position)
        return;
    m_mark->replace({ QPointF(*m_position, m_deviationAxis->min()),
                      QPointF(*m_position, m_deviationAxis->max()) });
}

QColor CorrectionPlot::faultColor() const
{
    return palette().color(QPalette::Base).lightness() < 128 ? QColor(255, 150, 50)
                                                             : QColor(200, 70, 0);
}

void CorrectionPlot::changeEvent(QEvent *event)
{
    // m_view is null until the constructor has made it, and applyPalette() dereferences it. Font
    // changes count too, since margins, line widths and marker sizes derive from the font height.
    if (m_view && (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange))
        applyPalette();
    QWidget::changeEvent(event);
}

void CorrectionPlot::applyPalette()
{
    const QPalette colours = palette();
    const int margin = fontMetrics().height() / 3;
    m_chart->setMargins(QMargins(margin, margin, margin, margin));
    m_faultLabel->setContentsMargins(margin, margin / 2, margin, 0);
    m_view->setBackgroundBrush(colours.base());
    m_chart->setBackgroundBrush(colours.base());
    m_chart->setBackgroundPen(Qt::NoPen);
    applyAxisColours();
    applySeriesColours();
    // Changes the label's palette, not the plot's own, so this does not lead back into
    // changeEvent().
    QPalette labelColours = m_faultLabel->palette();
    labelColours.setColor(QPalette::WindowText, faultColor());
    m_faultLabel->setPalette(labelColours);
}

void CorrectionPlot::applyAxisColours()
{
    // On a white base with black text each channel of the grid colour becomes 1 + (0 - 1) / 5 =
    // 0.8, a light grey.
    const QColor text = palette().color(QPalette::Text);
    const QColor base = palette().color(QPalette::Base);
    // The grid a fifth of the way from the background to the text.
    const QColor grid = QColor::fromRgbF(base.redF() + (text.redF() - base.redF()) / 5,
                                         base.greenF() + (text.greenF() - base.greenF()) / 5,
                                         base.blueF() + (text.blueF() - base.blueF()) / 5);
    for (QValueAxis *axis : { m_rawAxis, m_deviationAxis }) {
        axis->setLabelsBrush(text);
        axis->setLabelsFont(font());
        axis->setTitleBrush(text);
        axis->setTitleFont(font());
        axis->setLinePen(cosmeticPen(text, 1));
        axis->setGridLinePen(cosmeticPen(grid, 1));
    }
}

// Lines and markers grow with the font, so that they keep their weight at
// a higher resolution.
void CorrectionPlot::applySeriesColours()
{
    const QColor text = palette().color(QPalette::Text);
    const QColor highlight = palette().color(QPalette::Highlight);
    // Font height 16 gives lines of 1 and markers of 8, or 12 for faulty rows; height 32 gives 2,
    // 16 and 24. The minimum of 1 keeps a small font from rounding the width to 0.
    const qreal line = std::max(1, qRound(fontMetrics().height() / 16.0));
    const qreal marker = fontMetrics().height() * 0.5;
    m_line->setPen(cosmeticPen(highlight, line));
    m_points->setColor(highlight);
    m_points->setBorderColor(highlight);
    m_points->setMarkerSize(marker);
    m_faults->setColor(faultColor());
    m_faults->setBorderColor(text);
    m_faults->setMarkerSize(marker * 1.5);
    m_mark->setPen(cosmeticPen(text, line, Qt::DashLine));
}
