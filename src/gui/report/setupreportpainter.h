#pragma once

#include "core/report/setupreport.h"

#include <QCoreApplication>
#include <QFont>
#include <QRectF>
#include <QString>

class QPagedPaintDevice;
class QPainter;

// Lays a setup report out on paper and paints it onto any paged device (a
// PDF writer, a printer), in the device's page size and margins: the title,
// the unit, the state with its warning, the fields in two columns, the
// linearization's plots and breakpoint table, and blank lines to sign.
// A sheet without a breakpoint table fits one page; a long table flows on
// to the next. Paper colours, black on white, whatever the palette.
class SetupReportPainter
{
    Q_DECLARE_TR_FUNCTIONS(SetupReportPainter)

public:
    explicit SetupReportPainter(const SetupReport &report);

    // False when nothing could be painted on `device` (it could not be
    // opened).
    bool paint(QPagedPaintDevice *device);
    // Pages of the last paint.
    int pageCount() const { return m_pages; }

private:
    void layOut();
    void paintHeader();
    // One line of the fields: a section's heading (row -1) or one of its rows.
    struct FieldLine
    {
        int section;
        int row;
    };
    void paintFields();
    QList<FieldLine> fieldLines() const;
    double lineHeight(const FieldLine &line) const;
    double paintFieldLine(const FieldLine &line, double left, double top, double width);
    void paintLinearization();
    void paintBreakpoints();
    void paintPlots();
    void paintBreakpointColumn(int first, int count, double left);
    double numberWidth() const;
    double cellWidth() const;
    void paintSignatures();
    void signatureLine(const QString &caption, double left, double right);
    void paintFooter();
    void newPage();
    void text(const QRectF &box, const QString &line, const QFont &font,
              Qt::Alignment alignment = Qt::AlignLeft);
    double wrapped(const QRectF &box, const QString &line, const QFont &font);
    void rule(double y, double weight);
    double bottom() const;
    double tableRow() const;
    double height(const QFont &font) const;
    double width(const QFont &font, const QString &line) const;
    double signatureHeight() const;

    const SetupReport &m_report;
    QPagedPaintDevice *m_device = nullptr;
    QPainter *m_painter = nullptr; // null while counting pages
    QRectF m_area;
    double m_mm = 1;
    double m_y = 0;
    int m_page = 0;
    int m_pages = 0;
    QFont m_title;
    QFont m_heading;
    QFont m_body;
    QFont m_bold;
    QFont m_small;
};
