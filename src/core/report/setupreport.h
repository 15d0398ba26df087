#pragma once

#include "core/linearity/correctioncurve.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class SetupDocument;

// A setup record to print or file: what the report of one unit's setup says,
// as texts ready to be laid out. It reads the setup document (record, table,
// unit, state) and names each field with the editor's label, grouped by the
// editor's pages, so the sheet reads like the editor. Nothing here knows of
// paper or painting.
class SetupReport
{
    Q_DECLARE_TR_FUNCTIONS(SetupReport)

public:
    // What the document does not hold: the line, the time, and the words the
    // window uses for the unit and the document's state.
    struct Context
    {
        QString model;     // the unit as the user knows it ("QMX-RR-LA 12/08/04")
        QString stateText; // the status label's text for the document's state
        QString nodeid;
        int commport = 0;
        QString port; // a port chosen by its name; then `commport` is not used
        qint32 baudrate = 0;
        QDateTime printed;
    };
    struct Line
    {
        QString caption;
        QString value;
    };
    struct Row
    {
        QString caption;
        QString value;
        QString unit;      // "in", "mm", "cm", the gradient's unit, or empty
        bool known = true; // false: its read failed, the value is not the unit's
    };
    struct Section
    {
        QString title; // the editor's tab
        QList<Row> rows;
    };
    struct Breakpoint
    {
        int number = 0; // from 1
        QString raw;
        QString corrected;
        QString deviation;
        bool flagged = false; // out of order, or repeating a raw position
    };

    SetupReport(const SetupDocument &document, const Context &context);

    static QString title();
    // Model, version, transducer, options, node, port, date and time.
    const QList<Line> &unitLines() const { return m_unitLines; }
    QString stateLine() const;
    // A plain warning when the values are not all the unit's; empty when the
    // document is current.
    const QStringList &warnings() const { return m_warnings; }
    bool isCurrent() const { return m_current; }
    const QList<Section> &sections() const { return m_sections; }

    bool hasLinearization() const { return m_linearization; }
    const QList<Breakpoint> &breakpoints() const { return m_breakpoints; }
    const CorrectionCurve &curve() const { return m_curve; }
    static QStringList breakpointHeadings();
    // Why some rows are marked; empty when none is.
    QString breakpointNote() const;
    static QString noBreakpoints();
    static QString plotTitleCorrected();
    static QString plotTitleDeviation();

    // Captions of the lines left blank for the reader to fill in.
    static QStringList signatureLines();

private:
    void addUnitLines(const SetupDocument &document, const Context &context);
    void addWarnings(const SetupDocument &document);
    void addBreakpoints(const SetupDocument &document);

    QList<Line> m_unitLines;
    QString m_stateText;
    QStringList m_warnings;
    bool m_current = false;
    QList<Section> m_sections;
    bool m_linearization = false;
    QList<Breakpoint> m_breakpoints;
    CorrectionCurve m_curve;
};
