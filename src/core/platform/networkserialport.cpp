#include "core/platform/networkserialport.h"

#include "core/platform/qtserialportadapter.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QUrl>

#include <utility>

namespace {
const QLatin1String TcpScheme("tcp");
const QLatin1String TelnetScheme("rfc2217");
// A request is a few bytes; waiting longer for the system to take them
// means the connection is gone anyway.
const int WriteMs = 200;

char parityLetter(QSerialPort::Parity parity)
{
    switch (parity) {
    case QSerialPort::OddParity:
        return 'O';
    case QSerialPort::EvenParity:
        return 'E';
    default:
        return 'N';
    }
}

int stopBitsCode(QSerialPort::StopBits stopBits)
{
    switch (stopBits) {
    case QSerialPort::TwoStop:
        return 2;
    case QSerialPort::OneAndHalfStop:
        return 3;
    default:
        return 1;
    }
}
} // namespace

NetworkSerialPort::NetworkSerialPort(QObject *parent)
    : SerialPort(parent)
{
}

NetworkSerialPort::~NetworkSerialPort()
{
    close();
}

bool NetworkSerialPort::isNetworkName(const QString &name)
{
    const QString scheme = name.section(QStringLiteral("://"), 0, 0).toLower();
    return name.contains(QStringLiteral("://")) && (scheme == TcpScheme || scheme == TelnetScheme);
}

void NetworkSerialPort::setPortName(const QString &name)
{
    m_name = name;
}

QString NetworkSerialPort::portName() const
{
    return m_name;
}

bool NetworkSerialPort::setSettings(const QString &settings)
{
    QtSerialPortAdapter::LineSettings parsed;
    if (!QtSerialPortAdapter::parseSettings(settings, &parsed)) {
        m_error = tr("Invalid line settings: %1").arg(settings);
        return false;
    }
    m_settings.baudRate = quint32(parsed.baudRate);
    m_settings.dataBits = int(parsed.dataBits);
    m_settings.parity = parityLetter(parsed.parity);
    m_settings.stopBits = stopBitsCode(parsed.stopBits);
    if (isOpen() && m_telnet)
        sendSettings();
    return true;
}

bool NetworkSerialPort::open()
{
    close();
    const QUrl url(m_name);
    const QString scheme = url.scheme().toLower();
    m_telnet = scheme == TelnetScheme;
    m_host = url.host();
    const int port = url.port(-1);
    if (!isNetworkName(m_name) || m_host.isEmpty() || port <= 0 || port > 65535)
        return failOpen(tr("not a network port: use tcp://HOST:PORT or rfc2217://HOST:PORT"),
                        QSerialPort::DeviceNotFoundError);
    m_tcpPort = quint16(port);
    if (!connectToServer() || (m_telnet && !negotiate()))
        return false;
    m_open = true;
    m_error.clear();
    m_openError = QSerialPort::NoError;
    return true;
}

bool NetworkSerialPort::connectToServer()
{
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &NetworkSerialPort::onSocketReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &NetworkSerialPort::onSocketLost);
    // A wait that ends without data reports a time-out: nothing is lost then.
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::SocketTimeoutError)
            onSocketLost();
    });
    m_socket->connectToHost(m_host, m_tcpPort);
    if (m_socket->waitForConnected(ConnectMs)) {
        // Nagle's delay would hold each short request back for the
        // server's acknowledgement of the one before.
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        return true;
    }
    const QAbstractSocket::SocketError error = m_socket->error();
    if (error == QAbstractSocket::SocketTimeoutError)
        return failOpen(tr("no answer from the server within %n s", nullptr, ConnectMs / 1000),
                        QSerialPort::TimeoutError);
    const bool missing = error == QAbstractSocket::HostNotFoundError
        || error == QAbstractSocket::ConnectionRefusedError;
    return failOpen(m_socket->errorString(),
                    missing ? QSerialPort::DeviceNotFoundError : QSerialPort::OpenError);
}

// Agrees on the options, then sets the server's port and waits until the
// server confirms the speed: only then do requests leave at the right one.
bool NetworkSerialPort::negotiate()
{
    m_codec.reset();
    const QDeadlineTimer deadline(NegotiationMs);
    send(m_codec.offer());
    if (!awaitServer(deadline, [this] {
            return m_codec.comPortState() != TelnetCodec::ComPortState::Asked;
        }))
        return failNegotiation(tr("the server accepted the connection but did not complete "
                                  "the Telnet negotiation (RFC 2217) within %n s",
                                  nullptr, NegotiationMs / 1000));
    if (m_codec.comPortState() == TelnetCodec::ComPortState::Refused)
        return failOpen(tr("the server does not let its port be set up (RFC 2217); use "
                           "tcp://%1 for a plain connection")
                            .arg(address()),
                        QSerialPort::UnsupportedOperationError);
    sendSettings();
    const auto confirmed = [this] { return m_codec.confirmedBaudRate() == m_settings.baudRate; };
    if (!awaitServer(deadline, confirmed))
        return failNegotiation(tr("the server did not confirm the speed of %1 bit/s within %n s",
                                  nullptr, NegotiationMs / 1000)
                                   .arg(m_settings.baudRate));
    return true;
}

