#pragma once

#include "core/link/line.h"
#include "core/link/logbatch.h"

#include <QThread>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>

class LineWorker;
class LogSink;

// The line on a thread of its own: the serial port and the exchange live
// there and every job runs there, blocked in the exchange's waits, while
// the windows keep running. The log and the session record are written on
// the owner's thread, from what each exchange reports.
class ThreadedLine : public Line
{
    Q_OBJECT
public:
    using PortFactory = std::function<std::unique_ptr<SerialPort>()>;

    // Without a factory the port is a SwitchingSerialPort (a local device or
    // a serial device server, by its name). The factory runs on the line's
    // thread.
    explicit ThreadedLine(PortFactory factory = {}, QObject *parent = nullptr);
    // Lets the running job end quickly (every request then fails at once,
    // but a "WP" that takes back the unit's writing), drops the jobs still
    // queued, closes the port and stops the thread. The exchanges not yet
    // recorded go into the record.
    ~ThreadedLine() override;

    // As Exchange's; used on this object's thread.
    void setLogSinkProvider(std::function<LogSink *()> provider);

protected:
    void start(Job job, Done done) override;
    void writePendingLog() override { writeLog(); }

private:
    void jobEnded(bool open, const QString &portName);
    void writeLog();

    QThread m_thread;
    LineWorker *m_worker = nullptr;
    std::function<LogSink *()> m_provider;
    LogBatch m_log;
    // The `done` of every job given and not yet ended, oldest first.
    std::deque<Done> m_dones;
};
