#pragma once

#include "core/position/positionhistory.h"

#include <QList>
#include <QPointF>
#include <QWidget>
#include <array>

class QAreaSeries;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QValueAxis;

// The plot of the position trend window: the position over the shown span
// and, above it when any state is known, one lane per limit switch coloured
// by its state. Colours follow the palette, apart from the limit states,
// which keep the colours of the main window's indicators.
class PositionTrendPlot : public QWidget
{
    Q_OBJECT
public:
    explicit PositionTrendPlot(QWidget *parent = nullptr);

    void setSpanSeconds(int seconds);
    // Names the position axis, e.g. "Inches"; empty: "Position" alone.
    void setUnitText(const QString &unit);

    // Shows samples [first, last) of `history` with time `end` at the right
    // edge. Each series gets its points in one replace().
    void draw(const PositionHistory &history, int first, int last, qint64 end);

    // For tests: what is drawn.
    QLineSeries *positionSeries() const { return m_line; }
    QValueAxis *timeAxis() const { return m_timeAxis; }
    QValueAxis *positionAxis() const { return m_positionAxis; }
    QLineSeries *band(int index, PositionHistory::Limit state) const;
    bool limitsShown() const;
    QChart *positionChart() const { return m_positionChart; }

protected:
    void changeEvent(QEvent *event) override;

private:
    struct Lane
    {
        QLineSeries *on = nullptr; // upper edge of the ON area
        QLineSeries *off = nullptr;
    };

    QChartView *makeView(QChart *chart);
    void buildPositionChart();
    void buildLimitChart();
    void addBand(Lane &lane, int index, bool on);
    void applyPalette();
    void alignLimitChart();
    void fitPositionAxis();
    void drawBands(const PositionHistory &history, int first, int last, qint64 end);

    QChart *m_positionChart;
    QChart *m_limitChart;
    QChartView *m_positionView;
    QChartView *m_limitView;
    QLineSeries *m_line;
    QValueAxis *m_timeAxis;
    QValueAxis *m_positionAxis;
    QValueAxis *m_laneTimeAxis;
    QValueAxis *m_laneAxis;
    QList<QGraphicsSimpleTextItem *> m_laneNames;
    std::array<Lane, PositionHistory::LimitCount> m_lanes;
    QList<QLineSeries *> m_laneBases;
    QList<QPointF> m_points; // reused between draws
    int m_spanSeconds = 60;
};
