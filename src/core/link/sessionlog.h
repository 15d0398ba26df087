#pragma once

#include "core/link/exchangerecorder.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QTemporaryFile;

// The whole conversation of a session, oldest first: every exchange's log
// line with the local time to the millisecond in front, whatever the log
// window's switches, and a "no reply" line for each request that got none. The record is kept in memory up to a spill threshold
// and moved to a temporary file from then on, so a long session costs disk,
// not memory. Each line can also go at once to a log file.
//
// A line as written: "yyyy-MM-dd HH:mm:ss.zzz", one space, then the log line
// with its control characters written as \xHH; only the reply's own final
// CR and the line's CR LF stay as they are. Text is written as Latin-1, the
// characters as they crossed the line.
class SessionLog : public QObject, public ExchangeRecorder
{
    Q_OBJECT
public:
    // Memory kept before the record moves to its temporary file.
    static constexpr qint64 DefaultSpillThreshold = 256 * 1024;

    explicit SessionLog(QObject *parent = nullptr);
    ~SessionLog() override;

    // Appends every line to `path` as it comes, flushed line by line; false
    // (with the reason) when the file cannot be opened.
    bool streamTo(const QString &path, QString *error);
    bool isStreaming() const;
    void setSpillThreshold(qint64 bytes);
    // Where the stamps of lines without a time of their own come from; the
    // local time by default.
    void setClock(std::function<QDateTime()> clock);

    // Stamped with the clock's time.
    void record(const QString &line) override;
    // Stamped with `when`, the time the exchange happened.
    void recordAt(const QDateTime &when, const QString &line) override;
    // Writes the whole record to `path`, replacing it whole or not at all;
    // false (with the reason) when that fails, and for the file the record
    // streams to, which is left whole and growing.
    bool saveTo(const QString &path, QString *error);

    qint64 size() const;          // bytes recorded
    qint64 bytesInMemory() const; // of those, the ones not in the temporary file
    bool spilled() const;

    // Control characters (below 0x20, and 0x7F) as \xHH.
    static QString escaped(const QString &text);
    // A log line with its control characters escaped, except the reply's own
    // final CR and the closing CR LF.
    static QString escapedLine(const QString &line);
    // The line as the record and the log file hold it.
    static QString stampedLine(const QDateTime &when, const QString &line);

signals:
    // Writing the log file failed; it is not written to again.
    void streamFailed(const QString &message);

private:
    bool isStreamFile(const QString &path) const;
    void spill();
    bool openSpill();
    void stream(const QByteArray &bytes);
    bool copySpill(QIODevice *to, QString *reason);

    std::function<QDateTime()> m_clock;
    QByteArray m_memory;
    std::unique_ptr<QTemporaryFile> m_spill;
    qint64 m_spilledBytes = 0;
    qint64 m_threshold = DefaultSpillThreshold;
    bool m_spillFailed = false;
    QFile m_stream;
};
