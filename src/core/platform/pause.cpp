#include "platform/pause.h"

#include <QThread>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace Pause {
void sleep(int ms)
{
    if (ms <= 0)
        return;
#ifdef Q_OS_LINUX
    // The default timer slack (50 us) lets every short pause run over by
    // about that much, and a transfer makes two pauses per request. Only
    // this sleep is made precise; the thread's timers keep their slack.
    const int slack = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    const bool precise = slack > 1 && ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0;
    QThread::msleep(static_cast<unsigned long>(ms));
    if (precise)
        ::prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(slack), 0, 0, 0);
#else
    QThread::msleep(static_cast<unsigned long>(ms));
#endif
}
} // namespace Pause
