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
#include "gui/mainwindow/mainwindow.h"
#include "gui/setup/linearpage.h"
#include "gui/transfer/transfercontroller.h"
#include "gui/transfer/verifysetting.h"

#include "gui/platform/dialogs.h"

#include <QPointer>
#include <QProgressBar>
#include <memory>

namespace {
// The window's bar, for a job on the line's thread.
LinearityDownload::Progress windowBar(MainWindow &window)
{
    const auto bar = std::make_shared<QueuedProgress>(window.progress(), &window);
    LinearityDownload::Progress progress;
    progress.setRange = [bar](int minimum, int maximum) { bar->setRange(minimum, maximum); };
    progress.setValue = [bar](int value) { bar->setValue(value); };
    progress.setVisible = [bar, shown = window.progressBar()](bool visible) {
        bar->post([shown, visible] {
            shown->setVisible(visible);
            if (visible)
                shown->raise();
        });
    };
    return progress;
}
} // namespace

// What the linearity download's job hands back to its end.
struct LinearityController::TableResult
{
    TransferReport report;
    bool verified = false;
    BreakpointTable readBack;
    TransferReport readReport;
};

LinearityController::LinearityController(MainWindow &window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("linearityController"));
    connect(&window, &MainWindow::editBreakpointsRequested, this, &LinearityController::showBreakpointEditor);
    connect(&window, &MainWindow::toggleLinearityRequested, this,
            &LinearityController::toggleLinearity);
    connect(&window, &MainWindow::linearityDownloadRequested, this,
            &LinearityController::downloadLinearity);
}

void LinearityController::showBreakpointEditor()
{
    BreakpointEditor::showBreakpointEditor(m_window);
}

// The belief flips at once, whatever the unit answers; the window stays
// held until the requests are out.
void LinearityController::toggleLinearity()
{
    Session &session = m_window.session();
    Line &line = session.lineRef();
    if (!line.ready())
        return;
    m_window.beginLineOperation(true, false);
    int &linearity = m_window.document().breakpoints().linearity;
    const int before = linearity;
    // From "not known" it goes on, as from off.
    linearity = before == BreakpointTable::LinearityOn ? BreakpointTable::LinearityOff
                                                       : BreakpointTable::LinearityOn;
    m_window.linearPage()->showLinearity(linearity);
    const QString nodeid = session.connection.nodeid;
    line.run(
        [before, nodeid](const LineAccess &access) {
            int sent = before;
            LinearitySwitch(*access.channel, nodeid).toggle(sent, LinearitySwitch::Place::MainWindow);
        },
        [window = QPointer<MainWindow>(&m_window)] {
            if (window)
                window->endLineOperation();
        });
}

void LinearityController::downloadLinearity()
{
    Session &session = m_window.session();
    Line &line = session.lineRef();
    if (!line.ready())
        return;
    // The bar shows only when there are rows to send.
    m_window.beginLineOperation(true, false);
    const LinearityDownload::Progress progress = windowBar(m_window);
    const SetupDocument &document = m_window.document();
    const quint16 qmxtype = document.identity().qmxtype;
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
    SetupDocument &document = m_window.document();
    int &linearity = document.breakpoints().linearity;
    if (!DeviceType::has(document.identity().qmxtype, DeviceType::typelinear)
        || LinearityState::isKnown(linearity))
        return;
    linearity = BreakpointTable::LinearityOff;
    m_window.linearPage()->showLinearity(linearity);
}

void LinearityController::linearityDownloaded(const TableResult &result)
{
    m_window.endLineOperation();
    QList<SetupComparison::Row> differences;
    if (result.verified && !result.readReport.cut()) {
        SetupComparison comparison(m_window.qmxtype(), m_window.enable());
        comparison.setUnread(SetupComparison::unreadOf(result.readReport));
        for (const SetupComparison::Row &row :
             comparison.compare(m_window.document().breakpoints(), result.readBack)) {
            if (row.differs || row.unread())
                differences << row;
        }
    }
    if (!differences.isEmpty() || result.readReport.cut())
        m_window.document().markIncomplete();
    if (result.readReport.cut()) {
        TransferController::showReport(&m_window, result.report);
        Dialogs::showError(&m_window, tr("The reply to %1 did not end. The read-back after the "
                                         "linearity download was stopped.")
                                          .arg(result.readReport.cutRequest()));
        return;
    }
    TransferController::showReport(
        &m_window, result.report, TransferController::verifyText(m_window, differences, true));
}
