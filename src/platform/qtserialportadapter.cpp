/*
 * Drives a serial line through QSerialPort. Settings text is parsed into m_settings, which open()
 * applies, so setSettings() may come before or after opening. A fatal error sets m_broken at once,
 * and from then on isOpen(), readAll(), write() and bytesAvailable() treat the line as closed,
 * while the real close and the failed() signal wait for the event loop.
 */
#include "platform/qtserialportadapter.h"

#include <QStringList>

QtSerialPortAdapter::QtSerialPortAdapter(QObject *parent)
    : SerialPort(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &SerialPort::readyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialPortAdapter::onError);
}

QtSerialPortAdapter::~QtSerialPortAdapter()
{
    m_port.close();
}

// Takes baud rate, parity, data bits and stop bits, as in "9600,n,8,1"; spaces around a part and a
// small parity letter are accepted. The result is copied out only after all four parts have
// passed, so a refused text leaves *settings as it was; with a null pointer the text is merely
// checked.
bool QtSerialPortAdapter::parseSettings(const QString &text, LineSettings *settings)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    LineSettings result;
    result.baudRate = parts.at(0).trimmed().toInt(&ok);
    if (!ok || result.baudRate <= 0)
        return false;

    const QString parity = parts.at(1).trimmed().toUpper();
    if (parity == QLatin1String("N"))
        result.parity = QSerialPort::NoParity;
    else if (parity == QLatin1String("E"))
        result.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("O"))
        result.parity = QSerialPort::OddParity;
    else
        return false;

    const int dataBits = parts.at(2).trimmed().toInt(&ok);
    if (!ok || dataBits < 5 || dataBits > 8)
        return false;
    // Data5 to Data8 have the values 5 to 8, so the range check above makes this cast valid.
    result.dataBits = static_cast<QSerialPort::DataBits>(dataBits);

    const QString stop = parts.at(3).trimmed();
    if (stop == QLatin1String("1"))
        result.stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("1.5"))
        result.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == QLatin1String("2"))
        result.stopBits = QSerialPort::TwoStop;
    else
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
    // A refused text changes only m_error; the previous settings stay in force.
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
    // Also disarms a closeBrokenPort() still queued from an earlier failure, which would otherwise
    // close the port opened here.
    m_broken = false;
    m_port.clearError();
    applySettings();
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_error = m_port.errorString();
        return false;
    }
    // Some drivers only take the settings once the port is open.
    applySettings();
    m_error.clear();
    return true;
}

void QtSerialPortAdapter::close()
{
    // With the flag down, a queued closeBrokenPort() returns early, so no failed() follows a
    // deliberate close.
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
    if (m_port.write(data) != data.size())
        return false;
    // Hand the bytes to the driver now; the exchange sleeps and pumps events
    // afterwards, and the request must already be on its way.
    m_port.flush();
    // An error raised during write() or flush() calls onError() directly, so m_broken already
    // shows it here.
    return !m_broken;
}

qint64 QtSerialPortAdapter::bytesAvailable() const
{
    return isOpen() ? m_port.bytesAvailable() : 0;
}

void QtSerialPortAdapter::onError(QSerialPort::SerialPortError error)
{
    const bool fatal = error == QSerialPort::ResourceError || error == QSerialPort::ReadError
        || error == QSerialPort::WriteError;
    // Once m_broken is set, further errors are dropped, so m_error keeps the first cause.
    if (!fatal || !m_port.isOpen() || m_broken)
        return;
    m_broken = true;
    // Copied before the port is closed, because closing resets its error string.
    m_error = m_port.errorString();
    // QSerialPort is still inside its own notification handler here; closing
    // it or running the receivers' code from there is not safe.
    QMetaObject::invokeMethod(this, &QtSerialPortAdapter::closeBrokenPort, Qt::QueuedConnection);
}

void QtSerialPortAdapter::closeBrokenPort()
{
    // open() or close() may have run since this call was queued; both clear the flag.
    if (!m_broken)
        return;
    m_port.close();
    emit failed(m_error);
}
