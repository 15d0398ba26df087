#pragma once

#include "cli/clioptions.h"
#include "cli/cliexit.h"
#include "cli/logfile.h"
#include "cli/watchedchannel.h"
#include "core/data/breakpointtable.h"
#include "core/data/setuprecord.h"
#include "core/startup/identifier.h"

#include <QCoreApplication>
#include <QString>
#include <memory>

class Exchange;
class SwitchingSerialPort;
class SimHost;
class TransferReport;

// The line one run of qmxctl works on: the port (or a simulated unit on a
// pseudo-terminal), the message exchange over it with its log file, and what
// identification found out. The steps mirror the main window's start-up.
class CliSession
{
    Q_DECLARE_TR_FUNCTIONS(CliSession)

public:
    explicit CliSession(const CliOptions &options);
    ~CliSession();
    CliSession(const CliSession &) = delete;
    CliSession &operator=(const CliSession &) = delete;

    // Starts the simulated unit and the log file; the port stays closed.
    bool prepare(CliFailure *failure);
    // Opens (or reopens) the port at `baud` bit/s.
    bool open(int baud, CliFailure *failure);
    void close();

    // Identification as at start-up: sets the write delay on the channel.
    // Fails also when a request of it got no complete reply, or when the
    // version reply is an error word.
    bool identify(CliFailure *failure);
    // The start-up's upload: the unit's setup as received, and its
    // breakpoints on linearization units (else an empty table). Fails,
    // naming the first value, unless every read got a valid reply. With
    // `read`, a value the unit refuses is no failure: the upload's report
    // goes there, so that a comparison can show the value as refused.
    bool upload(SetupRecord *record, BreakpointTable *table, CliFailure *failure,
                TransferReport *read = nullptr);

    const CliOptions &options() const { return m_options; }
    // False (with the failure) when the --log file could not be written.
    bool logWritten(CliFailure *failure) const;
    WatchedChannel &channel() { return *m_channel; }
    const QString &nodeid() const { return m_options.nodeid; }
    const Identification &unit() const { return m_unit; }
    // "COM1 (/dev/ttyS0)" or the device as given.
    QString portLabel() const;
    // n for COMn, 0 for a device named directly.
    int commport() const;
    // The device for --port: a path starting "./" or "../" taken from the
    // current directory; another relative one as under /dev unless only
    // the current directory has it; absolute paths as they are.
    static QString devicePath(const QString &port);

    // Whether Ctrl+C (or SIGTERM) asked the program to stop.
    static bool interrupted();
    static void catchInterrupts();

private:
    bool checkIdentification(CliFailure *failure) const;
    QString uploadFailure(const TransferReport &report) const;
    QString device() const;
    QString openFailure(const QString &reason) const;
    void onLineFailed(const QString &reason);
    void recordEvents();

    CliOptions m_options;
    std::unique_ptr<SimHost> m_simulation;
    std::unique_ptr<SwitchingSerialPort> m_port;
    LogFile m_log; // the exchange's recorder: outlives it
    std::unique_ptr<Exchange> m_exchange;
    std::unique_ptr<WatchedChannel> m_channel;
    bool m_logging = false;
    // Events of the line seen during an exchange, for the log after its line.
    QStringList m_events;
    Identification m_unit;
};
