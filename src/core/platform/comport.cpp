#include "core/platform/comport.h"

#include "core/platform/networkserialport.h"
#include "core/platform/serialport.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ComPort {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ComPort", text);
}

// The second line of the failure message: where COMn leads and what to do.
QString explanation(int n, const QString &device, OpenFailure failure, const QString &reason)
{
#ifdef Q_OS_WIN
    Q_UNUSED(n)
    switch (failure) {
    case OpenFailure::NoDevice:
        return tr("%1 does not exist. Connect the adapter, or choose another port.").arg(device);
    case OpenFailure::InUse:
        return tr("%1 is in use by another program. Close that program, then try again.")
            .arg(device);
    default:
        return tr("%1: %2").arg(device, reason);
    }
#else
    const QString com = QString::number(n);
    switch (failure) {
    case OpenFailure::NoDevice:
        return tr("COM%1 is %2, which does not exist. Connect the adapter, or set %3 "
                  "to its device (for example %3=/dev/ttyUSB0).")
            .arg(com, device, variableName(n));
    case OpenFailure::NoPermission:
        return tr("COM%1 is %2: permission denied. Join the dialout group with "
                  "\"sudo usermod -aG dialout $USER\", then log in again.")
            .arg(com, device);
    case OpenFailure::InUse:
        return tr("COM%1 is %2, which another program is using. Close that program, "
                  "then try again.")
            .arg(com, device);
    case OpenFailure::Other:
        break;
    }
    return tr("COM%1 is %2: %3").arg(com, device, reason);
#endif
}

// Classifies with the device file of COMn (Windows ports have none to ask).
OpenFailure classifyDevice(int n, QSerialPort::SerialPortError kind)
{
#ifdef Q_OS_WIN
    Q_UNUSED(n)
    return classify(kind, true, true);
#else
    // A serial device server has no device file to ask: its reason stands.
    if (NetworkSerialPort::isNetworkName(device(n)))
        return OpenFailure::Other;
    const QFileInfo info(device(n));
    return classify(kind, info.exists(), info.isReadable() && info.isWritable());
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
    const QString chosen = qEnvironmentVariable(variableName(n).toLatin1().constData());
    if (!chosen.isEmpty())
        return chosen;
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
#endif
}

OpenFailure classify(QSerialPort::SerialPortError kind, bool exists, bool accessible)
{
    if (kind == QSerialPort::DeviceNotFoundError || !exists)
        return OpenFailure::NoDevice;
    if (!accessible)
        return OpenFailure::NoPermission;
    if (kind == QSerialPort::PermissionError)
        return OpenFailure::InUse;
    return OpenFailure::Other;
}

QString openFailureMessage(int n, OpenFailure failure, const QString &reason)
{
    return tr("Cannot open COM%1").arg(n) + QLatin1Char('\n')
        + explanation(n, device(n), failure, reason);
}

QString openFailureMessage(int n, const SerialPort &port)
{
    return openFailureMessage(n, classifyDevice(n, port.openError()), port.errorString());
}

QString openFailureMessage(int n, const QString &reason)
{
    return openFailureMessage(n, classifyDevice(n, QSerialPort::UnknownError), reason);
}

} // namespace ComPort
