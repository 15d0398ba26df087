/*
 * Stores one connection's port, speed and node in QSettings and reads them back, with the
 * application's name as both organisation and program, so that name must be set before either
 * call.
 */
#include "gui/app/connectionmemory.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

const char *const PortKey = "connection/port";
const char *const BaudKey = "connection/baud";
const char *const NodeKey = "connection/node";

// As the verify setting: the program's name stands for the organisation too.
QString owner()
{
    return QCoreApplication::applicationName();
}

} // namespace

namespace ConnectionMemory {

std::optional<ConnectionSettings> recall()
{
    const QSettings settings(owner(), owner());
    const QString port = settings.value(QLatin1String(PortKey)).toString();
    // The port alone decides whether a connection was stored; speed and node are passed on
    // unchecked.
    if (port.isEmpty())
        return std::nullopt;
    ConnectionSettings line;
    line.setPort(port);
    // A missing or non-numeric value gives 0, for which the dialog selects 9600.
    line.baudrate = settings.value(QLatin1String(BaudKey)).toInt();
    line.nodeid = settings.value(QLatin1String(NodeKey)).toString();
    return line;
}

void remember(const ConnectionSettings &line)
{
    QSettings settings(owner(), owner());
    settings.setValue(QLatin1String(PortKey), line.portName());
    settings.setValue(QLatin1String(BaudKey), line.baudrate);
    settings.setValue(QLatin1String(NodeKey), line.nodeid);
}

} // namespace ConnectionMemory
