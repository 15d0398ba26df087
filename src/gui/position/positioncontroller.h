#pragma once

#include "core/position/positionpoller.h"
#include "core/position/zerooperation.h"
#include "gui/host/controllercontext.h"

#include <QDateTime>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

class PositionTrendWindow;
class PositionView;
struct SetupRecord;

// The main window's live position: on each tick of the position timer the
// read-out and, on the "limits" tab, one limit indicator; and the zero button.
// Both run as jobs on the session's line; what they found is shown once the
// job is done. A read-out without a valid reply for SilenceMs turns grey, and
// at once while the port is closed (the line failed), when no request is
// sent. Every tick's answers also go to the position trend window, which
// records from the start whether shown or not ("Position &Trend" shows it).
class PositionController : public QObject
{
    Q_OBJECT
public:
    static constexpr int SilenceMs = 1000;
    using Clock = std::function<QDateTime()>;

    PositionController(const ControllerContext &context, PositionView &view,
                       QObject *parent = nullptr);

    // The time of day for the silence; QDateTime::currentDateTime unless
    // replaced (tests).
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // The zero operation's pauses; Pause::sleep unless replaced (tests).
    void setSleep(ZeroOperation::Sleep sleep) { m_sleep = std::move(sleep); }
    PositionTrendWindow *trendWindow() const { return m_trend; }

    // "Inches", "Millimeters", "Centimeters" for the unit's "IN", "MM",
    // "CM"; empty for anything else (a read that failed).
    static QString unitName(const QString &units);

public slots:
    // One tick of the position timer.
    void tick();
    // "Zero Position".
    void zero();
    // Another page was chosen: whether the limits page shows counts for
    // the reply still on its way.
    void followPages();
    // "Position &Trend".
    void showTrend();

private:
    struct PollerSlot;

    bool lineDown() const;
    void poll();
    void showTick(const PositionPoller::Tick &result);
    void judgeSilence(const QDateTime &now);
    void showLimit(int index, PositionPoller::LimitState state);
    void attachTrend();
    void showZero(const SetupRecord &record, ZeroOperation::Outcome outcome,
                  const QString &message);

    ControllerContext m_context;
    PositionView &m_view;
    // Made by the first tick's job, when the line and the node are known;
    // it keeps the index of the limit switch polled last for the life of the
    // window. Only jobs touch it, one at a time, on the line's side.
    std::shared_ptr<PollerSlot> m_poller;
    // Whether the "limits" tab is shown, kept by the window's thread for the
    // jobs, which look at it once the position reply is in.
    std::shared_ptr<std::atomic<bool>> m_limitsShown;
    ZeroOperation::Sleep m_sleep;
    Clock m_clock;
    // Since when no valid reply came: the last reply, or the first tick
    // after the timer was stopped; and when the last tick ran.
    QDateTime m_quietSince;
    QDateTime m_lastTick;
    // The line has failed once: from then on a port found closed means the
    // line is down.
    bool m_lineFailed = false;
    PositionTrendWindow *m_trend;
};
