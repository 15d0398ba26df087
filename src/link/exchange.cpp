#include "link/exchange.h"

#include "platform/pause.h"
#include "platform/serialport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>

namespace {
const char CR = '\r';
}

Exchange::Exchange(SerialPort *port, QObject *parent)
    : QObject(parent)
    , m_port(port)
{
    if (port)
        connect(port, &SerialPort::failed, this, &Exchange::onPortFailed);
}

SerialPort *Exchange::port() const
{
    return m_port.data();
}

void Exchange::setLogSinkProvider(std::function<LogSink *()> provider)
{
    m_provider = std::move(provider);
}

QString Exchange::reply() const
{
    return m_reply;
}

bool Exchange::isBusy() const
{
    return m_busy;
}

int Exchange::writedelay() const
{
    return m_writedelay;
}

void Exchange::setWritedelay(int ms)
{
    m_writedelay = ms;
}

bool Exchange::sendmessage(const QString &message, bool showerrors)
{
    // Events pumped while waiting may try to start another exchange; its
    // step 2 would swallow this reply, so it is refused instead.
    if (m_busy)
        return false;
    m_busy = true;
    const auto done = qScopeGuard([this] { m_busy = false; });

    if (!portOpen())
        return timeOut(message, showerrors);
    m_failureReported = false;
    Pause::sleep(OpeningPauseMs);
    if (!portOpen())
        return timeOut(message, showerrors);
    m_port->readAll(); // the late remainder of an earlier reply
    if (!m_port->write(message.toLatin1() + CR))
        return timeOut(message, showerrors);

    QByteArray received;
    const Received how = receive(&received);
    if (how == Received::Nothing)
        return timeOut(message, showerrors);
    finish(message, received, how);
    return how == Received::Complete;
}

// Gathers pieces until one ends in CR; the wait starts afresh for each piece.
Exchange::Received Exchange::receive(QByteArray *received)
{
    for (;;) {
        if (!waitForData())
            return Received::Nothing;
        received->append(m_port->readAll());
        if (received->size() > MaxReplyLength) {
            received->truncate(MaxReplyLength);
            return Received::Capped;
        }
        if (received->endsWith(CR))
            return Received::Complete;
    }
}

bool Exchange::waitForData()
{
    for (int counter = 0; counter < MaxWaitCycles; ++counter) {
        waitCycle();
        if (!portOpen())
            return false;
        if (m_port->bytesAvailable() > 0)
            return true;
    }
    return false;
}

// One cycle: pumps events for up to CycleMs, but wakes as soon as data
// arrives (or the line breaks) instead of sleeping the step out.
void Exchange::waitCycle()
{
    if (m_port->bytesAvailable() > 0) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(CycleMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    connect(m_port, &SerialPort::readyRead, &loop, &QEventLoop::quit);
    connect(m_port, &SerialPort::failed, &loop, &QEventLoop::quit);
    connect(m_port, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Exchange::portOpen() const
{
    return m_port && m_port->isOpen();
}

bool Exchange::timeOut(const QString &message, bool showerrors)
{
    m_reply = QStringLiteral("TIMEOUT ERROR");
    if (showerrors)
        emit timeoutReported(tr("Timeout sending message: ") + message);
    return false;
}

void Exchange::finish(const QString &message, const QByteArray &received, Received how)
{
    const QString text = QString::fromLatin1(received);
    if (how == Received::Capped)
        m_reply = text; // no final CR to drop; the caller sees the garbage
    else if (text.startsWith(QLatin1Char('*')))
        m_reply = text.mid(1, text.size() - 2);
    else
        m_reply = text.left(text.size() - 1);

    const bool setRequest = message.size() > 2 && message.at(2) == QLatin1Char('S');
    Pause::sleep(setRequest ? m_writedelay : ClosingPauseMs);
    CommLog::addLine(sink(), message, text);
}

LogSink *Exchange::sink()
{
    LogSink *provided = m_provider ? m_provider() : nullptr;
    return provided ? provided : &m_ownLog;
}

void Exchange::onPortFailed(const QString &reason)
{
    if (m_failureReported)
        return;
    m_failureReported = true;
    emit portFailed(reason);
}
