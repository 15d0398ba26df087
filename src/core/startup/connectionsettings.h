#pragma once

#include <QString>

class SerialPort;

// The line the user chose in the connection dialog.
struct ConnectionSettings
{
    int commport = 0;   // 1..4 for COM1..COM4; 0 after a failure or Cancel, or with `path`
    qint32 baudrate = 0; // bit/s
    QString nodeid;     // one digit "0".."9"
    // A port chosen by its name instead of COMn: a device path or a serial
    // device server's address. Empty for COMn.
    QString path;

    // Takes a port by its name: "COM1" to "COM4" (any case) as COMn, any
    // other name as `path`.
    void setPort(const QString &name);
    // What the user chose: "COM2", or `path`.
    QString portName() const;
    // The device or address the port is opened with.
    QString device() const;
    // The port, speed and node in words: "COM2 (/dev/ttyS1), 9600 bit/s, node 1".
    QString describe() const;
    // Why `port`, whose open() of this line's port just failed, did not open.
    QString openFailure(const SerialPort &port) const;
};
