#include "link/exchange.h"

#include "link/exchangerecorder.h"
#include "platform/pause.h"
#include "platform/serialport.h"

#include <QElapsedTimer>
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

void Exchange::setRecorder(ExchangeRecorder *recorder)
{
    m_recorder = recorder;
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
    const auto done = qScopeGuard([this] {
        m_busy = false;
        m_sinceEnd.start();
    });

    if (!portOpen())
        return timeOut(message, showerrors);
    m_failureReported = false;
    openingPause();
    if (!portOpen())
        return timeOut(message, showerrors);
    // Late remainders of earlier replies (a reply after its time-out, bytes
    // after a CR, a repeated reply), also those that came while no events ran.
    m_port->discardInput();
    if (!m_port->write(message.toLatin1() + CR))
        return timeOut(message, showerrors);

    QByteArray received;
    const Received how = receive(&received);
    if (how == Received::Nothing)
        return timeOut(message, showerrors);
    finish(message, received, how);
    return how == Received::Complete;
}

// The line must be quiet for OpeningPauseMs before a request. Right after
// an exchange the caller's own work (a transfer's progress, say) counts
// towards that time instead of adding to it; otherwise the whole pause is
// slept, as for the first request.
void Exchange::openingPause()
{
    if (m_sinceEnd.isValid() && !m_sinceEnd.hasExpired(OpeningPauseMs)) {
        Pause::sleepRest(OpeningPauseMs, m_sinceEnd);
        return;
    }
    Pause::sleep(OpeningPauseMs);
}

// Gathers pieces until one ends in CR. One event loop serves the whole wait,
// so user-interface events keep running; it wakes only when data arrives,
// the line breaks or the time-out falls due. Each piece starts the
// time-out afresh.
Exchange::Received Exchange::receive(QByteArray *received)
{
    Received how = Received::Nothing;
    if (takeArrived(received, &how))
        return how;

    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    silence.setTimerType(Qt::PreciseTimer);
    connect(&silence, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto onData = [&] {
        const qsizetype before = received->size();
        if (takeArrived(received, &how))
            loop.quit();
        else if (received->size() > before)
            silence.start();
    };
    connect(m_port, &SerialPort::readyRead, &loop, onData);
    connect(m_port, &SerialPort::failed, &loop, &QEventLoop::quit);
    connect(m_port, &QObject::destroyed, &loop, &QEventLoop::quit);
    silence.start(MaxWaitCycles * CycleMs);
    loop.exec();
    return how;
}

// Appends what has arrived; true once the reply is over (complete, capped or
// lost with the line), with `how` set.
bool Exchange::takeArrived(QByteArray *received, Received *how)
{
    if (!portOpen()) {
        *how = Received::Nothing;
        return true;
    }
    if (m_port->bytesAvailable() <= 0)
        return false;
    received->append(m_port->readAll());
    if (received->size() > MaxReplyLength) {
        received->truncate(MaxReplyLength);
        *how = Received::Capped;
        return true;
    }
    if (received->endsWith(CR)) {
        *how = Received::Complete;
        return true;
    }
    return false;
}

bool Exchange::portOpen() const
{
    return m_port && m_port->isOpen();
}

bool Exchange::timeOut(const QString &message, bool showerrors)
{
    m_reply = QStringLiteral("TIMEOUT ERROR");
    m_cut = false;
    if (showerrors)
        emit timeoutReported(tr("Timeout sending message: ") + message);
    return false;
}

// The closing pause runs from the reply's end; the log is written within it,
// so that writing it does not lengthen the exchange.
void Exchange::finish(const QString &message, const QByteArray &received, Received how)
{
    QElapsedTimer sinceReply;
    sinceReply.start();
    const QString text = QString::fromLatin1(received);
    m_cut = how == Received::Capped;
    if (how == Received::Capped)
        m_reply = text; // no final CR to drop; the caller sees the garbage
    else if (text.startsWith(QLatin1Char('*')))
        m_reply = text.mid(1, text.size() - 2);
    else
        m_reply = text.left(text.size() - 1);

    if (m_recorder)
        m_recorder->record(CommLog::logLine(message, text));
    CommLog::addLine(sink(), message, text);
    const bool setRequest = message.size() > 2 && message.at(2) == QLatin1Char('S');
    Pause::sleepRest(setRequest ? m_writedelay : ClosingPauseMs, sinceReply);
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
