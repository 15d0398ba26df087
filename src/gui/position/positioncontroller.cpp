#include "gui/position/positioncontroller.h"

#include "core/link/channel.h"
#include "gui/platform/dialogs.h"
#include "core/platform/serialport.h"
#include "gui/position/positiontrendwindow.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/mainwindow/linegate.h"
#include "gui/setup/generalpage.h"
#include "gui/widgets/limitindicator.h"
#include "gui/widgets/positionreadout.h"
#include "core/setup/setupdocument.h"
#include "core/startup/session.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace {
const QColor OnColor(238, 0, 0);
const QColor OffColor(85, 0, 0);
} // namespace

PositionController::PositionController(MainWindow &window)
    : QObject(&window)
    , m_window(window)
    // UTC: local times are converted through the time zone on every
    // comparison, and a tick compares several.
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
    , m_gate(new LineGate(window, this))
    , m_trend(new PositionTrendWindow(&window))
{
    connect(&window, &MainWindow::positionTick, this, &PositionController::tick);
    connect(&window, &MainWindow::zeroRequested, this, &PositionController::requestZero);
    attachTrend();
}

void PositionController::attachTrend()
{
    const SetupDocument &document = m_window.document();
    const auto followUnit = [this, &document] {
        m_trend->setUnitText(unitName(document.unitRecord().Units));
    };
    followUnit();
    connect(&document, &SetupDocument::unitRecordChanged, m_trend, followUnit);
    connect(m_window.menuItem(QStringLiteral("menutrend")), &QAction::triggered, m_trend,
            &PositionTrendWindow::open);
}

// The unit's own units: what it read the position in. A choice in the
// editor that was not downloaded does not count.
QString PositionController::unitName(const QString &units)
{
    if (units == QLatin1String("IN"))
        return tr("Inches");
    if (units == QLatin1String("MM"))
        return tr("Millimeters");
    if (units == QLatin1String("CM"))
        return tr("Centimeters");
    return QString();
}

void PositionController::tick()
{
    Channel *channel = m_window.session().channel;
    // A tick that falls due while this one waits for a reply is dropped; the
    // poller also skips when any other exchange holds the line.
    if (!channel || m_ticking)
        return;
    const QScopedValueRollback<bool> ticking(m_ticking, true);
    const QDateTime now = m_clock();
    // A timer that was stopped (a transfer) does not count as silence.
    if (!m_quietSince.isValid() || m_lastTick.msecsTo(now) > SilenceMs)
        m_quietSince = now;
    m_lastTick = now;
    if (!lineDown())
        poll();
    judgeSilence(m_clock());
}

// The port closed by itself: requests would only time out, one after another.
bool PositionController::lineDown() const
{
    const SerialPort *port = m_window.session().port;
    return port && !port->isOpen();
}

void PositionController::poll()
{
    if (!m_poller)
        m_poller = std::make_unique<PositionPoller>(*m_window.session().channel,
                                                    m_window.session().connection.nodeid);
    // The unit formats the position with its own places, whatever the
    // editor holds. The tab is looked at after the position reply: a tab
    // chosen while the request waited counts.
    const SetupRecord &unit = m_window.document().unitRecord();
    const PositionPoller::Tick result = m_poller->tick(unit.Places, [this] {
        return m_window.selectedTabKey() == QLatin1String("limits");
    });
    if (result.readout) {
        m_quietSince = m_clock();
        if (PositionReadout *shown = readout()) {
            shown->showText(*result.readout);
            shown->showAnswering();
        } else {
            m_window.positionReadout()->setText(*result.readout);
        }
    }
    if (result.limitindex >= 0)
        showLimit(result.limitindex, result.limitState);
    m_trend->takeTick(result);
}

void PositionController::judgeSilence(const QDateTime &now)
{
    PositionReadout *shown = readout();
    if (shown && m_quietSince.msecsTo(now) >= SilenceMs)
        shown->showSilent(m_quietSince);
}

PositionReadout *PositionController::readout() const
{
    return qobject_cast<PositionReadout *>(m_window.positionReadout());
}

void PositionController::showLimit(int index, PositionPoller::LimitState state)
{
    if (state == PositionPoller::LimitState::On)
        m_window.limitIndicator(index)->setColor(OnColor);
    else if (state == PositionPoller::LimitState::Off)
        m_window.limitIndicator(index)->setColor(OffColor);
}

// The zero starts only once the line is free of a waiting position request.
void PositionController::requestZero()
{
    m_gate->run([this] { zero(); });
}

// The unit's direction sense decides the sign; the unit took the new
// offset, so it is the unit's value in the document as well.
void PositionController::zero()
{
    Session &session = m_window.session();
    SetupDocument &document = m_window.document();
    m_window.beginLineOperation(false, false);
    ZeroOperation operation(*session.channel, session.connection.nodeid);
    operation.setSleep(m_sleep);
    SetupRecord record = document.unitRecord();
    const ZeroOperation::Outcome outcome = operation.zero(record);
    if (outcome == ZeroOperation::Outcome::Zeroed) {
        document.setUnitValue(QStringLiteral("Offset"), record.Offset);
        // Put there by the program: only keystrokes in the box mark a change.
        m_window.generalPage()->offsetEdit()->setText(record.Offset);
    }
    // The unit may now run with another offset than the one it had.
    if (outcome == ZeroOperation::Outcome::OffsetLost)
        document.markIncomplete();
    m_window.endLineOperation();
    // After the window is live again, so the box can be answered.
    const QString message = ZeroOperation::message(outcome);
    if (!message.isEmpty())
        Dialogs::showMessage(&m_window, message);
}
