/*
 * Runs two jobs on the line: flipping the unit's linearization, and sending the document's
 * breakpoint table with an optional read-back. Both check the line, hold the window, update the
 * document, copy what the job needs and release the window in the job's end step. The copies keep
 * the document out of the line's thread. After a download the read-back is compared with the
 * document, and a mismatch, an unread row or a cut reply marks the document incomplete.
 */
#include "gui/linearity/linearitycontroller.h"

#include "core/linearity/linearitydownload.h"
#include "core/linearity/linearityswitch.h"
#include "core/linearity/linearitystate.h"
#include "core/link/line.h"
#include "core/setup/setupdocument.h"
#include "core/startup/session.h"
#include "core/data/devicetype.h"
#include "core/setup/setupcomparison.h"
#include "core/transfer/queuedprogress.h"
#include "core/transfer/readback.h"
#include "gui/linearity/breakpointeditor.h"
#include "gui/host/jobhost.h"
#include "gui/host/userboxes.h"
#include "gui/transfer/transfercontroller.h"
#include "gui/transfer/verifysetting.h"

#include <QPointer>
#include <memory>

// What the linearity download's job hands back to its end.
struct LinearityController::TableResult
{
    // Filled by the job and read by its end step, which share one instance. `verified` says only
    // that the read-back was run, not that the tables agree.
    TransferReport report;
    bool verified = false;
    BreakpointTable readBack;
    TransferReport readReport;
};

LinearityController::LinearityController(const ControllerContext &context,
                                         PositionView &position, QObject *parent)
    : QObject(parent), m_context(context), m_position(position)
{
    setObjectName(QStringLiteral("linearityController"));
}

void LinearityController::editBreakpoints()
{
    BreakpointEditor::showOver(m_context, m_position);
}

// The window's bar, for a job on the line's thread; it shows only when
// there are rows to send.
LinearityDownload::Progress LinearityController::progressBar()
{
    // The three callbacks share this bar, which lives as long as any copy of them. Showing and
    // hiding is a call on the job host, so it is posted through the bar and not made from the job.
    const auto bar = std::make_shared<QueuedProgress>(m_context.jobs.progress(), this);
    LinearityDownload::Progress progress;
    progress.setRange = [bar](int minimum, int maximum) { bar->setRange(minimum, maximum); };
    progress.setValue = [bar](int value) { bar->setValue(value); };
    progress.setVisible = [bar, jobs = &m_context.jobs](bool visible) {
        bar->post([jobs, visible] { jobs->showProgress(visible); });
    };
    return progress;
}

// The belief flips at once, whatever the unit answers; the window stays
// held until the requests are out.
void LinearityController::toggle()
{
    Session &session = m_context.session;
    Line &line = session.lineRef();
    // Has to precede beginLineOperation(): returning after it would leave the window held, as the
    // release comes only from the job's end step.
    if (!line.ready())
        return;
    m_context.jobs.beginLineOperation(true, false);
    const int before = m_context.document.breakpoints().linearity;
    // From "not known" it goes on, as from off.
    m_context.document.setLinearity(before == BreakpointTable::LinearityOn
                                        ? BreakpointTable::LinearityOff
                                        : BreakpointTable::LinearityOn);
    const QString nodeid = session.connection.nodeid;
    line.run(
        [before, nodeid](const LineAccess &access) {
            // The job works from the state before the flip, in a local copy; the document already
            // holds the new one.
            int sent = before;
            LinearitySwitch(*access.channel, nodeid).toggle(sent, LinearitySwitch::Place::MainWindow);
        },
        [self = QPointer<LinearityController>(this)] {
            // The controller may be gone when the job ends; the QPointer is then null and nothing
            // is called.
            if (self)
                self->m_context.jobs.endLineOperation();
        });
}

void LinearityController::downloadTable()
{
    Session &session = m_context.session;
    Line &line = session.lineRef();
    if (!line.ready())
        return;
    m_context.jobs.beginLineOperation(true, false);
    const LinearityDownload::Progress progress = progressBar();
    const SetupDocument &document = m_context.document;
    const quint16 qmxtype = document.identity().qmxtype;
    // Comes before the table is copied, so that the copy sent to the unit carries the settled
    // state.
    settleUnknownLinearity();
    const BreakpointTable table = document.breakpoints();
    const QString dirsense = document.record().dirsense;
    const QString nodeid = session.connection.nodeid;
    const bool verify = VerifySetting::isOn() && DeviceType::has(qmxtype, DeviceType::typelinear);
    auto result = std::make_shared<TableResult>();
    line.runWriting(
        [=](const LineAccess &access) {
            result->report = LinearityDownload(*access.channel, nodeid)
                                 .run(qmxtype, table, dirsense, progress);
            // After a cut reply or a failed line there is no read-back; `verified` stays false and
            // nothing is compared.
            if (!verify || result->report.cut() || result->report.lineFailed())
                return;
            // After "WP": the count and every row, read requests only.
            ReadBack reader(*access.channel, nodeid, qmxtype, 0);
            result->readReport = reader.readTable(result->readBack);
            result->verified = true;
        },
        [self = QPointer<LinearityController>(this), result] {
            if (self)
                self->linearityDownloaded(*result);
        });
}

// The download switches linearization off while it sends the table and on
// again only where it is believed on: from "not known" it ends off, and the
// window says so.
void LinearityController::settleUnknownLinearity()
{
    SetupDocument &document = m_context.document;
    // A state already known stays as set, and a type without typelinear is left alone even when
    // its state is not known.
    if (!DeviceType::has(document.identity().qmxtype, DeviceType::typelinear)
        || LinearityState::isKnown(document.breakpoints().linearity))
        return;
    document.setLinearity(BreakpointTable::LinearityOff);
}

void LinearityController::linearityDownloaded(const TableResult &result)
{
    // Ends the line operation on every path, before any report is shown.
    m_context.jobs.endLineOperation();
    SetupDocument &document = m_context.document;
    QList<SetupComparison::Row> differences;
    if (result.verified && !result.readReport.cut()) {
        SetupComparison comparison(document.identity().qmxtype, document.identity().enable);
        // Set before compare(), so that rows the read-back did not get come out as unread. They
        // are kept below like mismatches, since nothing shows what the unit holds there.
        comparison.setUnread(SetupComparison::unreadOf(result.readReport));
        for (const SetupComparison::Row &row :
             comparison.compare(document.breakpoints(), result.readBack)) {
            if (row.differs || row.unread())
                differences << row;
        }
    }
    // A cut read-back skips the comparison and leaves the list empty, so it needs its own test
    // here.
    if (!differences.isEmpty() || result.readReport.cut())
        document.markIncomplete();
    if (result.readReport.cut()) {
        // The download's own report still comes first, without a verify text, as no comparison was
        // made.
        TransferController::showReport(m_context.boxes, result.report);
        m_context.boxes.error(tr("The reply to %1 did not end. The read-back after the "
                                         "linearity download was stopped.")
                                          .arg(result.readReport.cutRequest()));
        return;
    }
    TransferController::showReport(
        m_context.boxes, result.report,
        TransferController::verifyText(document.identity(), differences, true));
}
