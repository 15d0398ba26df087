#pragma once

#include "link/exchangerecorder.h"

#include <QFile>
#include <QString>

// The --log file: every exchange's line is appended as it comes, so the file
// reads oldest first (the window shows newest first), position requests
// included. Each line is stamped and escaped as the program's session log
// writes it (SessionLog::stampedLine); nothing is kept in memory.
class LogFile : public ExchangeRecorder
{
public:
    // Opens `path` for appending; false (with the reason) when it cannot.
    bool open(const QString &path, QString *error);

    void record(const QString &line) override;

private:
    QFile m_file;
};
