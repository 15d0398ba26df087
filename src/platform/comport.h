#pragma once

#include <QString>

// The port list offers "COM1".."COM4". On Windows those are the ports
// themselves; elsewhere COMn is the device named by the environment variable
// QMX_COMn, or /dev/ttyS(n-1) when it is not set.
namespace ComPort {

// The device COMn stands for.
QString device(int n);
// Name of the variable that overrides COMn ("QMX_COM1").
QString variableName(int n);

// "Cannot open COM" + n, then a line naming the device and why it could not
// be opened (missing device, missing permission, or the system's reason).
QString openFailureMessage(int n, const QString &reason);

} // namespace ComPort
