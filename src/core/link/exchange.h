#pragma once

#include "core/link/channel.h"
#include "core/link/commlog.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>

class ExchangeRecorder;
class ReplyFrame;
class SerialPort;

// The one routine through which every request and reply passes: throws away
// whatever is still waiting on the line, sends the request with its CR,
// waits (blocked, running no events) for a reply ending in CR,
// leaves the reply value in reply(), paces the unit and logs the exchange.
//
// The closing pause runs from the end of the reply and the log is written
// within it; the opening pause counts the caller's own work since the
// previous exchange ended. The unit gets the same quiet time as with plain
// sleeps, while the program's work does not lengthen the exchanges.
//
// A reply is only taken when it is text; anything else reads like a
// time-out. After a time-out, a cut reply or stray bytes after a reply's
// CR, the next request first waits until the line has been quiet for
// SettleMs, so that a late or repeated reply is thrown away instead of
// becoming the next request's. A clean line never waits for that.
//
// Beyond the plain protocol it caps a reply that never ends, and
// turns a line that breaks while open into one portFailed() and quick
// time-outs afterwards.
class Exchange : public QObject, public Channel
{
    Q_OBJECT
public:
    // A reply that grows past this without a final CR ends the exchange.
    static constexpr int MaxReplyLength = 4096;
    // A wait gives up when no piece of the reply came for this many cycles
    // of CycleMs.
    static constexpr int MaxWaitCycles = 51;
    static constexpr int CycleMs = 5;
    static constexpr int OpeningPauseMs = 5;
    static constexpr int ClosingPauseMs = 10;
    // Quiet the line needs before a request when something went wrong: as
    // long as the wait, so a reply as late again as the wait is caught.
    static constexpr int SettleMs = MaxWaitCycles * CycleMs;
    // A line that never goes quiet (a unit sending without end) holds a
    // request back no longer than this.
    static constexpr int MaxSettleMs = 2000;

    explicit Exchange(SerialPort *port, QObject *parent = nullptr);

    SerialPort *port() const;
    // The sink is asked for on every line, so a log window that was closed
    // can be created again by the next exchange; a provider that gives none
    // turns the log off. Without a provider the exchange logs into a buffer
    // of its own.
    void setLogSinkProvider(std::function<LogSink *()> provider);
    // Gets every exchange's log line before the sink's switches are asked,
    // and a line for every request that got no reply; nullptr for none. It
    // must outlive the exchange or be taken away first.
    void setRecorder(ExchangeRecorder *recorder);

    // Result: true when a complete reply arrived (outcome Reply or
    // Refused), false for every other outcome.
    bool sendmessage(const QString &message, bool showerrors = false) override;
    QString reply() const override;
    bool isBusy() const override;
    bool replyCut() const override { return m_outcome == Outcome::NoEnd; }
    Outcome outcome() const override { return m_outcome; }
    bool requestSent() const override { return m_sent; }
    int writedelay() const override;
    void setWritedelay(int ms) override;
    void setSettleAfterTimeout(bool on) override { m_settleAfterTimeout = on; }
    bool settlesAfterTimeout() const override { return m_settleAfterTimeout; }
    // While *flag is set every request fails at once, without touching the
    // line: a program that ends does not wait for a whole transfer.
    void setAbandonFlag(const std::atomic<bool> *flag) { m_abandon = flag; }
    // How many requests so far waited for a quiet line first.
    int settles() const { return m_settles; }

signals:
    // Every request, as it ended: the reply as received, or answered false
    // when none came. For a log kept on another thread.
    void exchanged(const QString &message, const QString &received, bool answered);
    // Only with showerrors on: "Timeout sending message: " + the request.
    void timeoutReported(const QString &text);
    // The serial line broke while open; once per failure.
    void portFailed(const QString &reason);

private:
    bool portOpen() const;
    void openingPause();
    void clearLine();
    void settle();
    void receive(ReplyFrame *frame);
    bool takeArrived(ReplyFrame *frame);
    bool fail(const QString &message, Outcome outcome, bool showerrors);
    bool finish(const QString &message, const ReplyFrame &frame, bool showerrors);
    void owe();
    LogSink *sink();
    void onPortFailed(const QString &reason);

    QPointer<SerialPort> m_port;
    std::function<LogSink *()> m_provider;
    ExchangeRecorder *m_recorder = nullptr;
    const std::atomic<bool> *m_abandon = nullptr;
    CommLog m_ownLog;
    QString m_reply;
    Outcome m_outcome = Outcome::Reply;
    int m_writedelay = 0;
    int m_settles = 0;
    bool m_busy = false;
    // The last request was written to the line.
    bool m_sent = false;
    bool m_failureReported = false;
    bool m_settleAfterTimeout = true;
    // The next request waits for a quiet line first.
    bool m_settleOwed = false;
    // The last reply ended with a CR and its LF may still come.
    bool m_lfOwed = false;
    // Since the exchange ended, for the next one's opening pause.
    QElapsedTimer m_sinceEnd;
    // Since the line was last seen busy, for a settle that is owed.
    QElapsedTimer m_quietSince;
};
