#pragma once

#include "simline.h"
#include "simoptions.h"
#include "simoutbox.h"
#include "simpty.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The line served on a real pseudo-terminal in a thread of its own. Replies
// leave when they would have crossed the wire: request (with its CR) at the
// line's speed, the unit's reply time, then the reply itself.
class SimHost
{
public:
    // When a request's CR arrived and when the last byte of its reply was
    // due to leave (replyDue is unset for a request nobody answered, and for
    // a runaway): for tests of the program's pacing.
    struct Timing
    {
        SimOutbox::Clock::time_point arrived;
        std::optional<SimOutbox::Clock::time_point> replyDue;
    };

    static std::unique_ptr<SimHost> start(const SimOptions &options, QString *error);
    ~SimHost(); // stops the thread, closes the pty
    SimHost(const SimHost &) = delete;
    SimHost &operator=(const SimHost &) = delete;

    QString devicePath() const; // slave path to open with QSerialPort
    QStringList requests() const; // thread-safe
    QVector<Timing> timings() const; // thread-safe, one per request as requests()
    void clearRequests();
    QMap<QString, QString> storedSetup(int node) const;
    void closeLine(); // make the line vanish now
    bool isLineOpen() const;
    // Whether the slave still passes bytes unchanged (also after a client opened it).
    bool slaveIsRaw() const;
    // The speed a client set on the line (what the unit would run at); 0 when unknown.
    int slaveBaudRate() const;
    // Runs fn on the line under the host's lock (move a magnet, look at breakpoints...).
    void withLine(const std::function<void(SimLine &)> &fn);

private:
    explicit SimHost(const SimOptions &options);
    void run();
    void wake();
    void readRequests(SimOutbox::Clock::time_point now);
    void handleRequest(const QByteArray &request, SimOutbox::Clock::time_point now);
    void flush();
    void vanish();
    void trace(const QByteArray &request, const SimReply &reply) const;

    SimOptions m_options;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    SimLine m_line;
    SimPty m_pty;
    SimOutbox m_outbox;
    QString m_path;
    QVector<Timing> m_timings;
    QByteArray m_incoming;
    QByteArray m_unsent;
    int m_wake[2] = {-1, -1};
    bool m_closeWanted = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_open{false};
    std::thread m_thread;
};
