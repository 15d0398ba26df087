#pragma once

#include "core/platform/serialport.h"

#include <QSerialPort>

// SerialPort over QSerialPort: a real serial device or a pseudo-terminal.
// No flow control; reads return everything waiting. When the line breaks
// while open (adapter unplugged, pty closed) it reports failed() once and
// closes itself.
class QtSerialPortAdapter : public SerialPort
{
    Q_OBJECT
public:
    struct LineSettings
    {
        qint32 baudRate = 9600;
        QSerialPort::Parity parity = QSerialPort::NoParity;
        QSerialPort::DataBits dataBits = QSerialPort::Data8;
        QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    };

    explicit QtSerialPortAdapter(QObject *parent = nullptr);
    ~QtSerialPortAdapter() override;

    // Reads a text such as "9600,N,8,1"; false when it is not one.
    static bool parseSettings(const QString &text, LineSettings *settings);

    void setPortName(const QString &device) override;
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
    void applySettings();
    qint64 writeDirect(const QByteArray &data);
    qint64 waitingInSystem() const;
    void onError(QSerialPort::SerialPortError error);
    void closeBrokenPort();

    QSerialPort m_port;
    QString m_name; // as given; QSerialPort shortens /dev/... names
    LineSettings m_settings;
    QString m_error;
    QSerialPort::SerialPortError m_openError = QSerialPort::NoError;
    // Set when the line broke while open; the port counts as closed from
    // then on, even before QSerialPort is actually closed.
    bool m_broken = false;
    // Reading what waits in the system only to throw it away: no readyRead().
    bool m_discarding = false;
};
