#pragma once

#include "core/report/setupreport.h"

#include <QCoreApplication>
#include <QFont>
#include <QList>
#include <QString>

class QPagedPaintDevice;
class ReportSheet;

// Lays a setup report out on paper and paints it onto any paged device (a
// PDF writer, a printer), in the device's page size and margins: the title,
// the unit, the state with its warning, the fields in two columns, the
// linearization's breakpoint table and plots, and blank lines to sign.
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
    // One line of the fields: a section's heading (row -1) or one of its rows.
    struct FieldLine
    {
        int section;
        int row;
    };

    void layOut(ReportSheet &sheet);
    void paintHeader();
    void paintFields();
    QList<FieldLine> fieldLines() const;
    qsizetype columnBreak(const QList<FieldLine> &lines) const;
    double lineHeight(const FieldLine &line) const;
    double paintFieldLine(const FieldLine &line, double left, double top, double width);
    void paintLinearization();
    void paintPlots();
    void paintSignatures();
    void signatureLine(const QString &caption, double left, double right);
    double signatureHeight() const;
    double plotHeight() const;

    const SetupReport &m_report;
    ReportSheet *m_sheet = nullptr; // while laying out
    int m_pages = 0;
    QFont m_title;
    QFont m_heading;
    QFont m_body;
    QFont m_bold;
    QFont m_small;
};
