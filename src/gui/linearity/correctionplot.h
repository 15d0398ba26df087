#pragma once

#include "core/linearity/correctioncurve.h"

#include <QWidget>
#include <optional>

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

// The correction of a breakpoint table beside the breakpoint editor's list:
// the deviation (corrected minus raw) against the raw position, one point
// per row, joined in row order. Rows out of order or repeating a raw
// position keep their place on the curve but get a marker of another shape
// and colour, and are named in a line under the plot. A vertical line marks
// the unit's present raw position while one is known.
//
// Colours follow the palette; only the faulty rows' colour is chosen here,
// lighter on a dark base than on a light one.
class CorrectionPlot : public QWidget
{
    Q_OBJECT
public:
    explicit CorrectionPlot(QWidget *parent = nullptr);

    void setCurve(const CorrectionCurve &curve);
    const CorrectionCurve &curve() const { return m_curve; }

    // Marks `raw`, widening the raw axis when the mark lies outside it.
    void showPosition(double raw);
    void hidePosition();
    std::optional<double> position() const { return m_position; }

    // One line per kind of fault, rows counted from 1 as the list shows
    // them: "Rows 3, 7 are out of order", "Row 5 repeats a raw position".
    // Empty for a table in rising order without repeats.
    static QString faultText(const CorrectionCurve &curve);

    // For tests and the editor: what is drawn.
    QLineSeries *curveSeries() const { return m_line; }
    QScatterSeries *pointSeries() const { return m_points; }  // rows in order
    QScatterSeries *faultSeries() const { return m_faults; }  // the others
    QLineSeries *positionSeries() const { return m_mark; }
    QLabel *faultLabel() const { return m_faultLabel; }
    QValueAxis *rawAxis() const { return m_rawAxis; }
    QValueAxis *deviationAxis() const { return m_deviationAxis; }
    QChart *chart() const { return m_chart; }
    QColor faultColor() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildChart();
    void applyPalette();
    void applyAxisColours();
    void applySeriesColours();
    void fitAxes();
    void fitRawAxis();
    void drawMark();

    CorrectionCurve m_curve;
    std::optional<double> m_position;

    QChart *m_chart;
    QChartView *m_view = nullptr;
    QLineSeries *m_line;
    QScatterSeries *m_points;
    QScatterSeries *m_faults;
    QLineSeries *m_mark;
    QValueAxis *m_rawAxis;
    QValueAxis *m_deviationAxis;
    QLabel *m_faultLabel;
};
