#include "transfer/transfercontroller.h"

#include "link/channel.h"
#include "setup/child.h"
#include "startup/session.h"
#include "transfer/download.h"
#include "transfer/upload.h"

#include <QTimer>

TransferController::TransferController(Child &window) : QObject(&window), m_window(window)
{
    // Direct connections: start-up runs the upload and starts the timer right
    // after it, in this order.
    connect(&window, &Child::uploadRequested, this,
            [this] { whenLineFree(&TransferController::upload); });
    connect(&window, &Child::downloadRequested, this,
            [this] { whenLineFree(&TransferController::download); });
}

// A command can arrive while a position request waits for its reply (the
// exchange lets events run); the line would refuse every request of the
// transfer then. The window is held still and the transfer starts as soon as
// that exchange is over.
void TransferController::whenLineFree(void (TransferController::*operation)())
{
    Channel *channel = m_window.session().channel;
    if (!channel || m_waiting)
        return;
    if (!channel->isBusy()) {
        (this->*operation)();
        return;
    }
    m_waiting = true;
    m_window.stopPositionTimer();
    m_window.setEnabled(false);
    QTimer::singleShot(RetryMs, this, [this, operation] {
        m_waiting = false;
        whenLineFree(operation);
    });
}

void TransferController::upload()
{
    Session &session = m_window.session();
    m_window.beginLineOperation(true, true);
    Upload upload(*session.channel, session.connection.nodeid, m_window.qmxtype(),
                  m_window.enable());
    upload.setProgress(m_window.progress());
    upload.setSleep(m_sleep);
    upload.run(m_window.record(), session.breakpoints);
    m_window.endLineOperation();
    // With the window live again, so that the editor's notifications run as
    // after any other change; update() leaves "Data Changed" behind.
    m_window.update();
    m_window.setStatus(tr("Data Current"));
}

void TransferController::download()
{
    Session &session = m_window.session();
    m_window.beginLineOperation(true, true);
    m_window.saveboxes();
    Download download(*session.channel, session.connection.nodeid, m_window.qmxtype(),
                      m_window.enable());
    download.setProgress(m_window.progress());
    download.setSleep(m_sleep);
    download.run(m_window.record());
    m_window.endLineOperation();
    m_window.setStatus(tr("Data Current"));
}
