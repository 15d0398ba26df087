#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

// The serial devices the machine has now, for the connection dialog. Every
// device the serial layer reports counts, and so does every device the
// folder of stable names (/dev/serial/by-id) links to. Each is named by its
// stable name where it has one, since that stays with the adapter wherever
// the system puts it, and by its device path otherwise.
//
// Once started it looks again every IntervalMs and says changed() when an
// adapter came or went.
class PortLister : public QObject
{
    Q_OBJECT
public:
    static constexpr int IntervalMs = 1000;

    struct Port
    {
        QString name;         // what the list shows and the port is opened by
        QString device;       // the device file behind it
        QString description;  // the adapter's, as the system tells it; may be empty
        QString serialNumber; // may be empty
        bool operator==(const Port &other) const;
    };

    explicit PortLister(QObject *parent = nullptr);

    // The folder of stable names; PortWatcher::systemByIdDir() unless set.
    void setByIdDir(const QString &dir);
    QString byIdDir() const { return m_byIdDir; }

    // The devices now, by name.
    static QList<Port> scan(const QString &byIdDir);
    // As of the last look.
    const QList<Port> &ports() const { return m_ports; }

    void refresh(); // looks now; changed() when the list differs
    void start();   // refresh() now and every IntervalMs
    void stop();

signals:
    void changed();

private:
    static void addLinked(const QString &byIdDir, QList<Port> &ports);
    static void nameStably(const QString &byIdDir, QList<Port> &ports);

    QTimer m_timer;
    QString m_byIdDir;
    QList<Port> m_ports;
};
