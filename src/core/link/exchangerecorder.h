#pragma once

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
};
