#pragma once

#include "link/channel.h"
#include "link/commlog.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class ExchangeRecorder;
class SerialPort;

// The one routine through which every request and reply passes: throws away
// whatever is still waiting on the line, sends the request with its CR,
// waits for a reply ending in CR while user-interface events keep running,
// leaves the reply value in reply(), paces the unit and logs the exchange.
//
// The closing pause runs from the end of the reply and the log is written
// within it; the opening pause counts the caller's own work since the
// previous exchange ended. The unit gets the same quiet time as with plain
// sleeps, while the program's work does not lengthen the exchanges.
//
// Beyond the plain protocol it refuses to start while another exchange is
// waiting (the caller skips its turn), caps a reply that never ends, and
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

    explicit Exchange(SerialPort *port, QObject *parent = nullptr);

    SerialPort *port() const;
    // The sink is asked for on every line, so a log window that was closed
    // can be created again by the next exchange. Without a provider the
    // exchange logs into a buffer of its own.
    void setLogSinkProvider(std::function<LogSink *()> provider);
    // Gets every exchange's log line before the sink's switches are asked;
    // nullptr for none. It must outlive the exchange or be taken away first.
    void setRecorder(ExchangeRecorder *recorder);

    // Result: true when a complete reply arrived. False on time-out, when
    // refused because another exchange is waiting (reply() unchanged), and
    // when a reply was cut at MaxReplyLength (reply() holds the cut text).
    bool sendmessage(const QString &message, bool showerrors = false) override;
    QString reply() const override;
    bool isBusy() const override;
    bool replyCut() const override { return m_cut; }
    int writedelay() const override;
    void setWritedelay(int ms) override;

signals:
    // Only with showerrors on: "Timeout sending message: " + the request.
    void timeoutReported(const QString &text);
    // The serial line broke while open; once per failure.
    void portFailed(const QString &reason);

private:
    enum class Received { Complete, Capped, Nothing };

    Received receive(QByteArray *received);
    bool takeArrived(QByteArray *received, Received *how);
    bool portOpen() const;
    void openingPause();
    bool timeOut(const QString &message, bool showerrors);
    void finish(const QString &message, const QByteArray &received, Received how);
    LogSink *sink();
    void onPortFailed(const QString &reason);

    QPointer<SerialPort> m_port;
    std::function<LogSink *()> m_provider;
    ExchangeRecorder *m_recorder = nullptr;
    CommLog m_ownLog;
    QString m_reply;
    int m_writedelay = 0;
    bool m_busy = false;
    bool m_cut = false;
    bool m_failureReported = false;
    // Since the last exchange ended, for the next one's opening pause.
    QElapsedTimer m_sinceEnd;
};
