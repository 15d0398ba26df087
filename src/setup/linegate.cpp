/*
 * Runs an operation at once on a free line, otherwise looks again by single-shot timer until the
 * channel is no longer busy.
 */
#include "setup/linegate.h"

#include "link/channel.h"
#include "setup/child.h"
#include "startup/session.h"

#include <QTimer>

LineGate::LineGate(Child &window, QObject *parent) : QObject(parent), m_window(window) {}

void LineGate::run(const std::function<void()> &operation)
{
    Channel *channel = m_window.session().channel;
    if (!channel || m_waiting)
        return;
    if (!channel->isBusy()) {
        operation();
        return;
    }
    m_waiting = true;
    m_window.stopPositionTimer();
    m_window.setEnabled(false);
    QTimer::singleShot(RetryMs, this, [this, operation] {
        // Cleared first, since run() returns at once while it is set.
        m_waiting = false;
        run(operation);
    });
}
