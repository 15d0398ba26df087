/*
 * Keeps a list of the machine's serial devices current by polling. Each timer tick runs refresh(),
 * which has scan() build a new list and replaces the old one, with changed(), when they differ.
 * Before the first start() or refresh() the list is empty.
 */
#include "core/platform/portlister.h"

#include "core/platform/portwatcher.h"

#include <QDir>
#include <QSerialPortInfo>

#include <algorithm>

// The device counts too: an adapter that moves from ttyUSB0 to ttyUSB1 keeps its stable name but
// still makes the lists differ.
bool PortLister::Port::operator==(const Port &other) const
{
    return name == other.name && device == other.device && description == other.description
        && serialNumber == other.serialNumber;
}

PortLister::PortLister(QObject *parent)
    : QObject(parent)
    , m_byIdDir(PortWatcher::systemByIdDir())
{
    m_timer.setInterval(IntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &PortLister::refresh);
}

void PortLister::setByIdDir(const QString &dir)
{
    m_byIdDir = dir;
}

QList<PortLister::Port> PortLister::scan(const QString &byIdDir)
{
    QList<Port> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
        // Links are resolved here because addLinked() and nameStably() compare this path with
        // resolved link targets.
        const QString device = PortWatcher::target(info.systemLocation());
        ports << Port{info.systemLocation(), device.isEmpty() ? info.systemLocation() : device,
                      info.description(), info.serialNumber()};
    }
    addLinked(byIdDir, ports);
    nameStably(byIdDir, ports);
    // Sorting comes last, since nameStably() changes the names. refresh() compares the lists in
    // order, so the same devices must come out in the same order.
    std::sort(ports.begin(), ports.end(),
              [](const Port &a, const Port &b) { return a.name < b.name; });
    return ports;
}

// Devices behind the stable names that the serial layer did not report
// (it lists only what its device classes know). A link whose device has
// gone leads nowhere and is left out.
void PortLister::addLinked(const QString &byIdDir, QList<Port> &ports)
{
    const QDir dir(byIdDir);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                      QDir::Name);
    for (const QString &entry : entries) {
        const QString device = PortWatcher::target(dir.filePath(entry));
        // This also catches a second link to one device: the first link added it, so it is listed
        // once.
        const bool known = std::any_of(ports.cbegin(), ports.cend(),
                                       [&device](const Port &port) { return port.device == device; });
        if (!device.isEmpty() && !known)
            ports << Port{dir.filePath(entry), device, QString(), QString()};
    }
}

void PortLister::nameStably(const QString &byIdDir, QList<Port> &ports)
{
    for (Port &port : ports) {
        const QStringList names = PortWatcher::namesIn(byIdDir, port.device);
        if (!names.isEmpty())
            port.name = QDir(byIdDir).filePath(names.first());
    }
}

void PortLister::refresh()
{
    QList<Port> now = scan(m_byIdDir);
    if (now == m_ports)
        return;
    // Stored before the signal, so that a slot reading ports() gets the new list.
    m_ports = std::move(now);
    emit changed();
}

void PortLister::start()
{
    refresh();
    m_timer.start();
}

void PortLister::stop()
{
    m_timer.stop();
}
