#include "core/platform/qtserialportadapter.h"

#include <QStringList>

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#include <unistd.h>
#endif

QtSerialPortAdapter::QtSerialPortAdapter(QObject *parent)
    : SerialPort(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, [this] {
        if (!m_discarding)
            emit readyRead();
    });
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialPortAdapter::onError);
}

QtSerialPortAdapter::~QtSerialPortAdapter()
{
    m_port.close();
}

namespace {

bool parseParity(const QString &text, QSerialPort::Parity *parity)
{
    const QString letter = text.trimmed().toUpper();
    if (letter == QLatin1String("N"))
        *parity = QSerialPort::NoParity;
    else if (letter == QLatin1String("E"))
        *parity = QSerialPort::EvenParity;
    else if (letter == QLatin1String("O"))
        *parity = QSerialPort::OddParity;
    else
        return false;
    return true;
}

bool parseStopBits(const QString &text, QSerialPort::StopBits *stopBits)
{
    const QString stop = text.trimmed();
    if (stop == QLatin1String("1"))
        *stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("1.5"))
        *stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == QLatin1String("2"))
        *stopBits = QSerialPort::TwoStop;
    else
        return false;
    return true;
}

} // namespace

bool QtSerialPortAdapter::parseSettings(const QString &text, LineSettings *settings)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    LineSettings result;
    bool speedOk = false;
    bool bitsOk = false;
    result.baudRate = parts.at(0).trimmed().toInt(&speedOk);
    const int dataBits = parts.at(2).trimmed().toInt(&bitsOk);
    if (!speedOk || result.baudRate <= 0 || !bitsOk || dataBits < 5 || dataBits > 8)
        return false;
    result.dataBits = static_cast<QSerialPort::DataBits>(dataBits);
    if (!parseParity(parts.at(1), &result.parity) || !parseStopBits(parts.at(3), &result.stopBits))
        return false;
    if (settings)
        *settings = result;
    return true;
}

void QtSerialPortAdapter::setPortName(const QString &device)
{
    m_name = device;
    m_port.setPortName(device);
}

QString QtSerialPortAdapter::portName() const
{
    return m_name;
}

bool QtSerialPortAdapter::setSettings(const QString &settings)
{
    LineSettings parsed;
    if (!parseSettings(settings, &parsed)) {
        m_error = tr("Invalid line settings: %1").arg(settings);
        return false;
    }
    m_settings = parsed;
    if (isOpen())
        applySettings();
    return true;
}

void QtSerialPortAdapter::applySettings()
{
    m_port.setBaudRate(m_settings.baudRate);
    m_port.setParity(m_settings.parity);
    m_port.setDataBits(m_settings.dataBits);
    m_port.setStopBits(m_settings.stopBits);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
}

bool QtSerialPortAdapter::open()
{
    if (m_port.isOpen())
        m_port.close();
    m_broken = false;
    m_port.clearError();
    applySettings();
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_error = m_port.errorString();
        m_openError = m_port.error();
        return false;
    }
    // Some drivers only take the settings once the port is open.
    applySettings();
    m_error.clear();
    m_openError = QSerialPort::NoError;
    return true;
}

void QtSerialPortAdapter::close()
{
    m_broken = false;
    m_port.close();
}

bool QtSerialPortAdapter::isOpen() const
{
    return m_port.isOpen() && !m_broken;
}

QString QtSerialPortAdapter::errorString() const
{
    return m_error;
}

QByteArray QtSerialPortAdapter::readAll()
{
    if (!isOpen())
        return QByteArray();
    return m_port.readAll();
}

bool QtSerialPortAdapter::write(const QByteArray &data)
{
    if (!isOpen())
        return false;
    const QByteArray rest = data.mid(writeDirect(data));
    if (rest.isEmpty())
        return !m_broken;
    if (m_port.write(rest) != rest.size())
        return false;
    // Hand the bytes to the driver now: the request must be on its way
    // before the exchange starts waiting for the reply.
    m_port.flush();
    return !m_broken;
}

// Where the system allows, a request goes straight to the descriptor:
// QSerialPort's buffered write arms and then disarms a write notifier for
// every request, and each of those wakes the event loop once more. What is
// not taken here (a full driver buffer, an error) goes the buffered way,
// which also reports errors.
qint64 QtSerialPortAdapter::writeDirect(const QByteArray &data)
{
#ifdef Q_OS_UNIX
    if (m_port.bytesToWrite() > 0) // keep the order of what is queued
        return 0;
    const ssize_t written = ::write(int(m_port.handle()), data.constData(), size_t(data.size()));
    return written > 0 ? qint64(written) : 0;
#else
    Q_UNUSED(data);
    return 0;
#endif
}

qint64 QtSerialPortAdapter::bytesAvailable() const
{
    return isOpen() ? m_port.bytesAvailable() : 0;
}

// QSerialPort reads from the system only while events run, so what came
// during a blocking pause is still in the driver. What waits there is read
// (without a readyRead(): the caller throws it away) and the rest of the
// driver's receive queue flushed (tcflush on Unix, PurgeComm on Windows).
// On a quiet line this is one system call, no wait.
QByteArray QtSerialPortAdapter::discardInput()
{
    if (!isOpen())
        return QByteArray();
    QByteArray thrown = m_port.readAll();
    const qint64 waiting = waitingInSystem();
    if (waiting == 0)
        return thrown;
    if (waiting > 0) {
        m_discarding = true;
        m_port.waitForReadyRead(0);
        m_discarding = false;
        thrown += m_port.readAll();
    }
    m_port.clear(QSerialPort::Input);
    return thrown;
}

// QSerialPort's own blocking wait: it reads what the system holds into its
// buffer, and reports a broken line through onError() on the way.
bool QtSerialPortAdapter::waitForReadyRead(int ms)
{
    if (!isOpen())
        return false;
    if (m_port.bytesAvailable() > 0)
        return true;
    m_port.waitForReadyRead(qMax(0, ms));
    return isOpen() && m_port.bytesAvailable() > 0;
}

// Bytes the system holds for the port; -1 where it cannot tell.
qint64 QtSerialPortAdapter::waitingInSystem() const
{
#ifdef Q_OS_UNIX
    int waiting = 0;
    if (::ioctl(int(m_port.handle()), FIONREAD, &waiting) == 0)
        return waiting;
#endif
    return -1;
}

void QtSerialPortAdapter::onError(QSerialPort::SerialPortError error)
{
    const bool fatal = error == QSerialPort::ResourceError || error == QSerialPort::ReadError
        || error == QSerialPort::WriteError;
    if (!fatal || !m_port.isOpen() || m_broken)
        return;
    m_broken = true;
    m_error = m_port.errorString();
    // QSerialPort is still inside its own notification handler here; closing
    // it or running the receivers' code from there is not safe.
    QMetaObject::invokeMethod(this, &QtSerialPortAdapter::closeBrokenPort, Qt::QueuedConnection);
}

void QtSerialPortAdapter::closeBrokenPort()
{
    if (!m_broken)
        return;
    m_port.close();
    emit failed(m_error);
}
