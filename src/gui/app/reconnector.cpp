#include "app/reconnector.h"

#include "link/channel.h"
#include "platform/dialogs.h"
#include "platform/serialport.h"
#include "setup/devicetype.h"
#include "setup/linegate.h"
#include "setup/mainwindow.h"
#include "startup/identifier.h"
#include "startup/session.h"

#include <QLabel>
#include <QScopedValueRollback>
#include <QTimer>

Reconnector::Reconnector(MainWindow &window)
    : QObject(&window), m_window(window), m_gate(new LineGate(window, this))
{
    if (SerialPort *port = window.session().port)
        connect(port, &SerialPort::failed, this, &Reconnector::onLineFailed);
    connect(&window, &MainWindow::reconnectRequested, this,
            [this] { m_gate->run([this] { reconnectNow(); }); });
    connect(&window, &MainWindow::positionTick, this, &Reconnector::rememberDevice);
    connect(&m_watcher, &PortWatcher::deviceBack, this, &Reconnector::reopen);
}

QString Reconnector::reconnectingSuffix()
{
    return tr(" - reconnecting");
}

// The device's stable name can only be found while the device is there: it
// is looked up once the line runs.
void Reconnector::rememberDevice()
{
    const SerialPort *port = m_window.session().port;
    if (port && port->isOpen() && port->portName() != m_watcher.device())
        m_watcher.setDevice(port->portName());
}

void Reconnector::onLineFailed()
{
    if (m_reconnecting)
        return;
    beginReconnecting();
    m_watcher.startWatching();
}

void Reconnector::beginReconnecting()
{
    if (!m_reconnecting)
        m_caption = m_window.windowTitle();
    m_reconnecting = true;
    m_window.setWindowTitle(m_caption + reconnectingSuffix());
}

void Reconnector::reconnectNow()
{
    SerialPort *port = m_window.session().port;
    if (!port || m_reopening)
        return;
    m_watcher.stop();
    const QString path = m_watcher.device().isEmpty() ? port->portName() : m_watcher.device();
    beginReconnecting();
    port->close();
    reopen(path);
}

// Opens the device that came back. A device that cannot be opened yet is
// watched for again; a unit that does not answer yet (switched off behind
// its adapter) is asked again after RetryMs, not on every look.
void Reconnector::reopen(const QString &path)
{
    SerialPort *port = m_window.session().port;
    if (!port || m_reopening || !m_reconnecting)
        return;
    const QScopedValueRollback<bool> reopening(m_reopening, true);
    port->setPortName(path);
    if (!port->open()) {
        m_watcher.startWatching();
        return;
    }
    m_window.stopPositionTimer();
    Session &session = m_window.session();
    const Identification id = Identifier::identify(*session.channel, session.connection.nodeid,
                                                   session.connection.commport);
    if (!id.found) {
        port->close();
        m_window.startPositionTimer();
        QTimer::singleShot(RetryMs, this, [this] {
            if (m_reconnecting && !m_reopening)
                m_watcher.startWatching();
        });
        return;
    }
    session.channel->setWritedelay(id.writedelay);
    m_watcher.setDevice(path);
    resume(id);
}

// The caption comes back; the setup is uploaded again as at start-up unless
// the user keeps the editor.
void Reconnector::resume(const Identification &id)
{
    m_window.setWindowTitle(m_caption);
    m_reconnecting = false;
    if (mayUpload(id)) {
        // The editor now belongs to the unit that answered.
        m_caption = id.caption;
        m_window.setWindowTitle(m_caption);
        Session &session = m_window.session();
        // Linearization on, as at start-up.
        if (DeviceType::has(m_window.qmxtype(), DeviceType::typelinear)) {
            const QString node = QStringLiteral("$") + session.connection.nodeid;
            session.channel->sendmessage(node + QStringLiteral("WE"));
            session.channel->sendmessage(node + QStringLiteral("Sl"));
        }
        m_window.upload();
    }
    m_window.startPositionTimer();
}

// Another unit, or changes in the editor, are not overwritten without a yes.
bool Reconnector::mayUpload(const Identification &id)
{
    const bool sameUnit = id.qmxtype == m_window.qmxtype() && id.enable == m_window.enable()
                          && id.caption == m_caption;
    const bool changed = m_window.statusLabel()->text() == MainWindow::tr("Data Changed");
    if (sameUnit && !changed)
        return true;
    const QString text = sameUnit
        ? tr("The connection is back. The editor holds changes that are not in the unit.\n"
             "Upload the unit's setup over them?")
        : tr("The connection is back, but another unit answers:\n%1\n"
             "Upload its setup over the editor?").arg(id.caption);
    return Dialogs::askYesNo(&m_window, text, tr("Confirm"));
}
