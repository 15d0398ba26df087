#include "gui/transfer/transfercontroller.h"

#include "core/link/channel.h"
#include "gui/platform/dialogs.h"
#include "gui/mainwindow/linegate.h"
#include "gui/mainwindow/mainwindow.h"
#include "core/setup/setupdocument.h"
#include "gui/mainwindow/unitcaption.h"
#include "core/startup/session.h"
#include "core/transfer/download.h"
#include "core/transfer/transferreport.h"
#include "core/transfer/upload.h"

TransferController::TransferController(MainWindow &window)
    : QObject(&window), m_window(window), m_gate(new LineGate(window, this))
{
    // Direct connections: start-up runs the upload and starts the timer right
    // after it, in this order.
    connect(&window, &MainWindow::uploadRequested, this,
            [this] { m_gate->run([this] { upload(); }); });
    connect(&window, &MainWindow::downloadRequested, this,
            [this] { m_gate->run([this] { download(); }); });
}

void TransferController::upload()
{
    Session &session = m_window.session();
    SetupDocument &document = m_window.document();
    // Reading the unit on the line takes its own requests.
    if (otherUnitOnLine())
        m_window.adaptToUnit(session.unit);
    m_window.beginLineOperation(true, true);
    Upload upload(*session.channel, session.connection.nodeid, document.identity().qmxtype,
                  document.identity().enable);
    upload.setProgress(m_window.progress());
    upload.setSleep(m_sleep);
    SetupRecord record = document.record();
    BreakpointTable table = document.breakpoints();
    const TransferReport report = upload.run(record, table);
    m_window.endLineOperation();
    // A cut upload changed nothing: the editor keeps what it showed.
    if (!report.cut()) {
        document.breakpoints() = table;
        document.loadFromUnit(record, report.fields());
        // With the window live again, so that the editor's notifications run
        // as after any other change.
        m_window.updateBoxes();
    }
    showReport(&m_window, report);
}

void TransferController::download()
{
    Session &session = m_window.session();
    SetupDocument &document = m_window.document();
    if (otherUnitOnLine() && !mayDownloadToOtherUnit())
        return;
    m_window.beginLineOperation(true, true);
    m_window.saveBoxes();
    Download download(*session.channel, session.connection.nodeid, document.identity().qmxtype,
                      document.identity().enable);
    download.setProgress(m_window.progress());
    download.setSleep(m_sleep);
    // A field whose read failed holds no value of the unit's: the list or
    // box shows a fallback that must not be written.
    download.setSkipped(document.unknownFields());
    const TransferReport report = download.run(document.record());
    m_window.endLineOperation();
    document.markDownloaded(download.sentFields(), report.fields(), report.cut());
    showReport(&m_window, report);
}

bool TransferController::otherUnitOnLine() const
{
    const UnitIdentity &line = m_window.session().unit;
    const UnitIdentity &held = m_window.document().identity();
    return line.isSet() && held.isSet() && !line.sameModel(held);
}

// Asked with the position timer stopped: a tick must not take the line
// while the box is open, nor wait for a reply inside it.
bool TransferController::mayDownloadToOtherUnit()
{
    const QString text =
        tr("The editor holds the setup of another unit:\n%1\nbut this unit is connected:\n%2\n"
           "Download the editor's setup into the connected unit?")
            .arg(UnitCaption::model(m_window.document().identity()),
                 UnitCaption::model(m_window.session().unit));
    m_window.stopPositionTimer();
    const bool yes = Dialogs::askYesNoDefaultNo(&m_window, text, Dialogs::confirmTitle());
    m_window.startPositionTimer();
    return yes;
}

void TransferController::showReport(QWidget *window, const TransferReport &report)
{
    if (report.cut())
        Dialogs::showError(window, report.cutText());
    else if (!report.complete())
        Dialogs::showWarning(window, report.warningText());
}
