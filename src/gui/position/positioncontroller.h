#pragma once

#include "core/position/positionpoller.h"
#include "core/position/zerooperation.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <memory>

class MainWindow;
class LineGate;
class PositionReadout;
class PositionTrendWindow;

// The main window's live position: on each tick of the position timer the
// read-out and, on the "limits" tab, one limit indicator; and the zero button.
// A read-out without a valid reply for SilenceMs turns grey; while the port
// is closed (the line failed) no request is sent. Every tick's answers also
// go to the position trend window, which records from the start whether
// shown or not ("Position &Trend" shows it).
class PositionController : public QObject
{
    Q_OBJECT
public:
    static constexpr int SilenceMs = 1000;
    using Clock = std::function<QDateTime()>;

    explicit PositionController(MainWindow &window);

    // The time of day for the silence; QDateTime::currentDateTime unless
    // replaced (tests).
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // The zero operation's pauses; Pause::sleep unless replaced (tests).
    void setSleep(ZeroOperation::Sleep sleep) { m_sleep = std::move(sleep); }
    PositionTrendWindow *trendWindow() const { return m_trend; }

    // "Inches", "Millimeters", "Centimeters" for the unit's "IN", "MM",
    // "CM"; empty for anything else (a read that failed).
    static QString unitName(const QString &units);

private:
    void tick();
    bool lineDown() const;
    void poll();
    void judgeSilence(const QDateTime &now);
    PositionReadout *readout() const;
    void showLimit(int index, PositionPoller::LimitState state);
    void attachTrend();
    void requestZero();
    void zero();

    MainWindow &m_window;
    // Made on the first tick, when the line and the node are known; it keeps
    // the index of the limit switch polled last for the life of the window.
    std::unique_ptr<PositionPoller> m_poller;
    ZeroOperation::Sleep m_sleep;
    bool m_ticking = false;
    Clock m_clock;
    // Since when no valid reply came: the last reply, or the first tick
    // after the timer was stopped; and when the last tick ran.
    QDateTime m_quietSince;
    QDateTime m_lastTick;
    LineGate *m_gate;
    PositionTrendWindow *m_trend;
};
