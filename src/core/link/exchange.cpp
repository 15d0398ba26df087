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
    if (!portOpen() || (abandoned() && !closesWriting(message)))
        return fail(message, Outcome::LineDown, showerrors);
    m_failureReported = false;
    openingPause();
    if (portOpen())
        clearLine(message);
    if (m_syncOwed && portOpen() && !abandoned() && !resync(message))
        return fail(message, portOpen() ? Outcome::OutOfStep : Outcome::LineDown, showerrors);
    if (!portOpen() || !m_port->write(message.toLatin1() + CR))
        return fail(message, Outcome::LineDown, showerrors);
    m_sent = true;
    m_sentInStep = m_settleAfterTimeout && !m_syncOwed;
    // The reply to the "WP" that takes the unit's writing back is still
    // waited for when the line is let go of; any other wait ends then.
    const bool cuttable = !closesWriting(message);
    noteWriting(message);

    ReplyFrame frame(MaxReplyLength, m_lfOwed);
    m_lfOwed = false;
    receive(&frame, cuttable);
    if (frame.state() == ReplyFrame::State::Open)
        return fail(message, portOpen() && !(cuttable && abandoned()) ? Outcome::TimedOut
                                                                       : Outcome::LineDown,
                    showerrors);
    return finish(message, frame, showerrors);
}

bool Exchange::abandoned() const
{
    return m_abandon && *m_abandon;
}

// A program that ends mid-download still takes the unit's writing back:
// "WP" goes out when the unit was left write-enabled.
bool Exchange::closesWriting(const QString &message) const
{
    return m_writeEnabled && message.mid(2) == WriteProtectCode;
}

void Exchange::noteWriting(const QString &message)
{
    const QString code = message.mid(2);
    if (code == WriteEnableCode)
        m_writeEnabled = true;
    else if (code == WriteProtectCode)
        m_writeEnabled = false;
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
    // The unit's pause, whole even when the line is let go of: a "WP" may
    // still follow.
    Pause::hold(OpeningPauseMs);
}

// Throws away what came since the last exchange: a reply after its
// time-out, bytes after a CR, a repeated reply. Anything but the LF a CR
// still owed means the unit may not be done yet, as does a time-out or a
// cut reply: then the line is brought back in step first (or, with that
// turned off, must be quiet for a while).
void Exchange::clearLine(const QString &message)
{
    QByteArray stale = m_port->discardInput();
    if (m_lfOwed && stale.startsWith('\n')) {
        stale.remove(0, 1);
        m_lfOwed = false;
    }
    if (!stale.isEmpty())
        oweSettle();
    if (m_unansweredSyncs > 0)
        m_unansweredSyncs = qMax(0, m_unansweredSyncs - m_resync.versionsIn(message, stale));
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
    while (portOpen() && !abandoned() && !total.hasExpired(MaxSettleMs)) {
        const qint64 rest =
            qMin(SettleMs - m_quietSince.elapsed(), MaxSettleMs - total.elapsed());
        if (rest <= 0) {
            // Bytes may still be in the system that no wait has seen yet.
            if (m_port->discardInput().isEmpty())
                return;
            m_quietSince.start();
            continue;
        }
        if (m_port->waitForReadyRead(int(qMin<qint64>(rest, LineResync::AbandonCheckMs)))) {
            m_port->readAll();
            m_quietSince.start();
        }
    }
}

// Asks the unit for its version and throws away all that comes before it.
// The exchange on the wire goes into the record like any other. Then the
// line must be quiet for SettleMs, so that a copy of the version reply is
// thrown away too; a later copy can never pass for a value, as values
// never look like a version reply. False when the unit did not give its
// version.
bool Exchange::resync(const QString &message)
{
    ++m_resyncs;
    const int replies = m_unansweredSyncs + 1;
    const LineResync::Result result = m_resync.run(*m_port, message, replies, m_abandon);
    m_unansweredSyncs = result.matched ? 0 : qMin(MaxUnansweredSyncs, replies - result.found);
    record(LineResync::request(message.left(2)), QString::fromLatin1(result.received),
           !result.received.isEmpty());
    if (!result.matched)
        return false;
    m_syncOwed = false;
    m_lfOwed = false;
    // A unit that repeats its replies repeats this one too: the copy must
    // not be taken for the next request's reply.
    m_quietSince.start();
    settle();
    return portOpen();
}

