#pragma once

#include <QSerialPort>
#include <QString>

class SerialPort;

// The port list offers "COM1".."COM4". On Windows those are the ports
// themselves; elsewhere COMn is the device named by the environment variable
// QMX_COMn, or /dev/ttyS(n-1) when it is not set.
namespace ComPort {

// The device COMn stands for.
QString device(int n);
// Name of the variable that overrides COMn ("QMX_COM1").
QString variableName(int n);

// Why a port could not be opened, as the message tells it.
enum class OpenFailure {
    NoDevice,     // the device does not exist
    NoPermission, // the user may not read and write the device
    InUse,        // another program holds the device
    Other,        // anything else: the system's reason is shown
};

// From the serial layer's error kind and what the device file allows: a
// missing device, then a device the user may not use, then a refusal of an
// accessible device (the serial layer reports a port held by another
// program as a permission error too).
OpenFailure classify(QSerialPort::SerialPortError kind, bool exists, bool accessible);

// "Cannot open COM" + n, then a line naming the device and the reason:
// how to connect or choose it, the dialout group, the program holding it,
// or the system's `reason`.
QString openFailureMessage(int n, OpenFailure failure, const QString &reason);
// The same for `port`, whose open() of COMn just failed.
QString openFailureMessage(int n, const SerialPort &port);
// The same when only the system's reason is known.
QString openFailureMessage(int n, const QString &reason);
// "Cannot open " + `device` (a port chosen by its name, not as COMn), then
// a line with the reason, for `port`, whose open() of it just failed.
QString openFailureMessage(const QString &device, const SerialPort &port);

} // namespace ComPort
