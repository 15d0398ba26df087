#include "core/link/exchange.h"

#include "core/link/exchangerecorder.h"
#include "core/link/replyframe.h"
#include "core/platform/pause.h"
#include "core/platform/serialport.h"

#include <QElapsedTimer>
#include <QScopeGuard>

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
    m_busy = true;
    const auto done = qScopeGuard([this] {
        m_busy = false;
        m_sinceEnd.start();
    });

    m_sent = false;
    if (!portOpen() || (m_abandon && *m_abandon))
        return fail(message, Outcome::LineDown, showerrors);
    m_failureReported = false;
    openingPause();
    if (portOpen())
        clearLine();
    if (!portOpen() || !m_port->write(message.toLatin1() + CR))
        return fail(message, Outcome::LineDown, showerrors);
    m_sent = true;

    ReplyFrame frame(MaxReplyLength, m_lfOwed);
    m_lfOwed = false;
    receive(&frame);
    if (frame.state() == ReplyFrame::State::Open)
        return fail(message, portOpen() ? Outcome::TimedOut : Outcome::LineDown, showerrors);
    return finish(message, frame, showerrors);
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

// Throws away what came since the last exchange: a reply after its
// time-out, bytes after a CR, a repeated reply. Anything but the LF a CR
// still owed means the unit may not be done yet, as does a time-out or a
// cut reply: then the line must be quiet for a while first.
void Exchange::clearLine()
{
    QByteArray stale = m_port->discardInput();
    if (m_lfOwed && stale.startsWith('\n')) {
        stale.remove(0, 1);
        m_lfOwed = false;
    }
    if (!stale.isEmpty())
        owe();
    if (m_settleOwed)
        settle();
}

// Waits until nothing has arrived for SettleMs, throwing away what comes.
// Time that has passed quietly since the trouble counts.
void Exchange::settle()
{
    m_settleOwed = false;
    if (m_quietSince.hasExpired(SettleMs))
        return;
    ++m_settles;
    QElapsedTimer total;
    total.start();
    while (portOpen() && !total.hasExpired(MaxSettleMs)) {
        const qint64 rest =
            qMin(SettleMs - m_quietSince.elapsed(), MaxSettleMs - total.elapsed());
        if (rest <= 0) {
            // Bytes may still be in the system that no wait has seen yet.
            if (m_port->discardInput().isEmpty())
                return;
            m_quietSince.start();
            continue;
        }
        if (m_port->waitForReadyRead(int(rest))) {
            m_port->readAll();
            m_quietSince.start();
        }
    }
}

// Gathers pieces until the reply ends, blocked in the port's own wait: no
// events run meanwhile, so nothing can start inside an exchange. Each piece
// starts the time-out afresh.
void Exchange::receive(ReplyFrame *frame)
{
    QElapsedTimer silence;
    silence.start();
    while (!takeArrived(frame)) {
        const qint64 rest = qint64(MaxWaitCycles) * CycleMs - silence.elapsed();
        if (rest <= 0)
            return;
        const qsizetype before = frame->size();
        if (!m_port->waitForReadyRead(int(rest)))
            continue;
        if (takeArrived(frame))
            return;
        if (frame->size() > before)
            silence.start();
    }
}

// Adds what has arrived; true once the reply is over (complete, capped or
// lost with the line).
bool Exchange::takeArrived(ReplyFrame *frame)
{
    if (!portOpen())
        return true;
    if (m_port->bytesAvailable() <= 0)
        return false;
    return frame->add(m_port->readAll()) != ReplyFrame::State::Open;
}

bool Exchange::portOpen() const
{
    return m_port && m_port->isOpen();
}

// No reply: the error word, a "no reply" line in the record, and after a
// time-out a quiet line before the next request.
bool Exchange::fail(const QString &message, Outcome outcome, bool showerrors)
{
    m_reply = TimeoutText;
    m_outcome = outcome;
    if (outcome == Outcome::TimedOut && m_settleAfterTimeout)
        owe();
    CommLog::write(m_recorder, nullptr, message, QString(), false);
    emit exchanged(message, QString(), false);
    if (showerrors)
        emit timeoutReported(tr("Timeout sending message: ") + message);
    return false;
}

// The closing pause runs from the reply's end; the log is written within it,
// so that writing it does not lengthen the exchange. A reply that is not
// text is logged as it came but read like a time-out.
bool Exchange::finish(const QString &message, const ReplyFrame &frame, bool showerrors)
{
    QElapsedTimer sinceReply;
    sinceReply.start();
    const bool complete = frame.state() == ReplyFrame::State::Complete;
    m_lfOwed = complete && !frame.endedWithLf() && frame.stray().isEmpty();
    if (!complete || !frame.stray().isEmpty())
        owe();
    const QString text = QString::fromLatin1(frame.received());
    if (!complete) {
        m_outcome = Outcome::NoEnd;
        m_reply = text; // no final CR to drop; the caller sees the garbage
    } else if (!frame.isText()) {
        m_outcome = Outcome::BadReply;
        m_reply = TimeoutText;
    } else {
        m_reply = frame.value();
        m_outcome = m_reply == RefusalText ? Outcome::Refused : Outcome::Reply;
    }

    CommLog::write(m_recorder, sink(), message, text, true);
    emit exchanged(message, text, true);
    if (m_outcome == Outcome::BadReply && showerrors)
        emit timeoutReported(tr("Timeout sending message: ") + message);
    const bool setRequest = message.size() > 2 && message.at(2) == QLatin1Char('S');
    Pause::sleepRest(setRequest ? m_writedelay : ClosingPauseMs, sinceReply);
    return isAnswer(m_outcome);
}

// The line was seen busy just now: the next request waits for it to be quiet.
void Exchange::owe()
{
    m_settleOwed = true;
    m_quietSince.start();
}

LogSink *Exchange::sink()
{
    return m_provider ? m_provider() : &m_ownLog;
}

void Exchange::onPortFailed(const QString &reason)
{
    if (m_failureReported)
        return;
    m_failureReported = true;
    emit portFailed(reason);
}
