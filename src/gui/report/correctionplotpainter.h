#pragma once

#include <QCoreApplication>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// One small plot of a breakpoint table's correction on paper: a frame with
// grid and scale, the points joined in row order, and a dashed reference
// line (y = x, or y = 0). Black and grey on white, whatever the palette.
class CorrectionPlotPainter
{
    Q_DECLARE_TR_FUNCTIONS(CorrectionPlotPainter)

public:
    enum class Reference { Diagonal, Zero };

    CorrectionPlotPainter(QPainter &painter, const QFont &font, double millimetre);

    void paint(const QRectF &box, const QString &title, const QString &yTitle,
               const QList<QPointF> &points, Reference reference);

private:
    struct Range
    {
        double low;
        double high;
        double step;
    };
    static Range niceRange(double low, double high);
    void paintScale(const QRectF &plot, const Range &x, const Range &y);
    void paintReference(const QRectF &plot, const Range &x, const Range &y, Reference reference);
    void paintPoints(const QRectF &plot, const Range &x, const Range &y,
                     const QList<QPointF> &points);
    static QPointF place(const QRectF &plot, const Range &x, const Range &y, const QPointF &p);
    static QString tick(double value, double step);

    QPainter &m_painter;
    QFont m_font;
    double m_mm;
};
