#pragma once

#include "link/logsink.h"

#include <QFile>
#include <QString>

// The communications log as a file: each line is appended as it comes, so
// the file reads oldest first (the window shows newest first). Position
// requests are kept too, since a file is read afterwards, not watched.
class LogFileSink : public LogSink
{
public:
    // Opens `path` for appending; false (with the reason) when it cannot.
    bool open(const QString &path, QString *error);

    bool logging() const override { return m_file.isOpen(); }
    bool positionRequests() const override { return true; }
    // The exchange puts each new line in front of this text; keeping it
    // empty makes every setText() carry exactly one new line.
    QString text() const override { return QString(); }
    void setText(const QString &text) override;

private:
    QFile m_file;
};
