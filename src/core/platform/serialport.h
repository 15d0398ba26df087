#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

// The serial line as the message exchange sees it. QtSerialPortAdapter drives a
// real port (or a pseudo-terminal); tests may put something else behind it.
class SerialPort : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialPort() override = default;

    // Device to open: a path such as /dev/ttyS0, or COM1 on Windows; for
    // SwitchingSerialPort also a serial device server (tcp://HOST:PORT,
    // rfc2217://HOST:PORT).
    virtual void setPortName(const QString &device) = 0;
    virtual QString portName() const = 0;
    // Line settings as text: the speed followed by ",N,8,1".
    virtual bool setSettings(const QString &settings) = 0;
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The system's reason for the last failure, for messages.
    virtual QString errorString() const = 0;
    // The kind of the last failure of open(): DeviceNotFoundError,
    // PermissionError (no access, or another program holds the device) and
    // so on; UnknownError where the port cannot tell.
    virtual QSerialPort::SerialPortError openError() const { return QSerialPort::UnknownError; }

    // Everything waiting in the receive buffer (read length 0).
    virtual QByteArray readAll() = 0;
    virtual bool write(const QByteArray &data) = 0;
    virtual qint64 bytesAvailable() const = 0;
    // Throws away everything received and not yet read: what readAll() would
    // return and also what the system holds for the port but has not handed
    // over yet (bytes that came while no events ran), and returns it. This
    // default only empties what readAll() reaches.
    virtual QByteArray discardInput() { return readAll(); }
    // Blocks until bytes can be read, the line breaks or `ms` pass; true
    // when bytes are waiting. The exchange waits for replies only through
    // this, so it never runs events. This default, for ports without a
    // system handle to wait on, only sleeps.
    virtual bool waitForReadyRead(int ms);

signals:
    void readyRead();
    // The port broke while open (adapter unplugged, line closed).
    void failed(const QString &reason);
};
