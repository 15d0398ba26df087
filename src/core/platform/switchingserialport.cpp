/*
 * Forwards the SerialPort calls to one owned port and relays its signals, so receivers stay
 * connected to this object while the port behind it is replaced. setPortName() decides which kind
 * is needed, and use() makes the swap and replays the last accepted settings. The constructor
 * installs a local port, so the forwarding methods need no null check.
 */
#include "core/platform/switchingserialport.h"

#include "core/platform/networkserialport.h"
#include "core/platform/qtserialportadapter.h"

SwitchingSerialPort::SwitchingSerialPort(QObject *parent)
    : SerialPort(parent)
{
    use(std::make_unique<QtSerialPortAdapter>());
}

SwitchingSerialPort::~SwitchingSerialPort() = default;

void SwitchingSerialPort::use(std::unique_ptr<SerialPort> port)
{
    // Closed while still connected; the assignment below then destroys it, which also ends its
    // connections.
    if (m_port)
        m_port->close();
    m_port = std::move(port);
    connect(m_port.get(), &SerialPort::readyRead, this, &SerialPort::readyRead);
    connect(m_port.get(), &SerialPort::failed, this, &SerialPort::failed);
    if (!m_settings.isEmpty())
        m_port->setSettings(m_settings);
}

void SwitchingSerialPort::setPortName(const QString &name)
{
    const bool network = NetworkSerialPort::isNetworkName(name);
    // A new name of the same kind goes to the existing port, which keeps its state.
    if (network != m_network) {
        m_network = network;
        if (network)
            use(std::make_unique<NetworkSerialPort>());
        else
            use(std::make_unique<QtSerialPortAdapter>());
    }
    m_port->setPortName(name);
}

QString SwitchingSerialPort::portName() const
{
    return m_port->portName();
}

bool SwitchingSerialPort::setSettings(const QString &settings)
{
    // Kept only once accepted, so use() does not replay a text that was refused.
    if (!m_port->setSettings(settings))
        return false;
    m_settings = settings;
    return true;
}

bool SwitchingSerialPort::open()
{
    return m_port->open();
}

void SwitchingSerialPort::close()
{
    m_port->close();
}

bool SwitchingSerialPort::isOpen() const
{
    return m_port->isOpen();
}

QString SwitchingSerialPort::errorString() const
{
    return m_port->errorString();
}

QSerialPort::SerialPortError SwitchingSerialPort::openError() const
{
    return m_port->openError();
}

QByteArray SwitchingSerialPort::readAll()
{
    return m_port->readAll();
}

bool SwitchingSerialPort::write(const QByteArray &data)
{
    return m_port->write(data);
}

qint64 SwitchingSerialPort::bytesAvailable() const
{
    return m_port->bytesAvailable();
}

QByteArray SwitchingSerialPort::discardInput()
{
    return m_port->discardInput();
}

bool SwitchingSerialPort::waitForReadyRead(int ms)
{
    return m_port->waitForReadyRead(ms);
}
