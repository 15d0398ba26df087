#pragma once

#include <QString>

// Where the exchange writes its log: the text (newest line first) and the two
// switches. The communications window is one; CommLog is a plain buffer.
class LogSink
{
public:
    virtual ~LogSink() = default;

    virtual bool logging() const = 0;          // "Logging"
    virtual bool positionRequests() const = 0; // "Display Position Requests"
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    // Puts one line in front of the text and keeps at most `keep`
    // characters. A sink that shows its text may do this without
    // rebuilding all of it.
    virtual void prependLine(const QString &line, int keep)
    {
        QString joined = line + text();
        joined.truncate(keep);
        setText(joined);
    }
};
