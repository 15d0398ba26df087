#include "gui/app/reconnector.h"

#include "core/link/channel.h"
#include "core/link/line.h"
#include "core/platform/serialport.h"
#include "core/setup/devicetype.h"
#include "core/setup/setupdocument.h"
#include "core/startup/identifier.h"
#include "core/startup/session.h"
#include "core/transfer/commandset.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/mainwindow/mainwindowstartup.h"
#include "gui/mainwindow/unitcaption.h"
#include "gui/platform/dialogs.h"

#include <QPointer>
#include <QTimer>
#include <memory>

// What a reopen job found: whether there is a port at all, whether it
// opened, and the unit that answered on it.
struct Reconnector::Reopened
{
    bool portless = false;
    bool opened = false;
    Identification id;
};

Reconnector::Reconnector(MainWindow &window)
    : QObject(&window), m_window(window)
{
    connect(&line(), &Line::failed, this, &Reconnector::onLineFailed);
    connect(&window, &MainWindow::reconnectRequested, this, &Reconnector::reconnectNow);
    connect(&window, &MainWindow::positionTick, this, &Reconnector::rememberDevice);
    connect(&m_watcher, &PortWatcher::deviceBack, this, &Reconnector::reopen);
}

QString Reconnector::reconnectingSuffix()
{
    return tr(" - reconnecting");
}

Line &Reconnector::line() const
{
    return m_window.session().lineRef();
}

// The device's stable name can only be found while the device is there: it
// is looked up once the line runs.
void Reconnector::rememberDevice()
{
    const Line &current = line();
    if (!m_reconnecting && current.isOpen() && !current.portName().isEmpty()
        && current.portName() != m_watcher.device())
        m_watcher.setDevice(current.portName());
}

// Handled at once, before any box about the failure: the watch must not
// wait for someone to answer it.
void Reconnector::onLineFailed(const QString &reason)
{
    line().recordEvent(tr("Line failed: %1").arg(reason));
    if (m_reconnecting)
        return;
    beginReconnecting();
    m_watcher.startWatching();
}

void Reconnector::beginReconnecting()
{
    if (m_reconnecting)
        return;
    m_window.setWindowTitle(m_window.windowTitle() + reconnectingSuffix());
    m_reconnecting = true;
    line().recordEvent(tr("Reconnecting"));
}

void Reconnector::reconnectNow()
{
    if (!line().ready() || m_reopening)
        return;
    m_watcher.stop();
    const QString path = m_watcher.device().isEmpty() ? line().portName() : m_watcher.device();
    beginReconnecting();
    reopen(path);
}

// Opens the device that came back (closing the port first when it is still
// open) and identifies the unit on it, as one job.
void Reconnector::reopen(const QString &path)
{
    if (!line().ready() || m_reopening || !m_reconnecting)
        return;
    m_reopening = true;
    auto result = std::make_shared<Reopened>();
    const QString nodeid = m_window.session().connection.nodeid;
    const int commport = m_window.session().connection.commport;
    Line::Job job = [result, path, nodeid, commport](const LineAccess &access) {
        SerialPort *port = access.port;
        if (!port) {
            result->portless = true;
            return;
        }
        if (port->isOpen())
            port->close();
        port->setPortName(path);
        result->opened = port->open();
        if (!result->opened)
            return;
        result->id = Identifier::identify(*access.channel, nodeid, commport);
        if (result->id.found)
            access.channel->setWritedelay(result->id.writedelay);
        else
            port->close();
    };
    QPointer<Reconnector> self(this);
    line().run(std::move(job), [self, path, result] {
        if (self)
            self->reopened(path, *result);
    });
}

// A device that cannot be opened yet is watched for again; a unit that does
// not answer yet (switched off behind its adapter) is asked again after
// RetryMs, not on every look.
void Reconnector::reopened(const QString &path, const Reopened &result)
{
    m_reopening = false;
    if (result.portless) {
        m_reconnecting = false;
        m_window.refreshCaption();
        return;
    }
    if (!result.opened) {
        m_watcher.startWatching();
        return;
    }
    if (!result.id.found) {
        QTimer::singleShot(RetryMs, this, [this] {
            if (m_reconnecting && !m_reopening)
                m_watcher.startWatching();
        });
        return;
    }
    m_watcher.setDevice(path);
    line().recordEvent(tr("Reconnected to %1").arg(path));
    resume(result.id);
}

// The caption names the unit that answers. Its setup is read as at
// start-up unless that would lose the editor's work or the user keeps the
// editor for another model. The line polls again while a box asks.
void Reconnector::resume(const Identification &id)
{
    m_reconnecting = false;
    const UnitIdentity unit = MainWindowStartup::identityOf(id);
    m_window.session().unit = unit;
    m_window.refreshCaption();
    m_window.startPositionTimer();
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
// back what the window shows, and nothing else. Jobs run in order, so the
// upload given after this reads the unit once it is back.
void Reconnector::restoreLinearity()
{
    if (!DeviceType::has(m_window.document().identity().qmxtype, DeviceType::typelinear))
        return;
    const bool on = m_window.document().breakpoints().linearity == 1;
    const QString nodeid = m_window.session().connection.nodeid;
    line().run([on, nodeid](const LineAccess &access) {
        for (const QString &code : {CommandSet::WriteEnable,
                                    on ? CommandSet::LinearityOn : CommandSet::LinearityOff,
                                    CommandSet::WriteProtect})
            access.channel->sendmessage(CommandSet::request(nodeid, code));
    });
}
