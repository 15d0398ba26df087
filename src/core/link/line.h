#pragma once

#include <QObject>
#include <QString>
#include <functional>

class Channel;
class ExchangeRecorder;
class SerialPort;

// What a job on the line may use: the port (to open, close or look at it)
// and the exchange over it. Both belong to the line's thread.
struct LineAccess
{
    SerialPort *port = nullptr;
    Channel *channel = nullptr;
};

// The one serial line and the jobs that talk over it. Jobs (a position
// tick, an upload, a search...) run one at a time, in the order they were
// given, each to its end; a job's `done` then runs on the thread that owns
// the line, through its event loop. Nothing a window does can start inside
// a job, so nothing needs to guard one exchange against another.
class Line : public QObject
{
    Q_OBJECT
public:
    using Job = std::function<void(const LineAccess &)>;
    using Done = std::function<void()>;

    using QObject::QObject;

    void run(Job job, Done done = {});
    // As run(), for a job that writes a whole setup or table to the unit:
    // closing the program meanwhile asks first.
    void runWriting(Job job, Done done = {});
    // Writing jobs given and not yet done.
    int writing() const { return m_writing; }
    // Whether jobs can run at all; a line without a channel drops them,
    // `done` included.
    virtual bool ready() const { return true; }
    // Jobs given and not yet done (their `done` not yet run).
    int pending() const { return m_pending; }
    // Whether the port was open when the last job ended.
    bool isOpen() const { return m_open; }
    // The device the port was set to when the last job ended.
    QString portName() const { return m_portName; }

    // Gets every exchange's log line and the line's own events; nullptr for
    // none. Used on this object's thread.
    void setRecorder(ExchangeRecorder *recorder) { m_recorder = recorder; }
    ExchangeRecorder *recorder() const { return m_recorder; }
    // Records an event of the line (failed, reconnecting, reconnected) as a
    // line of its own, after every exchange before it.
    void recordEvent(const QString &text);
    static QString eventLine(const QString &text);

signals:
    // The port broke while open (adapter unplugged). Once per failure.
    void failed(const QString &reason);
    // A request sent with its errors shown got no reply.
    void timeoutReported(const QString &text);
    // The last job given has ended and its `done` has run.
    void idle();

protected:
    virtual void start(Job job, Done done) = 0;
    // Writes the exchanges that ended but are not recorded yet.
    virtual void writePendingLog() {}
    // Called by the line once a job is over, on the owner's thread.
    void finish(const Done &done, bool open, const QString &portName);

private:
    ExchangeRecorder *m_recorder = nullptr;
    int m_pending = 0;
    int m_writing = 0;
    bool m_open = false;
    QString m_portName;
};
