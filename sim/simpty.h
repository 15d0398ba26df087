#pragma once

#include <QString>

struct termios;

// A pseudo-terminal pair. The slave side is put in raw mode (no echo, no CR/NL
// translation) before any client opens it, and a slave descriptor of our own
// stays open so that the line survives clients opening and closing it.
class SimPty
{
public:
    SimPty() = default;
    ~SimPty();
    SimPty(const SimPty &) = delete;
    SimPty &operator=(const SimPty &) = delete;

    bool open(QString *error);
    // Closes the master: the device disappears for its clients.
    void closeMaster();
    void close();

    bool isOpen() const { return m_master >= 0; }
    int masterFd() const { return m_master; }
    QString slavePath() const { return m_path; }

    // Whether the slave's current settings still pass bytes unchanged.
    bool slaveIsRaw() const;
    static bool isRaw(const termios &settings);
    // The speed a client last set on the slave, in bit/s; 0 when unknown.
    int slaveBaudRate() const;

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};