// A server that cannot open its device says so in text and hangs up; one
// that stays connected has run out of time.
bool NetworkSerialPort::failNegotiation(const QString &timeoutReason)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return failOpen(tr("the server closed the connection during the Telnet negotiation"),
                        QSerialPort::ResourceError);
    return failOpen(timeoutReason, QSerialPort::TimeoutError);
}

// Reads and answers the server until `done` holds, the connection drops or
// the deadline passes.
bool NetworkSerialPort::awaitServer(const QDeadlineTimer &deadline,
                                    const std::function<bool()> &done)
{
    takeFromSocket();
    while (!done() && m_socket->state() == QAbstractSocket::ConnectedState
           && !deadline.hasExpired()) {
        m_socket->waitForReadyRead(int(deadline.remainingTime()));
        takeFromSocket();
    }
    return done();
}

bool NetworkSerialPort::failOpen(const QString &reason, QSerialPort::SerialPortError kind)
{
    m_error = reason;
    m_openError = kind;
    close();
    return false;
}

void NetworkSerialPort::sendSettings()
{
    send(TelnetCodec::lineSettings(m_settings));
}

bool NetworkSerialPort::send(const QByteArray &bytes)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState
        || m_socket->write(bytes) != bytes.size())
        return false;
    // Without events nothing would leave until the next wait.
    m_socket->flush();
    if (m_socket->bytesToWrite() > 0)
        m_socket->waitForBytesWritten(WriteMs);
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState && !m_broken;
}

void NetworkSerialPort::close()
{
    m_open = false;
    m_broken = false;
    m_data.clear();
    if (!m_socket)
        return;
    QTcpSocket *socket = std::exchange(m_socket, nullptr);
    socket->disconnect(this);
    socket->abort();
    // It may be the one emitting right now.
    socket->deleteLater();
}

bool NetworkSerialPort::isOpen() const
{
    return m_open && !m_broken;
}

QString NetworkSerialPort::errorString() const
{
    return m_error;
}

QByteArray NetworkSerialPort::readAll()
{
    if (!isOpen())
        return QByteArray();
    takeFromSocket();
    return std::exchange(m_data, QByteArray());
}

bool NetworkSerialPort::write(const QByteArray &data)
{
    if (!isOpen())
        return false;
    return send(m_telnet ? m_codec.encode(data) : data);
}

qint64 NetworkSerialPort::bytesAvailable() const
{
    if (!isOpen())
        return 0;
    takeFromSocket();
    return m_data.size();
}

// What the system holds for the socket is fetched too (a poll, no wait):
// it came while no events ran and is just as stale.
QByteArray NetworkSerialPort::discardInput()
{
    if (!isOpen())
        return QByteArray();
    m_discarding = true;
    m_socket->waitForReadyRead(0);
    m_discarding = false;
    return readAll();
}

bool NetworkSerialPort::waitForReadyRead(int ms)
{
    if (!isOpen())
        return false;
    const QDeadlineTimer deadline(qMax(0, ms));
    takeFromSocket();
    // Telnet commands alone wake the wait but bring nothing for the line.
    while (isOpen() && m_data.isEmpty()) {
        if (!m_socket->waitForReadyRead(int(deadline.remainingTime())))
            break;
        takeFromSocket();
        if (deadline.hasExpired())
            break;
    }
    return isOpen() && !m_data.isEmpty();
}

// Peels the Telnet layer off what the socket holds and answers the
// server's commands on the way.
void NetworkSerialPort::takeFromSocket() const
{
    if (!m_socket || m_socket->bytesAvailable() <= 0)
        return;
    const QByteArray raw = m_socket->readAll();
    if (!m_telnet) {
        m_data += raw;
        return;
    }
    m_data += m_codec.decode(raw);
    const QByteArray answers = m_codec.takeAnswers();
    if (!answers.isEmpty() && m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->write(answers);
        m_socket->flush();
    }
}

void NetworkSerialPort::onSocketReadyRead()
{
    const qsizetype before = m_data.size();
    takeFromSocket();
    if (isOpen() && !m_discarding && m_data.size() > before)
        emit readyRead();
}

// The socket is still inside its own handler here: the port closes and
// tells its users from the event queue, as a local port does.
void NetworkSerialPort::onSocketLost()
{
    if (!m_open || m_broken || !m_socket)
        return;
    m_broken = true;
    m_error = tr("the connection to %1 was lost: %2").arg(address(), m_socket->errorString());
    QMetaObject::invokeMethod(this, &NetworkSerialPort::reportBroken, Qt::QueuedConnection);
}

void NetworkSerialPort::reportBroken()
{
    if (!m_broken)
        return;
    close();
    emit failed(m_error);
}

QString NetworkSerialPort::address() const
{
    return QStringLiteral("%1:%2").arg(m_host).arg(m_tcpPort);
}
