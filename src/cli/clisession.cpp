/*
 * Holds the connection a command works through: a port, the exchange on top of it and a channel on
 * top of that, with an optional log and simulated unit. prepare() comes first, then open(),
 * identify() and upload(), which relies on the unit identify() found. Line failures are gathered
 * as events and logged after the exchange they interrupted. Each step returns false with a
 * CliFailure ready for the user.
 */
#include "cli/clisession.h"

#include "cli/cliout.h"
#include "cli/stderrprogress.h"
#include "core/link/exchange.h"
#include "core/link/line.h"
#include "core/platform/comport.h"
#include "core/platform/networkserialport.h"
#include "core/platform/switchingserialport.h"
#include "core/data/devicetype.h"
#include "sim/simhost.h"
#include "core/transfer/commandset.h"
#include "core/transfer/upload.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>

namespace {
// The one type a signal handler may portably write, so the handler does nothing but set it.
volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int)
{
    g_interrupted = 1;
}
} // namespace

// Each layer takes a pointer or reference to the one before it, so port, exchange and channel must
// be declared in this order. The lambdas below hold `this`, so the session must stay at its
// address.
CliSession::CliSession(const CliOptions &options)
    : m_options(options), m_port(std::make_unique<SwitchingSerialPort>()),
      m_exchange(std::make_unique<Exchange>(m_port.get())),
      m_channel(std::make_unique<WatchedChannel>(*m_exchange))
{
    QObject::connect(m_exchange.get(), &Exchange::portFailed, m_exchange.get(),
                     [this](const QString &reason) { onLineFailed(reason); });
    // No event loop runs here: the port's report of a failure, queued from
    // within its own handler, is delivered once the exchange is over.
    QObject::connect(m_exchange.get(), &Exchange::exchanged, m_exchange.get(), [this] {
        // Delivers only queued calls meant for the port in use; the failure they report is then
        // among the events written next.
        QCoreApplication::sendPostedEvents(m_port->current(), QEvent::MetaCall);
        recordEvents();
    });
}

CliSession::~CliSession()
{
    close();
}

bool CliSession::prepare(CliFailure *failure)
{
    if (!m_options.logPath.isEmpty()) {
        if (!m_log.open(m_options.logPath, &failure->message)) {
            failure->code = CliExit::FileError;
            return false;
        }
        // The exchange is given the address of m_log, so this happens only once the log is open.
        m_exchange->setRecorder(&m_log);
    }
    if (!m_options.simulate)
        return true;
    // The simulated unit sits at the chosen node, so every command works on it.
    QStringList args {QStringLiteral("--node"), m_options.nodeid, QStringLiteral("--baud"),
                      QString::number(m_options.baud)};
    if (!m_options.simulateModel.isEmpty())
        args << QStringLiteral("--model") << m_options.simulateModel;
    SimOptions simOptions;
    QString error;
    if (!SimOptions::parse(args, &simOptions, &error)) {
        *failure = {CliExit::Usage, tr("--simulate: %1").arg(error)};
        return false;
    }
    // From here on a simulation that is set overrides the chosen port in device(), commport() and
    // portLabel().
    m_simulation = SimHost::start(simOptions, &error);
    if (m_simulation)
        return true;
    *failure = {CliExit::NoUnit, tr("Cannot start the simulation: %1").arg(error)};
    return false;
}

// Recorded as the window records it. A failure shows during an exchange,
// whose own line (with "no reply") comes first, as in the window's record.
void CliSession::onLineFailed(const QString &reason)
{
    m_events << tr("Line failed: %1").arg(reason);
    // When no exchange is under way, no "exchanged" signal will follow to write the event, so it
    // is written now.
    if (!m_exchange->isBusy())
        recordEvents();
}

void CliSession::recordEvents()
{
    for (const QString &event : std::as_const(m_events))
        m_log.record(Line::eventLine(event));
    m_events.clear();
}

bool CliSession::logWritten(CliFailure *failure) const
{
    if (!m_log.failed())
        return true;
    *failure = {CliExit::FileError, m_log.error()};
    return false;
}

