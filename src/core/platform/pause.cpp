#include "core/platform/pause.h"

#include <QElapsedTimer>
#include <QThread>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace {
// The default timer slack (50 us) lets every short pause run over by about
// that much, and a transfer makes two pauses per request. Only these sleeps
// are made precise; the thread's timers keep their slack.
class PreciseSleeps
{
public:
    PreciseSleeps()
    {
#ifdef Q_OS_LINUX
        m_slack = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
        m_changed = m_slack > 1 && ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0;
#endif
    }
    ~PreciseSleeps()
    {
#ifdef Q_OS_LINUX
        if (m_changed)
            ::prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(m_slack), 0, 0, 0);
#endif
    }
    PreciseSleeps(const PreciseSleeps &) = delete;
    PreciseSleeps &operator=(const PreciseSleeps &) = delete;

private:
    int m_slack = 0;
    bool m_changed = false;
};
} // namespace

namespace {
// How often a sleep looks at its thread's stop flag.
const int StopCheckMs = 20;
thread_local const std::atomic<bool> *stopFlag = nullptr;
} // namespace

namespace Pause {
void sleep(int ms)
{
    if (!stopFlag) {
        hold(ms);
        return;
    }
    QElapsedTimer slept;
    slept.start();
    for (qint64 rest = ms; rest > 0 && !*stopFlag; rest = ms - slept.elapsed())
        hold(int(qMin<qint64>(rest, StopCheckMs)));
}

void hold(int ms)
{
    if (ms <= 0)
        return;
    const PreciseSleeps precise;
    QThread::msleep(static_cast<unsigned long>(ms));
}

void setStopFlag(const std::atomic<bool> *flag)
{
    stopFlag = flag;
}

void sleepRest(int ms, const QElapsedTimer &since)
{
    if (ms <= 0)
        return;
    const PreciseSleeps precise;
    // Read after the slack is set, so that setting it is part of the pause.
    const qint64 restUs = qint64(ms) * 1000 - since.nsecsElapsed() / 1000;
    if (restUs > 0)
        QThread::usleep(static_cast<unsigned long>(restUs));
}
} // namespace Pause
