#include "core/link/exchange.h"

#include "core/link/exchangerecorder.h"
#include "core/link/replyframe.h"
#include "core/platform/pause.h"
#include "core/platform/serialport.h"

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
        return fail(message, Outcome::LineDown, showerrors);
    m_failureReported = false;
    openingPause();
    if (portOpen())
        clearLine();
    if (!portOpen() || !m_port->write(message.toLatin1() + CR))
        return fail(message, Outcome::LineDown, showerrors);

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

// Runs events until nothing has arrived for SettleMs, throwing away what
// comes. Time that has passed quietly since the trouble counts.
void Exchange::settle()
{
    m_settleOwed = false;
    if (m_quietSince.hasExpired(SettleMs))
        return;
    ++m_settles;
    QElapsedTimer total;
    total.start();
    QEventLoop loop;
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.setTimerType(Qt::PreciseTimer);
    const auto rearm = [&] {
        const qint64 rest = qMin(SettleMs - m_quietSince.elapsed(), MaxSettleMs - total.elapsed());
        quiet.start(int(qMax<qint64>(0, rest)));
    };
    // At the end, bytes may still be in the system that no event told of yet.
    connect(&quiet, &QTimer::timeout, &loop, [&] {
        if (!portOpen() || m_port->discardInput().isEmpty() || total.hasExpired(MaxSettleMs))
            return loop.quit();
        m_quietSince.start();
        rearm();
    });
    connect(m_port, &SerialPort::readyRead, &loop, [&] {
        m_port->readAll();
        m_quietSince.start();
        rearm();
    });
    connect(m_port, &SerialPort::failed, &loop, &QEventLoop::quit);
    connect(m_port, &QObject::destroyed, &loop, &QEventLoop::quit);
    rearm();
    loop.exec();
}

// Gathers pieces until the reply ends. One event loop serves the whole wait,
// so user-interface events keep running; it wakes only when data arrives,
// the line breaks or the time-out falls due. Each piece starts the
// time-out afresh.
void Exchange::receive(ReplyFrame *frame)
{
    if (takeArrived(frame))
        return;

    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    silence.setTimerType(Qt::PreciseTimer);
    connect(&silence, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto onData = [&] {
        const qsizetype before = frame->size();
        if (takeArrived(frame))
            loop.quit();
        else if (frame->size() > before)
            silence.start();
    };
    connect(m_port, &SerialPort::readyRead, &loop, onData);
    connect(m_port, &SerialPort::failed, &loop, &QEventLoop::quit);
    connect(m_port, &QObject::destroyed, &loop, &QEventLoop::quit);
    silence.start(MaxWaitCycles * CycleMs);
    loop.exec();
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
    if (m_recorder)
        m_recorder->record(CommLog::unansweredLine(message));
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

    if (m_recorder)
        m_recorder->record(CommLog::logLine(message, text));
    CommLog::addLine(sink(), message, text);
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
