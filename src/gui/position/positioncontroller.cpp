#include "gui/position/positioncontroller.h"

#include "core/link/line.h"
#include "core/platform/serialport.h"
#include "core/setup/setupdocument.h"
#include "core/startup/session.h"
#include "gui/host/editorview.h"
#include "gui/host/jobhost.h"
#include "gui/host/positionview.h"
#include "gui/host/userboxes.h"
#include "gui/position/positiontrendwindow.h"

#include <QPointer>

struct PositionController::PollerSlot
{
    std::unique_ptr<PositionPoller> poller;
};

PositionController::PositionController(const ControllerContext &context, PositionView &view,
                                       QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_view(view)
    , m_poller(std::make_shared<PollerSlot>())
    , m_limitsShown(std::make_shared<std::atomic<bool>>(false))
    // UTC: local times are converted through the time zone on every
    // comparison, and a tick compares several.
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
    , m_trend(new PositionTrendWindow(context.boxes.owner()))
{
    m_limitsShown->store(m_view.limitsShown());
    // Nothing comes over a failed line: the read-out goes grey at once.
    connect(&context.session.lineRef(), &Line::failed, this, [this] {
        m_lineFailed = true;
        if (m_quietSince.isValid())
            m_view.showSilent(m_quietSince);
    });
    attachTrend();
}

void PositionController::followPages()
{
    m_limitsShown->store(m_view.limitsShown());
}

void PositionController::showTrend()
{
    m_trend->open();
}

void PositionController::attachTrend()
{
    const SetupDocument &document = m_context.document;
    const auto followUnit = [this, &document] {
        m_trend->setUnitText(unitName(document.unitRecord().Units));
    };
    followUnit();
    connect(&document, &SetupDocument::unitRecordChanged, m_trend, followUnit);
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
    Line &line = m_context.session.lineRef();
    if (!line.ready())
        return;
    const QDateTime now = m_clock();
    // A timer that was stopped (a transfer) does not count as silence.
    if (!m_quietSince.isValid() || m_lastTick.msecsTo(now) > SilenceMs)
        m_quietSince = now;
    m_lastTick = now;
    judgeSilence(now);
    // Ticks never pile up behind the line: one that falls due while the last
    // tick or any other job is still pending is dropped.
    if (line.pending() > 0 || lineDown())
        return;
    poll();
}

// The line failed and the port was closed when the last job ended: requests
// would only time out, one after another.
bool PositionController::lineDown() const
{
    return m_lineFailed && !m_context.session.lineRef().isOpen();
}

void PositionController::poll()
{
    // The unit formats the position with its own places, whatever the
    // editor holds. The tab is looked at after the position reply: a tab
    // chosen while the request waited counts.
    const QString places = m_context.document.unitRecord().Places;
    const QString nodeid = m_context.session.connection.nodeid;
    m_limitsShown->store(m_view.limitsShown());
    auto result = std::make_shared<PositionPoller::Tick>();
    Line::Job job = [slot = m_poller, shown = m_limitsShown, result, places,
                     nodeid](const LineAccess &access) {
        // The port may have closed since the last job ended (the line
        // failed): nothing is sent into it, and the tick shows nothing.
        if (access.port && !access.port->isOpen())
            return;
        if (!slot->poller)
            slot->poller = std::make_unique<PositionPoller>(*access.channel, nodeid);
        *result = slot->poller->tick(places, [&shown] { return shown->load(); });
    };
    QPointer<PositionController> self(this);
    m_context.session.lineRef().run(std::move(job), [self, result] {
        if (self)
            self->showTick(*result);
    });
}

void PositionController::showTick(const PositionPoller::Tick &result)
{
    // A tick that was on its way when a transfer began shows nothing: the
    // read-out stays blank until the transfer is over.
    if (result.readout && !m_context.jobs.readoutBlanked()) {
        m_quietSince = m_clock();
        m_view.showPosition(*result.readout);
    }
    if (result.limitindex >= 0)
        showLimit(result.limitindex, result.limitState);
    m_trend->takeTick(result);
}

void PositionController::judgeSilence(const QDateTime &now)
{
    if (lineDown() || m_quietSince.msecsTo(now) >= SilenceMs)
        m_view.showSilent(m_quietSince);
}

void PositionController::showLimit(int index, PositionPoller::LimitState state)
{
    if (state != PositionPoller::LimitState::Unchanged)
        m_view.showLimit(index, state == PositionPoller::LimitState::On);
}

// The zero runs after whatever the line has to do first; the window stays
// held meanwhile. The unit's direction sense decides the sign.
void PositionController::zero()
{
    Line &line = m_context.session.lineRef();
    if (!line.ready())
        return;
    m_context.jobs.beginLineOperation(false, false);
    struct Result
    {
        SetupRecord record;
        ZeroOperation::Outcome outcome = ZeroOperation::Outcome::OffsetMissing;
        QString message;
    };
    auto result = std::make_shared<Result>();
    result->record = m_context.document.unitRecord();
    Line::Job job = [result, sleep = m_sleep,
                     nodeid = m_context.session.connection.nodeid](const LineAccess &access) {
        ZeroOperation operation(*access.channel, nodeid);
        operation.setSleep(sleep);
        result->outcome = operation.zero(result->record);
        result->message = ZeroOperation::message(result->outcome, operation.offset(),
                                                 operation.offsetBefore());
    };
    QPointer<PositionController> self(this);
    line.run(std::move(job), [self, result] {
        if (self)
            self->showZero(result->record, result->outcome, result->message);
    });
}

// The unit took the new offset, so it is the unit's value in the document
// as well, even when it may still be write-enabled.
void PositionController::showZero(const SetupRecord &record, ZeroOperation::Outcome outcome,
                                  const QString &message)
{
    SetupDocument &document = m_context.document;
    if (outcome == ZeroOperation::Outcome::Zeroed
        || outcome == ZeroOperation::Outcome::WriteEnabled) {
        document.setUnitValue(QStringLiteral("Offset"), record.Offset);
        // Shown as the program's own value: only keystrokes mark a change.
        m_context.editor.updateField(QStringLiteral("Offset"));
    }
    // The unit may now run with another offset than the one it had.
    if (outcome == ZeroOperation::Outcome::OffsetLost
        || outcome == ZeroOperation::Outcome::OffsetUnconfirmed
        || outcome == ZeroOperation::Outcome::OffsetNotSent)
        document.markIncomplete();
    m_context.jobs.endLineOperation();
    // After the window is live again, so the box can be answered.
    if (!message.isEmpty())
        m_context.boxes.tell(message);
}
