#pragma once

#include "position/positionpoller.h"
#include "position/zerooperation.h"

#include <QObject>
#include <memory>

class MainWindow;
class LineGate;
class PositionTrendWindow;

// The main window's live position: on each tick of the position timer the
// read-out and, on the "limits" tab, one limit indicator; and the zero button.
// Every tick's answers also go to the position trend window, which records
// from the start whether shown or not ("Position &Trend" shows it).
class PositionController : public QObject
{
    Q_OBJECT
public:
    explicit PositionController(MainWindow &window);

    // The zero operation's pauses; Pause::sleep unless replaced (tests).
    void setSleep(ZeroOperation::Sleep sleep) { m_sleep = std::move(sleep); }
    PositionTrendWindow *trendWindow() const { return m_trend; }

private:
    void tick();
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
    LineGate *m_gate;
    PositionTrendWindow *m_trend;
};
