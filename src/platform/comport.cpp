/*
 * Turns a port number into the name of a system device and words the message for a failed open.
 * openFailureMessage() takes the name from device(), so the text shows the same choice,
 * environment variable included.
 */
#include "platform/comport.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ComPort {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ComPort", text);
}

// The second line of the failure message: where COMn leads and what to do.
QString explanation(int n, const QString &device, const QString &reason)
{
#ifdef Q_OS_WIN
    Q_UNUSED(n)
    return tr("%1: %2").arg(device, reason);
#else
    const QFileInfo info(device);
    // exists() follows symbolic links, so a link whose target is gone counts as missing too.
    if (!info.exists()) {
        return tr("COM%1 is %2, which does not exist. Connect the adapter, or set %3 "
                  "to its device (for example %3=/dev/ttyUSB0).")
            .arg(n)
            .arg(device, variableName(n));
    }
    // Without its first letter the word matches "Permission" and "permission" alike; a reason in
    // another language would slip through, so the file's own access is tested as well.
    if (reason.contains(QStringLiteral("ermission")) || !info.isReadable() || !info.isWritable()) {
        return tr("COM%1 is %2: permission denied. Join the dialout group with "
                  "\"sudo usermod -aG dialout $USER\", then log in again.")
            .arg(n)
            .arg(device);
    }
    return tr("COM%1 is %2: %3").arg(n).arg(device, reason);
#endif
}

} // namespace

QString variableName(int n)
{
    return QStringLiteral("QMX_COM%1").arg(n);
}

QString device(int n)
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(n);
#else
    // A variable set to an empty text counts as not set, and COM1 then gives /dev/ttyS0.
    const QString chosen = qEnvironmentVariable(variableName(n).toLatin1().constData());
    if (!chosen.isEmpty())
        return chosen;
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
#endif
}

QString openFailureMessage(int n, const QString &reason)
{
    return tr("Cannot open COM%1").arg(n) + QLatin1Char('\n') + explanation(n, device(n), reason);
}

} // namespace ComPort
