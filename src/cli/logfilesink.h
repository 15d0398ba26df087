#pragma once

#include "link/logsink.h"

#include <QFile>
#include <QString>

// The communications log as a file: each line is appended as it comes, so
// the file reads oldest first (the window shows newest first). Position
// requests are kept too, since a file is read afterwards, not watched.
// Control characters of a reply are written as \xHH; only the reply's own
// final CR and the line's CR LF stay as they are.
class LogFileSink : public LogSink
{
public:
    // Opens `path` for appending; false (with the reason) when it cannot.
    bool open(const QString &path, QString *error);

    bool logging() const override { return m_file.isOpen(); }
    bool positionRequests() const override { return true; }
    // Nothing is kept in memory: every line goes to the file as it comes.
    QString text() const override { return QString(); }
    void setText(const QString &text) override;
    void prependLine(const QString &line, int keep) override;

    // One log line as the file holds it.
    static QString escapedLine(const QString &line);

private:
    QFile m_file;
};
