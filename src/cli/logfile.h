#pragma once

#include "core/link/exchangerecorder.h"

#include <QFile>
#include <QString>

// The --log file: every exchange's line is appended as it comes, so the file
// reads oldest first (the window shows newest first), position requests
// included, and requests that got no reply as "no reply". Each line is
// stamped and escaped as the program's session log writes it
// (SessionLog::stampedLine); nothing is kept in memory.
class LogFile : public ExchangeRecorder
{
public:
    // Opens `path` for appending; false (with the reason) when it cannot.
    bool open(const QString &path, QString *error);

    void record(const QString &line) override;

    // After a line could not be written (a full disk, say): nothing more is
    // written, and error() says why.
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }

private:
    QFile m_file;
    QString m_error;
};
