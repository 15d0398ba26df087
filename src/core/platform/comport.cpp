/*
 * Turns a failed port open into a two-line message: what could not be opened, then why and what to
 * do. Where the caller names no cause, classifyPath() combines the serial layer's error kind with
 * what the device file shows, and classify() decides. The cause then picks the text, in
 * explanation() for COMn or in namedExplanation() for a port chosen by name. Nothing is kept
 * between calls, so a message describes the device as it is when the message is built.
 */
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
        // One arg() call fills all the places in a single pass, so a "%1" inside the device path
        // is not replaced in turn. Both %3 become the variable's name.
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

// The second line for a port chosen by its name.
QString namedExplanation(const QString &device, OpenFailure failure, const QString &reason)
{
    switch (failure) {
    case OpenFailure::NoDevice:
        return tr("%1 does not exist. Connect the adapter, or choose another port.").arg(device);
    case OpenFailure::NoPermission:
        return tr("%1: permission denied. Join the dialout group with "
                  "\"sudo usermod -aG dialout $USER\", then log in again.")
            .arg(device);
    case OpenFailure::InUse:
        return tr("%1 is in use by another program. Close that program, then try again.")
            .arg(device);
    case OpenFailure::Other:
        break;
    }
    return tr("%1: %2").arg(device, reason);
}

// Classifies with the device file of a port chosen by its name.
OpenFailure classifyPath(const QString &device, QSerialPort::SerialPortError kind)
{
#ifdef Q_OS_WIN
    // With both answers given as true the error kind alone decides: DeviceNotFoundError gives
    // NoDevice, PermissionError gives InUse, the rest Other.
    Q_UNUSED(device)
    return classify(kind, true, true);
#else
    if (NetworkSerialPort::isNetworkName(device))
        return OpenFailure::Other;
    const QFileInfo info(device);
    return classify(kind, info.exists(), info.isReadable() && info.isWritable());
#endif
}

// Classifies with the device file of COMn (Windows ports and serial device
// servers have none to ask: their reason stands).
OpenFailure classifyDevice(int n, QSerialPort::SerialPortError kind)
{
    return classifyPath(device(n), kind);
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
    // A variable set to nothing counts as not set. Another value is taken unchecked, so COMn may
    // also lead to a network name.
    if (!chosen.isEmpty())
        return chosen;
    // COM1 is /dev/ttyS0 and COM4 is /dev/ttyS3.
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
#endif
}

OpenFailure classify(QSerialPort::SerialPortError kind, bool exists, bool accessible)
{
    // The order matters, because PermissionError alone is ambiguous: with `accessible` false it
    // ends as NoPermission, with `accessible` true as InUse.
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
    // UnknownError matches neither kind that classify() tests, so InUse cannot result here: the
    // device file decides, or the reason is shown as Other.
    return openFailureMessage(n, classifyDevice(n, QSerialPort::UnknownError), reason);
}

QString openFailureMessage(const QString &device, const SerialPort &port)
{
    return tr("Cannot open %1").arg(device) + QLatin1Char('\n')
        + namedExplanation(device, classifyPath(device, port.openError()), port.errorString());
}

} // namespace ComPort
