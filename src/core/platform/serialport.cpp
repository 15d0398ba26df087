/*
 * Looks for bytes before and after one sleep that arriving bytes don't shorten.
 */
#include "core/platform/serialport.h"

#include <QThread>

bool SerialPort::waitForReadyRead(int ms)
{
    if (bytesAvailable() > 0)
        return true;
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
    return bytesAvailable() > 0;
}
