/*
 * Holds a port either as a number from 1 to 4 or as text: setPort() fills one and clears the
 * other, and the remaining methods choose by whether `path` is empty.
 */
#include "core/startup/connectionsettings.h"

#include "core/platform/comport.h"

#include <QCoreApplication>
#include <QRegularExpression>

void ConnectionSettings::setPort(const QString &name)
{
    // Anchored at both ends with a single digit, so "com2" gives `commport` 2 while "COM5" and
    // "COM10" are kept as `path`.
    static const QRegularExpression com(QStringLiteral("^COM([1-4])$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = com.match(name);
    commport = match.hasMatch() ? match.captured(1).toInt() : 0;
    path = match.hasMatch() ? QString() : name;
}

QString ConnectionSettings::portName() const
{
    return path.isEmpty() ? QStringLiteral("COM%1").arg(commport) : path;
}

QString ConnectionSettings::device() const
{
    return path.isEmpty() ? ComPort::device(commport) : path;
}

QString ConnectionSettings::describe() const
{
    QString port = portName();
    // The device is added only where it differs from the name, so no text appears twice.
    if (path.isEmpty() && device() != port)
        port += QStringLiteral(" (%1)").arg(device());
    return QCoreApplication::translate("ConnectionSettings", "%1, %2 bit/s, node %3")
        .arg(port)
        .arg(baudrate)
        .arg(nodeid);
}

QString ConnectionSettings::openFailure(const SerialPort &port) const
{
    return path.isEmpty() ? ComPort::openFailureMessage(commport, port)
                          : ComPort::openFailureMessage(path, port);
}
