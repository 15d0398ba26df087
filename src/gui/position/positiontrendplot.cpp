#include "gui/position/positiontrendplot.h"

#include "core/position/trendseries.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

// The main window's limit indicator colours.
const QColor OnColor(238, 0, 0);
const QColor OffColor(85, 0, 0);
// Share of a lane's height that its band fills, centred.
constexpr double BandMargin = 0.15;

// Seconds between the marks of the time axis: at most six intervals.
int tickSeconds(int span)
{
    for (int step : {1, 2, 5, 10, 15, 20, 30, 60, 120, 300}) {
        if (span / step <= 6)
            return step;
    }
    return 600;
}

QPen thinPen(const QColor &colour)
{
    QPen pen(colour, 1);
    pen.setCosmetic(true);
    return pen;
}

// Lane of switch index + 1, counted from the bottom: switch 1 on top.
double laneBottom(int index)
{
    return PositionHistory::LimitCount - 1 - index;
}

} // namespace

PositionTrendPlot::PositionTrendPlot(QWidget *parent)
    : QWidget(parent), m_positionChart(new QChart), m_limitChart(new QChart)
{
    buildPositionChart();
    buildLimitChart();
    m_limitView = makeView(m_limitChart);
    m_positionView = makeView(m_positionChart);
    m_positionView->setRenderHint(QPainter::Antialiasing);
    // Each lane as high as a line of text, so that its label fits.
    m_limitView->setFixedHeight(fontMetrics().height() * (PositionHistory::LimitCount + 1));
    m_limitView->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_limitView);
    layout->addWidget(m_positionView, 1);
    connect(m_positionChart, &QChart::plotAreaChanged, this, &PositionTrendPlot::alignLimitChart);
    applyPalette();
    setSpanSeconds(m_spanSeconds);
    setUnitText(QString());
}

QChartView *PositionTrendPlot::makeView(QChart *chart)
{
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    const int margin = fontMetrics().height() / 3;
    chart->setMargins(QMargins(margin, margin, margin, margin));
    auto *view = new QChartView(chart, this);
    view->setFrameShape(QFrame::NoFrame);
    return view;
}

void PositionTrendPlot::buildPositionChart()
{
    m_line = new QLineSeries(m_positionChart);
    m_positionChart->addSeries(m_line);
    m_timeAxis = new QValueAxis(m_positionChart);
    m_timeAxis->setTitleText(tr("Time (s)"));
    m_timeAxis->setTickType(QValueAxis::TicksDynamic);
    m_timeAxis->setTickAnchor(0);
    m_timeAxis->setLabelFormat(QStringLiteral("%.0f"));
    m_positionAxis = new QValueAxis(m_positionChart);
    m_positionAxis->setRange(0, 1);
    m_positionChart->addAxis(m_timeAxis, Qt::AlignBottom);
    m_positionChart->addAxis(m_positionAxis, Qt::AlignLeft);
    m_line->attachAxis(m_timeAxis);
    m_line->attachAxis(m_positionAxis);
}

void PositionTrendPlot::buildLimitChart()
{
    m_laneTimeAxis = new QValueAxis(m_limitChart);
    m_laneTimeAxis->setVisible(false);
    m_laneAxis = new QValueAxis(m_limitChart);
    m_laneAxis->setVisible(false);
    m_laneAxis->setRange(0, PositionHistory::LimitCount);
    // The lanes' names, placed left of them by alignLimitChart().
    for (int index = 0; index < PositionHistory::LimitCount; ++index)
        m_laneNames.append(new QGraphicsSimpleTextItem(tr("Limit %1").arg(index + 1), m_limitChart));
    m_limitChart->addAxis(m_laneTimeAxis, Qt::AlignBottom);
    m_limitChart->addAxis(m_laneAxis, Qt::AlignLeft);
    for (int index = 0; index < PositionHistory::LimitCount; ++index) {
        addBand(m_lanes[size_t(index)], index, true);
        addBand(m_lanes[size_t(index)], index, false);
    }
}

// One area per lane and state, between a fixed base line and steps drawn up
// to the lane's top where the switch had that state.
void PositionTrendPlot::addBand(Lane &lane, int index, bool on)
{
    auto *upper = new QLineSeries(m_limitChart);
    auto *base = new QLineSeries(m_limitChart);
    m_laneBases.append(base);
    (on ? lane.on : lane.off) = upper;
    auto *area = new QAreaSeries(upper, base);
    area->setName(on ? tr("Limit %1 on").arg(index + 1) : tr("Limit %1 off").arg(index + 1));
    area->setBrush(on ? OnColor : OffColor);
    area->setPen(Qt::NoPen);
    m_limitChart->addSeries(area);
    area->attachAxis(m_laneTimeAxis);
    area->attachAxis(m_laneAxis);
}

void PositionTrendPlot::setSpanSeconds(int seconds)
{
    m_spanSeconds = seconds;
    m_timeAxis->setRange(-seconds, 0);
    m_timeAxis->setTickInterval(tickSeconds(seconds));
    m_laneTimeAxis->setRange(-seconds, 0);
    // The base line of every band across the whole span.
    for (int i = 0; i < m_laneBases.size(); ++i) {
        const double y = laneBottom(i / 2) + BandMargin;
        m_laneBases[i]->replace({QPointF(-seconds, y), QPointF(0, y)});
    }
}

