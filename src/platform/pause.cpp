/*
 * Blocks the calling thread without running its events; zero or less returns at once.
 */
#include "platform/pause.h"

#include <QThread>

namespace Pause {
void sleep(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}
} // namespace Pause
