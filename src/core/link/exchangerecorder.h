#pragma once

#include <QDateTime>
#include <QString>

// Gets the log line of every exchange, whatever the log sink's switches: the
// same line the communications log would show (" Sent: " ... " Recv: " with
// the reply as received, then CR LF), and for a request that got no reply
// the line " Sent: " ... "no reply" (CommLog::unansweredLine), which the
// communications log does not show. SessionLog is one.
class ExchangeRecorder
{
public:
    virtual ~ExchangeRecorder() = default;

    virtual void record(const QString &line) = 0;
    // The line of an exchange that happened at `when` (taken on the line's
    // thread, as it happened), recorded later. A recorder that stamps its
    // lines uses that time; by default the line is recorded as it comes.
    virtual void recordAt(const QDateTime &when, const QString &line)
    {
        Q_UNUSED(when);
        record(line);
    }
};
