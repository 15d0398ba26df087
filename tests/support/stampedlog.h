#pragma once

#include <QString>
#include <QStringList>

namespace StampedLog {

// The requests of a log file written with millisecond stamps (qmx-tervane
// --log, qmxctl --log), oldest first, those recorded with "no reply" too;
// empty when a line is not a stamped exchange or the stamps go back in time.
QStringList requests(const QString &path);

} // namespace StampedLog
