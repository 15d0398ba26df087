/*
 * Reads this process's own CPU time and resident memory from the operating system; callers
 * subtract two CPU readings to measure a period.
 */
#include "processusage.h"

#include <QByteArray>
#include <QFile>

#include <sys/resource.h>

namespace ProcessUsage {

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long vmRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // "VmRSS:  5120 kB" loses its six-character label, is trimmed to "5120 kB" and yields
        // 5120.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace ProcessUsage