// Gathers pieces until the reply ends, blocked in the port's own wait: no
// events run meanwhile, so nothing can start inside an exchange. Each piece
// starts the time-out afresh. A `cuttable` wait also ends when the line is
// let go of, however long the unit goes on sending.
void Exchange::receive(ReplyFrame *frame, bool cuttable)
{
    QElapsedTimer silence;
    silence.start();
    while (!takeArrived(frame)) {
        const qint64 rest = qint64(MaxWaitCycles) * CycleMs - silence.elapsed();
        if (rest <= 0 || (cuttable && abandoned()))
            return;
        const qsizetype before = frame->size();
        if (!m_port->waitForReadyRead(int(qMin<qint64>(rest, LineResync::AbandonCheckMs))))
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

// No reply: the error word, a "no reply" line in the record when the
// request went out, and after a time-out the line brought back in step
// before the next request.
bool Exchange::fail(const QString &message, Outcome outcome, bool showerrors)
{
    m_reply = TimeoutText;
    m_outcome = outcome;
    if (outcome == Outcome::TimedOut && m_settleAfterTimeout) {
        oweSettle();
        // Its late reply will look like the one the resync waits for.
        if (LineResync::asksVersion(message))
            m_unansweredSyncs = qMin(MaxUnansweredSyncs, m_unansweredSyncs + 1);
    }
    // What never went out is no exchange: the record keeps to the wire.
    if (m_sent)
        record(message, QString(), false);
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
        oweSettle();
    const QString text = QString::fromLatin1(frame.received());
    if (!complete) {
        m_outcome = Outcome::NoEnd;
        m_reply = text; // no final CR to drop; the caller sees the garbage
    } else {
        takeReply(message, frame);
    }

    record(message, text, true);
    if (m_outcome == Outcome::BadReply && showerrors)
        emit timeoutReported(tr("Timeout sending message: ") + message);
    const bool setRequest = message.size() > 2 && message.at(2) == QLatin1Char('S');
    Pause::sleepRest(setRequest ? m_writedelay : ClosingPauseMs, sinceReply);
    return isAnswer(m_outcome);
}

// A complete reply: its value, unless it is no text or is a version reply
// to another request (the line is then out of step with the unit). A
// version reply to a request sent on a line in step is the unit's own, for
// later resyncs, whatever came after it.
void Exchange::takeReply(const QString &message, const ReplyFrame &frame)
{
    m_reply = frame.value();
    m_outcome = m_reply == RefusalText ? Outcome::Refused : Outcome::Reply;
    const bool version = m_outcome == Outcome::Reply && m_resync.isVersion(message, m_reply);
    if (!frame.isText() || (version && !LineResync::asksVersion(message))) {
        m_outcome = Outcome::BadReply;
        m_reply = TimeoutText;
        oweSettle();
    } else if (LineResync::asksVersion(message) && m_outcome == Outcome::Reply && m_sentInStep) {
        m_resync.learn(message, m_reply);
    }
}

// Every request as it went: into the record, the sink and to whoever keeps
// a log on another thread, with the time it ended taken here and now. Only
// answered requests reach the sink.
void Exchange::record(const QString &message, const QString &received, bool answered)
{
    CommLog::write(m_recorder, answered ? sink() : nullptr, message, received, answered);
    emit exchanged(message, received, answered, QDateTime::currentDateTime());
}

// The line was seen busy just now, or a reply went wrong: the next request
// brings the line back in step first, or waits for it to be quiet.
void Exchange::oweSettle()
{
    if (m_settleAfterTimeout) {
        m_syncOwed = true;
        return;
    }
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
