#include "transfer/transfercontroller.h"

#include "link/channel.h"
#include "platform/dialogs.h"
#include "setup/mainwindow.h"
#include "setup/linegate.h"
#include "startup/session.h"
#include "transfer/download.h"
#include "transfer/transferreport.h"
#include "transfer/upload.h"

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
    m_window.beginLineOperation(true, true);
    Upload upload(*session.channel, session.connection.nodeid, m_window.qmxtype(),
                  m_window.enable());
    upload.setProgress(m_window.progress());
    upload.setSleep(m_sleep);
    const TransferReport report = upload.run(m_window.record(), session.breakpoints);
    m_window.endLineOperation();
    // A cut upload changed nothing: the editor keeps what it showed.
    if (!report.cut()) {
        // With the window live again, so that the editor's notifications run
        // as after any other change; update() leaves "Data Changed" behind.
        m_window.updateBoxes();
        markCurrent(report);
    }
    showReport(&m_window, report);
}

void TransferController::download()
{
    Session &session = m_window.session();
    m_window.beginLineOperation(true, true);
    m_window.saveBoxes();
    Download download(*session.channel, session.connection.nodeid, m_window.qmxtype(),
                      m_window.enable());
    download.setProgress(m_window.progress());
    download.setSleep(m_sleep);
    const TransferReport report = download.run(m_window.record());
    m_window.endLineOperation();
    if (!report.cut())
        markCurrent(report);
    showReport(&m_window, report);
}

void TransferController::markCurrent(const TransferReport &report)
{
    m_window.setStatus(report.complete() ? tr("Data Current") : tr("Data Incomplete"));
}

void TransferController::showReport(QWidget *window, const TransferReport &report)
{
    if (report.cut())
        Dialogs::showMessage(window, report.cutText(), tr("Error"));
    else if (!report.complete())
        Dialogs::showMessage(window, report.warningText(), tr("Warning"));
}