bool CliSession::open(int baud, CliFailure *failure)
{
    // Closing first lets a caller open again at another speed. At 9600 the settings read
    // "9600,N,8,1".
    close();
    m_port->setPortName(device());
    m_port->setSettings(QString::number(baud) + QStringLiteral(",N,8,1"));
    if (m_port->open())
        return true;
    *failure = {CliExit::NoUnit, openFailure(m_port->errorString())};
    return false;
}

void CliSession::close()
{
    // Does nothing on a closed port, so open() and the destructor can call it at any time.
    if (m_port && m_port->isOpen())
        m_port->close();
}

bool CliSession::identify(CliFailure *failure)
{
    // As in the window: the first few unknown options get a warning each,
    // one more line names the rest.
    QStringList unknown;
    // The token is counted before the comparison, so exactly MaxTokenWarnings of them get a line
    // of their own. Later ones are only gathered.
    const auto warn = [&unknown](const QString &token) {
        unknown << token;
        if (unknown.size() > Identifier::MaxTokenWarnings)
            return;
        const QString text = Identifier::unknownTokenText().replace(QStringLiteral("\r\n"),
                                                                     QStringLiteral(" "));
        CliOut::error(CliOut::forStderr(tr("warning: option \"%1\": %2").arg(token, text)));
    };
    m_channel->reset();
    m_unit = Identifier::identify(*m_channel, nodeid(), commport(), warn);
    // mid() is empty when there were no more tokens than the limit.
    const QString rest = Identifier::moreTokensText(unknown.mid(Identifier::MaxTokenWarnings));
    if (!rest.isEmpty())
        CliOut::error(CliOut::forStderr(tr("warning: %1").arg(rest)));
    if (!m_unit.found) {
        *failure = {CliExit::NoUnit,
                    tr("No QMX was found on %1 at node %2").arg(portLabel(), nodeid())};
        return false;
    }
    return checkIdentification(failure);
}

// A unit found on a failing line may be taken for another model (a probe
// that timed out reads as accepted), and an error word is no version.
bool CliSession::checkIdentification(CliFailure *failure) const
{
    // Tested before the version reply: the first unanswered request is named, and cut() decides
    // whether it got an endless reply or none.
    if (!m_channel->unanswered().isEmpty()) {
        const QString code = m_channel->unanswered().constFirst();
        *failure = {CliExit::NoUnit,
                    m_channel->cut().contains(code)
                        ? tr("The QMX on %1 sent a reply without end to %2 during identification")
                              .arg(portLabel(), code)
                        : tr("The QMX on %1 did not answer %2 during identification")
                              .arg(portLabel(), code)};
        return false;
    }
    if (!TransferReport::isErrorWord(m_unit.versionReply))
        return true;
    *failure = {CliExit::NoUnit, tr("The QMX on %1 answered the version request with %2")
                                     .arg(portLabel(), m_unit.versionReply)};
    return false;
}

// With `read` null, every problem is a failure. With `read` given, an upload in which the unit
// merely refused some values counts as done, and the caller judges the report; it is filled in on
// failure too.
bool CliSession::upload(SetupRecord *record, BreakpointTable *table, CliFailure *failure,
                        TransferReport *read)
{
    StderrProgress progress(tr("Upload"));
    Upload upload(*m_channel, nodeid(), m_unit.qmxtype, m_unit.enable);
    upload.setProgress(&progress);
    m_channel->reset();
    *table = BreakpointTable();
    const TransferReport report = upload.run(*record, *table);
    progress.finish();
    // Three entries of which two are refusals and one is silent give 2 against 3, so the upload
    // fails.
    const bool onlyRefused = !report.cut()
        && report.entries(TransferReport::Problem::Refused).size() == report.entries().size();
    if (read)
        *read = report;
    if (report.complete() || (read && onlyRefused))
        return true;
    *failure = {CliExit::NoUnit, uploadFailure(report)};
    return false;
}

