/*
 * Polls until a serial device that went away can be opened again, then reports its path once with
 * deviceBack() and stops. setDevice() notes the path and the stable name that leads to it; after
 * startWatching() each check() has returnedPath() look for either. Call setDevice() while the
 * device is still present, and before startWatching(), which picks the interval by the kind of
 * port.
 */
#include "core/platform/portwatcher.h"

#include "core/platform/networkserialport.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

PortWatcher::PortWatcher(QObject *parent)
    : QObject(parent)
    , m_byIdDir(systemByIdDir())
{
    m_timer.setInterval(IntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &PortWatcher::check);
}

QString PortWatcher::systemByIdDir()
{
    return QStringLiteral("/dev/serial/by-id");
}

void PortWatcher::setByIdDir(const QString &dir)
{
    m_byIdDir = dir;
}

void PortWatcher::setDevice(const QString &path)
{
    m_device = path;
    // The folder is read right here, so setByIdDir() must come first. With the device absent no
    // stable name is found, and the path alone is watched.
    const QStringList names = namesOf(target(path));
    m_byIdName = names.isEmpty() ? QString() : names.first();
}

QString PortWatcher::device() const
{
    return m_device;
}

QString PortWatcher::byIdName() const
{
    return m_byIdName;
}

void PortWatcher::startWatching()
{
    m_timer.start(NetworkSerialPort::isNetworkName(m_device) ? NetworkIntervalMs : IntervalMs);
}

void PortWatcher::stop()
{
    m_timer.stop();
}

bool PortWatcher::isWatching() const
{
    return m_timer.isActive();
}

void PortWatcher::check()
{
    const QString path = returnedPath();
    if (path.isEmpty())
        return;
    // Stopped before the signal, so that a slot may call startWatching() again.
    m_timer.stop();
    emit deviceBack(path);
}

// The stable name comes first: it is the adapter itself, wherever the
// system put it this time. The path given is kept while it still leads there.
QString PortWatcher::returnedPath() const
{
    if (NetworkSerialPort::isNetworkName(m_device))
        return m_device;
    const QString plain = target(m_device);
    if (!m_byIdName.isEmpty()) {
        const QString moved = target(byIdPath());
        // If the path was /dev/ttyUSB0 and the stable name now leads to /dev/ttyUSB1, the latter
        // is returned.
        if (!moved.isEmpty() && canOpen(moved))
            return moved == plain ? m_device : moved;
    }
    if (plain.isEmpty() || !canOpen(plain))
        return QString();
    const QStringList names = namesOf(plain);
    // A path without any stable name is accepted, as there is nothing to compare.
    if (!m_byIdName.isEmpty() && !names.isEmpty() && !names.contains(m_byIdName))
        return QString(); // another adapter took the path
    return m_device;
}

QString PortWatcher::byIdPath() const
{
    return QDir(m_byIdDir).filePath(m_byIdName);
}

QStringList PortWatcher::namesOf(const QString &device) const
{
    return namesIn(m_byIdDir, device);
}

QStringList PortWatcher::namesIn(const QString &byIdDir, const QString &device)
{
    QStringList names;
    // A link whose device has gone also resolves to an empty path and would otherwise match here.
    if (device.isEmpty())
        return names;
    const QDir dir(byIdDir);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                              QDir::Name);
    for (const QString &entry : entries) {
        if (target(dir.filePath(entry)) == device)
            names += entry;
    }
    return names;
}

QString PortWatcher::target(const QString &path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

// Opening without waiting for a carrier and without making it the
// controlling terminal; refused while another program holds the device.
bool PortWatcher::canOpen(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // The device file may exist before the user may open it; check() then keeps the timer running
    // and tries again.
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
