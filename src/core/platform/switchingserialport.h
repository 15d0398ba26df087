#pragma once

#include "core/platform/serialport.h"

#include <QString>
#include <memory>

// The port the program opens: by the name it is given, a local serial
// device (QtSerialPortAdapter) or a port of a serial device server
// (NetworkSerialPort, for tcp://HOST:PORT and rfc2217://HOST:PORT). Nothing
// above it needs to know which. The settings given carry over when the
// name changes the kind.
class SwitchingSerialPort : public SerialPort
{
    Q_OBJECT
public:
    explicit SwitchingSerialPort(QObject *parent = nullptr);
    ~SwitchingSerialPort() override;

    // The port it uses now, for tests.
    SerialPort *current() const { return m_port.get(); }

    void setPortName(const QString &name) override;
    QString portName() const override;
    bool setSettings(const QString &settings) override;
    bool open() override;
    void close() override;
    bool isOpen() const override;
    QString errorString() const override;
    QSerialPort::SerialPortError openError() const override;

    QByteArray readAll() override;
    bool write(const QByteArray &data) override;
    qint64 bytesAvailable() const override;
    QByteArray discardInput() override;
    bool waitForReadyRead(int ms) override;

private:
    void use(std::unique_ptr<SerialPort> port);

    std::unique_ptr<SerialPort> m_port;
    bool m_network = false;
    QString m_settings;
};
