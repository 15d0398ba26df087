#include "gui/app/reconnector.h"

#include "core/link/channel.h"
#include "core/link/line.h"
#include "core/platform/serialport.h"
#include "core/data/devicetype.h"
#include "core/setup/setupdocument.h"
#include "core/startup/identifier.h"
#include "core/startup/session.h"
#include "core/data/breakpointtable.h"
#include "gui/host/editorview.h"
#include "gui/host/jobhost.h"
#include "gui/host/userboxes.h"
#include "gui/mainwindow/mainwindowstartup.h"
#include "gui/transfer/workquestion.h"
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

Reconnector::Reconnector(const ControllerContext &context, QObject *parent)
    : QObject(parent), m_context(context)
{
    connect(&line(), &Line::failed, this, &Reconnector::onLineFailed);
    connect(&m_watcher, &PortWatcher::deviceBack, this, &Reconnector::reopen);
}

QString Reconnector::reconnectingSuffix()
{
    return tr(" - reconnecting");
}

Line &Reconnector::line() const
{
    return m_context.session.lineRef();
}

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
    m_context.editor.showCaptionNote(reconnectingSuffix());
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
    const QString nodeid = m_context.session.connection.nodeid;
    const QString portName = m_context.session.connection.portName();
    Line::Job job = [result, path, nodeid, portName](const LineAccess &access) {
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
        result->id = Identifier::identify(*access.channel, nodeid, portName);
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
        m_context.editor.refreshCaption();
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

// The caption names the unit that answers, and the read-out is asked for at
// once. The setup is read after it unless that would lose the editor's work
// or the user keeps the editor for another model; the line polls while a
// box asks.
void Reconnector::resume(const Identification &id)
{
    m_reconnecting = false;
    const UnitIdentity unit = MainWindowStartup::identityOf(id);
    m_context.session.unit = unit;
    forgetLinearity();
    m_context.editor.refreshCaption();
    m_context.jobs.startPositionTimer();
    emit reconnected();
    emit pollWanted();
    if (!unit.sameModel(m_context.document.identity())) {
        ask(tr("The connection is back, but another unit answers:\n%1\n"
               "The editor holds the setup of:\n%2\n"
               "Set the window up for the unit that answers and read its setup?")
                .arg(UnitCaption::model(unit), UnitCaption::model(m_context.document.identity())),
            &Reconnector::takeOtherModel);
    } else if (const WorkQuestion work(m_context.document); work.holdsWork()) {
        ask(tr("The connection is back.") + QLatin1Char(' ')
                + work.question(tr("Read the unit's setup over it?")),
            &Reconnector::readSetup);
    } else {
        withdrawQuestion();
        readSetup();
    }
}

// One question at a time: an older one is closed unanswered. A Yes acts on
// the line as it is when given; while the line is away again it does
// nothing, and the return asks anew.
void Reconnector::ask(const QString &text, void (Reconnector::*onYes)())
{
    withdrawQuestion();
    QPointer<Reconnector> self(this);
    m_question = Dialogs::askLater(
        m_context.boxes.owner(), text, Dialogs::confirmTitle(), Dialogs::Kind::YesNoDefaultNo,
        [self, onYes](bool yes) {
            if (!self)
                return;
            self->m_question = nullptr;
            if (yes && !self->m_reconnecting && self->line().isOpen())
                (self.data()->*onYes)();
        });
}

void Reconnector::withdrawQuestion()
{
    if (!m_question)
        return;
    QMessageBox *box = m_question;
    m_question = nullptr;
    QObject::disconnect(box, &QDialog::finished, nullptr, nullptr);
    box->hide();
    box->deleteLater();
}

void Reconnector::readSetup()
{
    emit uploadWanted();
    m_context.editor.refreshCaption();
}

// The window is set up for the unit on the line, then reads it.
void Reconnector::takeOtherModel()
{
    m_context.editor.adaptToUnit(m_context.session.unit);
    readSetup();
}

// The unit may have had its linearization switched while it was away, and
// it has no request that reads it: the window says it is not known, and
// nothing is written until the user switches it.
void Reconnector::forgetLinearity()
{
    if (DeviceType::has(m_context.document.identity().qmxtype, DeviceType::typelinear))
        m_context.document.setLinearity(BreakpointTable::LinearityUnknown);
}
