#pragma once

#include "core/platform/serialport.h"
#include "core/platform/telnetcodec.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QDeadlineTimer;
class QTcpSocket;

// SerialPort behind a serial device server such as ser2net, named
// tcp://HOST:PORT (the line's bytes over plain TCP) or rfc2217://HOST:PORT
// (Telnet, with the speed and framing set on the server's port through
// RFC 2217 when the port opens and whenever the settings change).
//
// It behaves as a local port does: the same bytes reach the line, a read
// returns what has arrived, and the blocking waits run without events on
// the caller's thread. A connection that drops while open is reported once
// with failed(), as an unplugged adapter is. Opening gives up after a
// bounded time on a server that does not answer.
class NetworkSerialPort : public SerialPort
{
    Q_OBJECT
public:
    static constexpr int ConnectMs = 3000;
    static constexpr int NegotiationMs = 3000;

    explicit NetworkSerialPort(QObject *parent = nullptr);
    ~NetworkSerialPort() override;

    // Whether `name` names a port of a serial device server.
    static bool isNetworkName(const QString &name);

    void setPortName(const QString &name) override;
    QString portName() const override;
    bool setSettings(const QString &settings) override;
    bool open() override;
    void close() override;
    bool isOpen() const override;
    QString errorString() const override;
    QSerialPort::SerialPortError openError() const override { return m_openError; }

    QByteArray readAll() override;
    bool write(const QByteArray &data) override;
    qint64 bytesAvailable() const override;
    QByteArray discardInput() override;
    bool waitForReadyRead(int ms) override;

private:
    bool connectToServer();
    bool negotiate();
    bool awaitServer(const QDeadlineTimer &deadline, const std::function<bool()> &done);
    bool failOpen(const QString &reason, QSerialPort::SerialPortError kind);
    bool failNegotiation(const QString &timeoutReason);
    void sendSettings();
    bool send(const QByteArray &bytes);
    void takeFromSocket() const;
    void onSocketReadyRead();
    void onSocketLost();
    void reportBroken();
    QString address() const;

    QString m_name;
    QString m_host;
    quint16 m_tcpPort = 0;
    bool m_telnet = false;
    TelnetCodec::LineSettings m_settings;
    QTcpSocket *m_socket = nullptr;
    // What arrived for the line and is not read yet. Filled from the
    // socket whenever the port is asked: the Telnet layer must be peeled
    // off before anyone can count the line's bytes.
    mutable QByteArray m_data;
    mutable TelnetCodec m_codec;
    QString m_error;
    QSerialPort::SerialPortError m_openError = QSerialPort::NoError;
    bool m_open = false;
    // Set when the connection dropped while open; failed() follows once.
    bool m_broken = false;
    // Fetching what waits only to throw it away: no readyRead().
    bool m_discarding = false;
};