void PositionTrendPlot::setUnitText(const QString &unit)
{
    m_positionAxis->setTitleText(unit.isEmpty() ? tr("Position") : tr("Position (%1)").arg(unit));
}

QLineSeries *PositionTrendPlot::band(int index, PositionHistory::Limit state) const
{
    const Lane &lane = m_lanes[size_t(index)];
    return state == PositionHistory::Limit::On ? lane.on : lane.off;
}

bool PositionTrendPlot::limitsShown() const
{
    return !m_limitView->isHidden();
}

void PositionTrendPlot::draw(const PositionHistory &history, int first, int last, qint64 end)
{
    // About two points per pixel of the plot's width at most.
    const qint64 bucketMs = qMax<qint64>(
        1, qint64(m_spanSeconds) * 1000 / qMax(100, int(m_positionChart->plotArea().width())));
    TrendSeries::positions(history, first, last, end, bucketMs, m_points);
    m_line->replace(m_points);
    fitPositionAxis();
    const bool known = TrendSeries::anyLimitKnown(history, first, last);
    if (known)
        drawBands(history, first, last, end);
    if (known == m_limitView->isHidden())
        m_limitView->setVisible(known);
}

void PositionTrendPlot::drawBands(const PositionHistory &history, int first, int last, qint64 end)
{
    for (int index = 0; index < PositionHistory::LimitCount; ++index) {
        const double base = laneBottom(index) + BandMargin;
        const double top = laneBottom(index) + 1 - BandMargin;
        for (PositionHistory::Limit state : {PositionHistory::Limit::On, PositionHistory::Limit::Off}) {
            TrendSeries::band(history, first, last, end, index, state, base, top, m_points);
            band(index, state)->replace(m_points);
        }
    }
}

// The position axis keeps its range while the curve stays inside and fills
// a fair part of it, so that its labels are not laid out again each time.
void PositionTrendPlot::fitPositionAxis()
{
    const QList<QPointF> &points = m_line->points();
    if (points.isEmpty())
        return;
    double low = points.first().y();
    double high = low;
    for (const QPointF &point : points) {
        low = qMin(low, point.y());
        high = qMax(high, point.y());
    }
    const double extent = qMax(high - low, 0.01);
    const double min = m_positionAxis->min();
    const double max = m_positionAxis->max();
    if (low >= min && high <= max && max - min <= extent * 5)
        return;
    const double middle = (low + high) / 2;
    m_positionAxis->setRange(middle - extent * 0.6, middle + extent * 0.6);
    m_positionAxis->applyNiceNumbers();
}

// The lanes span the same width as the position's plot area, with their
// names left of them, each in the middle of its lane.
void PositionTrendPlot::alignLimitChart()
{
    const QRectF area = m_positionChart->plotArea();
    const int margin = fontMetrics().height() / 3;
    const QRectF lanes(area.left(), margin, area.width(), m_limitView->height() - 2 * margin);
    m_limitChart->setPlotArea(lanes);
    const double laneHeight = lanes.height() / PositionHistory::LimitCount;
    for (int index = 0; index < m_laneNames.size(); ++index) {
        QGraphicsSimpleTextItem *name = m_laneNames[index];
        const QRectF box = name->boundingRect();
        name->setPos(lanes.left() - margin - box.width(),
                     lanes.top() + laneHeight * (index + 0.5) - box.height() / 2);
    }
}

void PositionTrendPlot::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyPalette();
    QWidget::changeEvent(event);
}

void PositionTrendPlot::applyPalette()
{
    const QPalette colours = palette();
    // The grid a fifth of the way from the background to the text, opaque:
    // painting it then needs no blending.
    const QColor text = colours.color(QPalette::Text);
    const QColor base = colours.color(QPalette::Base);
    const QColor grid = QColor::fromRgbF(base.redF() + (text.redF() - base.redF()) / 5,
                                         base.greenF() + (text.greenF() - base.greenF()) / 5,
                                         base.blueF() + (text.blueF() - base.blueF()) / 5);
    for (QChartView *view : {m_positionView, m_limitView})
        view->setBackgroundBrush(colours.base());
    for (QChart *chart : {m_positionChart, m_limitChart}) {
        chart->setBackgroundBrush(colours.base());
        chart->setBackgroundPen(Qt::NoPen);
        for (QAbstractAxis *axis : chart->axes()) {
            axis->setLabelsBrush(colours.text());
            axis->setLabelsFont(font());
            axis->setTitleBrush(colours.text());
            axis->setTitleFont(font());
            // Cosmetic pens of one pixel take the painter's fast path.
            axis->setLinePen(thinPen(colours.color(QPalette::Text)));
            axis->setGridLinePen(thinPen(grid));
        }
    }
    for (QGraphicsSimpleTextItem *name : qAsConst(m_laneNames)) {
        name->setBrush(colours.text());
        name->setFont(font());
    }
    alignLimitChart();
    QPen pen(colours.color(QPalette::Highlight));
    // One pixel at 96 dpi, which the painter draws on its fast path.
    pen.setWidthF(qMax(1, qRound(fontMetrics().height() / 16.0)));
    m_line->setPen(pen);
}