// Names the first value that did not come across.
QString CliSession::uploadFailure(const TransferReport &report) const
{
    // A cut reply is handled before the entries are touched; past this point constFirst() needs at
    // least one entry.
    if (report.cut())
        return tr("The QMX on %1 sent a reply without end to %2 during the upload")
            .arg(portLabel(), report.cutRequest());
    const TransferReport::Entry &first = report.entries().constFirst();
    if (first.problem == TransferReport::Problem::Refused)
        return tr("The QMX on %1 refused to give %2 during the upload (%3)")
            .arg(portLabel(), TransferReport::named(first), CommandSet::CommandError);
    // Requests never sent count as unanswered too: one without a reply and four not sent make 5.
    const int silent =
        static_cast<int>(report.entries(TransferReport::Problem::NoReply).size()
                         + report.entries(TransferReport::Problem::NotSent).size());
    if (report.lineFailed())
        return tr("The line to the QMX on %1 failed during the upload at %2 "
                  "(%n requests without a reply)", nullptr, silent)
            .arg(portLabel(), TransferReport::named(first));
    return tr("The QMX on %1 stopped answering during the upload at %2 "
              "(%n requests without a reply)", nullptr, silent)
        .arg(portLabel(), TransferReport::named(first));
}

QString CliSession::device() const
{
    if (m_simulation)
        return m_simulation->devicePath();
    // A COM name is translated for the platform; other names go through devicePath().
    const int n = commport();
    return n > 0 ? ComPort::device(n) : devicePath(m_options.port);
}

// A network port keeps its name. The serial port takes any other relative
// name as one under /dev ("ttyUSB0", "serial/by-id/..."), and so it stays
// while /dev has it or the current directory does not. ".." is folded away
// only where that leads to the same file (not after a symbolic link).
QString CliSession::devicePath(const QString &port)
{
    if (port.isEmpty() || !QDir::isRelativePath(port) || NetworkSerialPort::isNetworkName(port))
        return port;
    const QString absolute = QDir::current().absoluteFilePath(port);
    // A leading "./" or "../" says plainly that the current directory is meant, so /dev is not
    // considered.
    const bool fromHere = port.startsWith(QLatin1String("./")) || port.startsWith(QLatin1String("../"));
#ifdef Q_OS_UNIX
    // "ttyUSB0" is returned as it is if /dev has it, or if there is no such file here; only a file
    // found here alone becomes an absolute path.
    if (!fromHere
        && (QFileInfo::exists(QStringLiteral("/dev/") + port) || !QFileInfo::exists(absolute)))
        return port;
#else
    if (!fromHere)
        return port;
#endif
    // In "link/../tty" the cleaned path drops the link, which may lead to another directory, so
    // both forms are resolved and compared. If neither exists both resolve to an empty text, and
    // the clean form is used.
    const QString clean = QDir::cleanPath(absolute);
    return QFileInfo(clean).canonicalFilePath() == QFileInfo(absolute).canonicalFilePath()
        ? clean
        : absolute;
}

int CliSession::commport() const
{
    if (m_simulation)
        return 1;
    // Matches COM1 to COM99 in either case: "com7" gives 7, while "COM0" and "COM100" give 0,
    // which stands for "not a COM name".
    static const QRegularExpression com(QStringLiteral("^[Cc][Oo][Mm]([1-9][0-9]?)$"));
    const QRegularExpressionMatch match = com.match(m_options.port);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString CliSession::portLabel() const
{
    if (m_simulation)
        return tr("the simulated line (%1)").arg(device());
    const int n = commport();
    return n > 0 ? QStringLiteral("COM%1 (%2)").arg(n).arg(device()) : device();
}

QString CliSession::openFailure(const QString &reason) const
{
    const int n = commport();
    // commport() is 1 for a simulation as well, so that case is ruled out here; otherwise the
    // message would speak of COM1.
    if (n > 0 && !m_simulation)
        return ComPort::openFailureMessage(n, *m_port).replace(u'\n', QStringLiteral(": "));
    return tr("Cannot open %1: %2").arg(device(), reason);
}

bool CliSession::interrupted()
{
    return g_interrupted != 0;
}

void CliSession::catchInterrupts()
{
    // Once caught, neither signal ends the program by itself: a long-running loop has to ask
    // interrupted() and stop.
    std::signal(SIGINT, &onInterrupt);
    std::signal(SIGTERM, &onInterrupt);
}
