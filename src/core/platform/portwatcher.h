#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// Watches for a serial device to come back after its line failed (a USB
// adapter unplugged and plugged in again). It knows the device by the path
// the port was opened with and, when the system lists the device in its
// folder of stable names (/dev/serial/by-id), by that name too, which still
// finds the adapter when it returns under another /dev/ttyUSBn.
//
// Once watching, it looks every IntervalMs whether the device exists again
// and can be opened, reports it once with deviceBack() and stops. A plain
// path that now belongs to another adapter (listed under another stable
// name) does not count.
//
// A port of a serial device server (tcp://, rfc2217://) has no device to
// look at: it is reported every NetworkIntervalMs, for a try to open it.
class PortWatcher : public QObject
{
    Q_OBJECT
public:
    static constexpr int IntervalMs = 300;
    static constexpr int NetworkIntervalMs = 2000;

    explicit PortWatcher(QObject *parent = nullptr);

    static QString systemByIdDir();
    // The folder of stable names; systemByIdDir() unless set.
    void setByIdDir(const QString &dir);
    // The device the port was opened with. Call while the device is there,
    // so that its stable name can be found.
    void setDevice(const QString &path);
    QString device() const;
    // The device's entry in the folder of stable names; empty when none.
    QString byIdName() const;
    // Entries of the stable-name folder `dir` that lead to `device`, by name.
    static QStringList namesIn(const QString &dir, const QString &device);
    // The device file behind `path` with every link followed; empty when
    // there is none.
    static QString target(const QString &path);

    void startWatching();
    void stop();
    bool isWatching() const;

signals:
    // The path to open now: the path given to setDevice() while it leads to
    // the device, else the device the stable name now points at. Call
    // setDevice() again after opening it.
    void deviceBack(const QString &path);

private:
    void check();
    QString returnedPath() const;
    QString byIdPath() const;
    QStringList namesOf(const QString &target) const;
    static bool canOpen(const QString &path);

    QTimer m_timer;
    QString m_byIdDir;
    QString m_device;
    QString m_byIdName;
};
