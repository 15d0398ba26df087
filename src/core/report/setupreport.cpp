/*
 * Gathers the texts and tables of a setup report from a document and its context. The constructor
 * does the collecting: unit lines, warnings and, for units with linearization, the breakpoint rows
 * with their curve. The remaining methods only supply wording or derive a line from what was
 * stored. Lines stored at construction keep the language of that moment, whereas the others are
 * translated when called.
 */
#include "core/report/setupreport.h"

#include "core/report/setupreportsections.h"
#include "core/data/devicetype.h"
#include "core/setup/setupdocument.h"
#include "core/shared/numbers.h"

namespace {

// Breakpoints as the breakpoint editor shows them ("####0.00000").
constexpr int PositionDecimals = 5;

} // namespace

// The initializers must set m_current and m_linearization before the body runs, because
// addWarnings() and the breakpoint step test them.
SetupReport::SetupReport(const SetupDocument &document, const Context &context)
    : m_stateText(context.stateText),
      m_current(document.state() == SetupDocument::State::Current),
      m_sections(SetupReportSections(document).sections()),
      m_linearization(DeviceType::has(document.identity().qmxtype, DeviceType::typelinear))
{
    addUnitLines(document, context);
    addWarnings(document);
    // Without the option the rows stay empty, just as with an empty table; m_linearization tells
    // the two cases apart.
    if (m_linearization)
        addBreakpoints(document);
}

QString SetupReport::title()
{
    return tr("QMX Setup Record");
}

void SetupReport::addUnitLines(const SetupDocument &document, const Context &context)
{
    using DeviceType::has;
    const quint16 type = document.identity().qmxtype;
    // Start/stop is the fallback when neither the SSI nor the quadrature bit is set.
    QString transducer = has(type, DeviceType::typessi)    ? tr("SSI")
                         : has(type, DeviceType::typequad) ? tr("Quadrature")
                                                           : tr("Start/stop");
    // SSI takes precedence: its text stays even when the recirculation bit is set too.
    if (!has(type, DeviceType::typessi) && has(type, DeviceType::typerecirc))
        transducer = tr("Start/stop with recirculations");
    QStringList options;
    if (has(type, DeviceType::typelimits))
        options << tr("Limits and analog output (LA)");
    if (has(type, DeviceType::typemulti))
        options << tr("Multimagnet (MM15)");
    if (has(type, DeviceType::typelinear))
        options << tr("Linearization (LIN)");
    if (has(type, DeviceType::typedualanalog))
        options << tr("Dual analog output (A16)");
    // A port given by name is printed as it is; only an empty one falls back to the COM number.
    m_unitLines = {
        {tr("Model:"), context.model},
        {tr("Version:"), document.identity().version},
        {tr("Transducer:"), transducer},
        {tr("Options:"), options.isEmpty() ? tr("none") : options.join(QStringLiteral(", "))},
        {tr("Node ID:"), context.nodeid},
        {tr("Port:"), context.port.isEmpty()
                          ? tr("COM%1, %2 bit/s").arg(context.commport).arg(context.baudrate)
                          : tr("%1, %2 bit/s").arg(context.port).arg(context.baudrate)},
        {tr("Date and time:"), context.printed.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
    };
}

QString SetupReport::stateLine() const
{
    return tr("Status: %1").arg(m_stateText);
}

void SetupReport::addWarnings(const SetupDocument &document)
{
    // A current document gets no warnings, so its unknown fields are not even looked at.
    if (m_current)
        return;
    m_warnings << tr("These values have not all been read from or written to the unit.");
    if (!document.unknownFields().isEmpty())
        m_warnings << tr("Values marked \"unknown\" could not be read from the unit.");
}

void SetupReport::addBreakpoints(const SetupDocument &document)
{
    m_curve = CorrectionCurve(document.breakpoints());
    // These are row numbers of the table, not positions in points(), which is why the loop
    // compares point.row. A row in both lists does no harm, as only its presence is tested.
    const QList<int> flagged = m_curve.outOfOrderRows() + m_curve.duplicateRows();
    for (const CorrectionCurve::Point &point : m_curve.points()) {
        // Rows count from 0 but print from 1, and values get five decimals: row 0 with raw 12.5
        // shows as 1 and 12.50000.
        m_breakpoints.append({point.row + 1, Numbers::fixed(point.raw, PositionDecimals),
                              Numbers::fixed(point.corrected, PositionDecimals),
                              Numbers::fixed(point.deviation(), PositionDecimals),
                              flagged.contains(point.row)});
    }
}

QStringList SetupReport::breakpointHeadings()
{
    return {tr("No."), tr("Raw"), tr("Corrected"), tr("Deviation")};
}

QString SetupReport::breakpointNote() const
{
    for (const Breakpoint &breakpoint : m_breakpoints) {
        // One flagged row is enough for the note, which explains the mark for the whole table;
        // with none flagged the text is empty.
        if (breakpoint.flagged)
            return tr("* The raw position of this row is below the row before it or repeats "
                      "an earlier row's.");
    }
    return QString();
}

QString SetupReport::noBreakpoints()
{
    return tr("The breakpoint table is empty.");
}

QString SetupReport::plotTitleCorrected()
{
    return tr("Corrected against raw");
}

QString SetupReport::plotTitleDeviation()
{
    return tr("Deviation (corrected - raw) against raw");
}

QStringList SetupReport::signatureLines()
{
    return {tr("Machine:"), tr("Signature:"), tr("Date:"), tr("Notes:")};
}
