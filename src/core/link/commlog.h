#pragma once

#include "core/link/logsink.h"

#include <QDateTime>
#include <QString>

class ExchangeRecorder;

// A log sink without a window (logging on, position requests hidden), and the
// rules by which one exchange's line enters any sink.
class CommLog : public LogSink
{
public:
    // The log never holds more after an exchange has written to it.
    static constexpr int MaxLength = 5000;
    // " Sent: " and the request are padded to this many characters.
    static constexpr int SentWidth = 30;

    bool logging() const override;
    bool positionRequests() const override;
    QString text() const override;
    void setText(const QString &text) override;
    void setLogging(bool on);
    void setPositionRequests(bool on);

    // " Sent: " + message, padding, " Recv: " + received (as received, with
    // its "*" and CR), then CR LF.
    static QString logLine(const QString &message, const QString &received);
    // " Sent: " + message, padding, then "no reply" in place of " Recv: ...",
    // and CR LF: a request that got no reply (for the session's record).
    static QString unansweredLine(const QString &message);
    // Third and fourth characters "RD".
    static bool isPositionRequest(const QString &message);
    // Puts the line of one exchange in front of the sink's text, as the two
    // switches allow, and cuts the text to MaxLength.
    static void addLine(LogSink *sink, const QString &message, const QString &received);
    // One exchange into the session's record (either may be nullptr) and
    // the log: its line, or for a request without a reply (answered false)
    // the record's "no reply" line only. A valid `when` is the time the
    // exchange ended, for a line recorded later than that.
    static void write(ExchangeRecorder *recorder, LogSink *sink, const QString &message,
                      const QString &received, bool answered, const QDateTime &when = {});

private:
    QString m_text;
    bool m_logging = true;
    bool m_positionRequests = false;
};
