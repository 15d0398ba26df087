#include "gui/app/reconnector.h"

#include "core/link/channel.h"
#include "gui/platform/dialogs.h"
#include "core/platform/serialport.h"
#include "core/setup/devicetype.h"
#include "gui/mainwindow/linegate.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/mainwindow/mainwindowstartup.h"
#include "core/setup/setupdocument.h"
#include "gui/mainwindow/unitcaption.h"
#include "core/startup/identifier.h"
#include "core/startup/session.h"
#include "core/transfer/commandset.h"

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
        m_window.setWindowTitle(m_window.windowTitle() + reconnectingSuffix());
    m_reconnecting = true;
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

// The caption names the unit that answers. Its setup is read as at
// start-up unless that would lose the editor's work or the user keeps the
// editor for another model.
void Reconnector::resume(const Identification &id)
{
    m_reconnecting = false;
    const UnitIdentity unit = MainWindowStartup::identityOf(id);
    m_window.session().unit = unit;
    if (!unit.sameModel(m_window.document().identity())) {
        if (mayTakeOtherModel(unit)) {
            m_window.adaptToUnit(unit);
            restoreLinearity();
            m_window.upload();
        }
    } else if (mayReadSameModel()) {
        restoreLinearity();
        m_window.upload();
    }
    m_window.refreshCaption();
    m_window.startPositionTimer();
}

bool Reconnector::mayReadSameModel()
{
    if (!m_window.document().holdsUnsentWork())
        return true;
    return Dialogs::askYesNoDefaultNo(
        &m_window,
        tr("The connection is back. The editor holds changes that are not in the unit.\n"
           "Read the unit's setup over them?"),
        Dialogs::confirmTitle());
}

bool Reconnector::mayTakeOtherModel(const UnitIdentity &unit)
{
    return Dialogs::askYesNoDefaultNo(
        &m_window,
        tr("The connection is back, but another unit answers:\n%1\n"
           "The editor holds the setup of:\n%2\n"
           "Set the window up for the unit that answers and read its setup?")
            .arg(UnitCaption::model(unit), UnitCaption::model(m_window.document().identity())),
        Dialogs::confirmTitle());
}

// The unit may have lost or changed its linearization while away: it gets
// back what the window shows, and nothing else.
void Reconnector::restoreLinearity()
{
    if (!DeviceType::has(m_window.document().identity().qmxtype, DeviceType::typelinear))
        return;
    Session &session = m_window.session();
    const bool on = m_window.document().breakpoints().linearity == 1;
    for (const QString &code : {CommandSet::WriteEnable,
                                on ? CommandSet::LinearityOn : CommandSet::LinearityOff,
                                CommandSet::WriteProtect})
        session.channel->sendmessage(CommandSet::request(session.connection.nodeid, code));
}
