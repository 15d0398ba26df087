#pragma once

#include "core/link/channel.h"
#include "core/link/commlog.h"
#include "core/link/lineresync.h"

#include <QDateTime>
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
// time-out. After trouble (a time-out, a cut, doubled or garbled reply, or
// stray bytes), the next request first brings the line back in step with
// the unit by content (LineResync): a late reply is thrown away however
// late it comes, and a request the unit may not be in step for is not sent
// at all (outcome OutOfStep). A clean line never pays for that. With that
// turned off (a node search's first pass), stray bytes still make the next
// request wait until the line has been quiet for SettleMs.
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
    // A unit that was away did not hear the version requests sent
    // meanwhile: no more of their replies than this are waited for.
    static constexpr int MaxUnansweredSyncs = 3;
    static inline const QString WriteEnableCode = QStringLiteral("WE");
    static inline const QString WriteProtectCode = QStringLiteral("WP");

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
    // line: a program that ends does not wait for a whole transfer. Only a
    // "WP" to a unit left write-enabled still goes out.
    void setAbandonFlag(const std::atomic<bool> *flag) { m_abandon = flag; }
    // How many requests so far waited for a quiet line first.
    int settles() const { return m_settles; }
    // How many times so far the line was brought back in step first.
    int resyncs() const { return m_resyncs; }

signals:
    // Every request, as it ended: the reply as received, or answered false
    // when none came, and the time it ended (the reply complete or the wait
    // given up). For a log kept on another thread.
    void exchanged(const QString &message, const QString &received, bool answered,
                   const QDateTime &when);
    // Only with showerrors on: "Timeout sending message: " + the request.
    void timeoutReported(const QString &text);
    // The serial line broke while open; once per failure.
    void portFailed(const QString &reason);

private:
    bool portOpen() const;
    bool abandoned() const;
    bool closesWriting(const QString &message) const;
    void noteWriting(const QString &message);
    void openingPause();
    void clearLine(const QString &message);
    void settle();
    bool resync(const QString &message);
    void takeReply(const QString &message, const ReplyFrame &frame);
    void record(const QString &message, const QString &received, bool answered);
    void receive(ReplyFrame *frame, bool cuttable);
    bool takeArrived(ReplyFrame *frame);
    bool fail(const QString &message, Outcome outcome, bool showerrors);
    bool finish(const QString &message, const ReplyFrame &frame, bool showerrors);
    void oweSettle();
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
    int m_resyncs = 0;
    // Version requests of resyncs that failed: their replies may still come.
    int m_unansweredSyncs = 0;
    LineResync m_resync;
    bool m_busy = false;
    // The last request was written to the line.
    bool m_sent = false;
    // The last request went out on a line in step with the unit.
    bool m_sentInStep = false;
    // A "WE" went out with no "WP" after it.
    bool m_writeEnabled = false;
    bool m_failureReported = false;
    bool m_settleAfterTimeout = true;
    // The next request waits for a quiet line first.
    bool m_settleOwed = false;
    // The next request brings the line back in step first.
    bool m_syncOwed = false;
    // The last reply ended with a CR and its LF may still come.
    bool m_lfOwed = false;
    // Since the exchange ended, for the next one's opening pause.
    QElapsedTimer m_sinceEnd;
    // Since the line was last seen busy, for a settle that is owed.
    QElapsedTimer m_quietSince;
};
