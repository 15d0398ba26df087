/*
 * Starts an operation directly on a free line, or else polls through a chain of single-shot
 * timers, so the event loop keeps running and the exchange can finish. `m_waiting` spans the whole
 * wait and turns further calls of run() away. Without a channel run() does nothing and calls
 * neither function.
 */
#include "gui/mainwindow/linegate.h"

#include "core/link/channel.h"
#include "gui/mainwindow/mainwindow.h"
#include "core/startup/session.h"

#include <QTimer>
#include <algorithm>

LineGate::LineGate(MainWindow &window, QObject *parent)
    : LineGate(
        window,
        [&window](bool held) {
            if (held) {
                window.stopPositionTimer();
                window.setEnabled(false);
            } else {
                window.setEnabled(true);
                window.startPositionTimer();
            }
        },
        0, parent)
{
}

LineGate::LineGate(MainWindow &window, Hold hold, int limitMs, QObject *parent)
    : QObject(parent), m_window(window), m_hold(std::move(hold)), m_limitMs(limitMs)
{
}

void LineGate::run(const std::function<void()> &operation, const std::function<void()> &gaveUp)
{
    if (!m_window.session().channel || m_waiting)
        return;
    if (lineFree()) {
        operation();
        return;
    }
    m_waiting = true;
    m_deadline = m_limitMs > 0 ? QDeadlineTimer(m_limitMs, Qt::PreciseTimer)
                               : QDeadlineTimer(QDeadlineTimer::Forever);
    m_hold(true);
    lookAgain(operation, gaveUp);
}

bool LineGate::lineFree() const
{
    const Channel *channel = m_window.session().channel;
    return channel && !channel->isBusy();
}

// The last look falls on the limit itself, so the wait never outlasts it.
void LineGate::lookAgain(const std::function<void()> &operation,
                         const std::function<void()> &gaveUp)
{
    // With a limit of 12 ms the looks come after about 5, 10 and 12 ms. A forever deadline gives
    // -1 as its remaining time, which the clamp would turn into 0, hence its own branch.
    const int next = m_deadline.isForever()
        ? RetryMs
        : int(std::clamp<qint64>(m_deadline.remainingTime(), 0, RetryMs));
    // Both functions are captured by value: the caller's may be gone when the timer fires.
    QTimer::singleShot(next, Qt::PreciseTimer, this, [this, operation, gaveUp] {
        const bool free = lineFree();
        if (!free && !m_deadline.hasExpired()) {
            lookAgain(operation, gaveUp);
            return;
        }
        // Cleared before the callbacks, so either may call run() again.
        m_waiting = false;
        m_hold(false);
        if (free)
            operation();
        else if (gaveUp)
            gaveUp();
    });
}
