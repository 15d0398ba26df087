/*
 * Carries out the setup commands as chains of steps over one session, stopping where a step needed
 * by the next one fails. Commands that take a file as input call readFile() first, which leaves
 * the bytes in m_contents; once the unit is identified and its record uploaded, those bytes are
 * parsed again on top of that record. toSend() turns the two records into the one that download()
 * transmits and diff() compares. checkSent() condenses the report of a download into one failure
 * message. Unit problems and differences share the exit code NoUnit, file problems use FileError.
 */
#include "cli/setupcommands.h"

#include "cli/cliout.h"
#include "cli/clisession.h"
#include "cli/comparisonlines.h"
#include "cli/stderrprogress.h"
#include "core/files/recordnormalizer.h"
#include "core/files/setupfilewriter.h"
#include "core/linearity/linearitydownload.h"
#include "core/data/devicetype.h"
#include "core/setup/setupcomparison.h"
#include "core/transfer/download.h"

#include <QDateTime>
#include <QFile>

bool SetupCommands::upload(const QString &path, CliFailure *failure)
{
    SetupRecord record;
    BreakpointTable table;
    // The order matters: identification needs the open line, and unit() is read only after
    // identify() has succeeded. The first failing step ends the chain.
    if (!m_session.open(m_session.options().baud, failure) || !m_session.identify(failure)
        || !m_session.upload(&record, &table, failure))
        return false;
    const Identification &unit = m_session.unit();
    // "&Save as..." saves what the editor shows (saveboxes), not the replies.
    const SetupFileWriter writer(RecordNormalizer::normalized(record, unit.qmxtype, unit.enable),
                                 unit.qmxtype, unit.enable, table);
    const QDateTime now = QDateTime::currentDateTime();
    if (path == QLatin1String("-")) {
        CliOut::bytes(writer.toBytes(now));
        if (!CliOut::stdoutFailed())
            return true;
        *failure = {CliExit::FileError, tr("Cannot write the setup to standard output")};
        return false;
    }
    if (writer.save(path, now, &failure->message))
        return true;
    // save() was given the message field to fill, so only the exit code is added here.
    failure->code = CliExit::FileError;
    return false;
}

bool SetupCommands::download(const QString &path, CliFailure *failure)
{
    SetupFileReader::Result opened;
    SetupRecord uploaded;
    BreakpointTable table;
    // The file is checked before the port is opened, so a bad path or a malformed file ends the
    // command without any traffic.
    if (!readFile(path, failure) || !startAndOpen(path, &opened, &uploaded, &table, failure))
        return false;
    const SetupRecord sent = toSend(uploaded, opened.record);
    const Identification &unit = m_session.unit();
    TransferReport report;
    {
        // The inner block ends the progress line through the destructor, before checkSent() or
        // verify() can report anything.
        StderrProgress progress(tr("Download"));
        Download download(m_session.channel(), m_session.nodeid(), unit.qmxtype, unit.enable);
        download.setProgress(&progress);
        report = download.run(sent);
    }
    const bool taken = checkSent(tr("download"), report, failure);
    // Verification runs even when checkSent() has failed, to show what the unit holds now. If both
    // fail, the failure from verify() replaces the earlier one; if only the transfer failed,
    // `taken` still makes the command fail.
    if (m_session.options().verify && !verify(sent, failure))
        return false;
    return taken;
}

bool SetupCommands::linDownload(const QString &path, CliFailure *failure)
{
    SetupFileReader::Result opened;
    SetupRecord uploaded;
    BreakpointTable table;
    if (!readFile(path, failure) || !m_session.open(m_session.options().baud, failure)
        || !m_session.identify(failure))
        return false;
    const Identification &unit = m_session.unit();
    // Tested before the upload, so a unit without the option costs no more than its
    // identification.
    if (!DeviceType::has(unit.qmxtype, DeviceType::typelinear)) {
        *failure = {CliExit::NoUnit, tr("The QMX on %1 has no linearization")
                                         .arg(m_session.portLabel())};
        return false;
    }
    if (!m_session.upload(&uploaded, &table, failure))
        return false;
    opened = SetupFileReader::readBytes(m_contents, path, uploaded, table);
    // Start-up switches linearization on for these units, so it is believed
    // on, and the download ends by switching it on again.
    opened.table.linearity = 1;
    StderrProgress progress(tr("Linearity download"));
    // The direction sense comes from the record as the file left it, not from the unit's uploaded
    // one.
    const TransferReport report =
        LinearityDownload(m_session.channel(), m_session.nodeid())
            .run(unit.qmxtype, opened.table, opened.record.dirsense, progress.linearityProgress());
    progress.finish();
    return checkSent(tr("linearity download"), report, failure);
}

// Prints one line per difference and fails when there is at least one, so a script can go by the
// exit status alone. No setup is sent to the unit.
bool SetupCommands::diff(const QString &path, CliFailure *failure)
{
    SetupFileReader::Result opened;
    SetupRecord uploaded;
    BreakpointTable unitTable;
    TransferReport read;
    if (!readFile(path, failure)
        || !startAndOpen(path, &opened, &uploaded, &unitTable, failure, &read))
        return false;
    const Identification &unit = m_session.unit();
    const bool exact = m_session.options().exact;
    SetupComparison comparison(unit.qmxtype, unit.enable);
    comparison.setRule(exact ? SetupComparison::Rule::ExactText : SetupComparison::Rule::ByValue);
    // As the window's Compare: lengths in the file's units.
    comparison.setConvertUnits(!exact);
    // Values the unit refused during the upload were noted in `read`; the comparison is told about
    // them because `uploaded` holds no fresh reply for them.
    comparison.setUnread(SetupComparison::unreadOf(read));
    // The left side is what download() would send for this file, not the file's raw texts.
    QList<SetupComparison::Row> rows =
        comparison.compare(toSend(uploaded, opened.record), uploaded);
    if (DeviceType::has(unit.qmxtype, DeviceType::typelinear))
        rows << comparison.compare(opened.table, unitTable);
    const QStringList lines = ComparisonLines::of(rows, tr("file"));
    for (const QString &line : lines)
        CliOut::line(CliOut::forStdout(line));
    if (lines.isEmpty())
        return true;
    *failure = {CliExit::NoUnit, tr("The QMX on %1 differs from %2 in %n field(s)", nullptr,
                                    static_cast<int>(lines.size()))
                                     .arg(m_session.portLabel(), path)};
    return false;
}

bool SetupCommands::readFile(const QString &path, CliFailure *failure)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *failure = {CliExit::FileError, tr("Cannot read %1: %2").arg(path, file.errorString())};
        return false;
    }
    // One byte more than a setup file may hold, so the reader sees it is too long.
    m_contents = file.read(SetupFileReader::MaxFileBytes + 1);
    // This parse onto an empty record and table only answers whether the file is valid; its values
    // are dropped. startAndOpen() and linDownload() parse the same bytes again with the unit's
    // data as the base, so a file changed on disk meanwhile has no effect.
    const SetupFileReader::Result check =
        SetupFileReader::readBytes(m_contents, path, SetupRecord(), BreakpointTable());
    if (check.ok)
        return true;
    *failure = {CliExit::FileError, check.error};
    return false;
}

// Relies on readFile() having filled m_contents. The uploaded record and table are handed back
// beside the opened ones, because diff() needs both sides.
bool SetupCommands::startAndOpen(const QString &path, SetupFileReader::Result *opened,
                                 SetupRecord *uploaded, BreakpointTable *unitTable,
                                 CliFailure *failure, TransferReport *read)
{
    if (!m_session.open(m_session.options().baud, failure) || !m_session.identify(failure)
        || !m_session.upload(uploaded, unitTable, failure, read))
        return false;
    *opened = SetupFileReader::readBytes(m_contents, path, *uploaded, *unitTable);
    return true;
}

SetupRecord SetupCommands::toSend(const SetupRecord &uploaded, const SetupRecord &opened) const
{
    const Identification &unit = m_session.unit();
    // The load order matters: the unit's record goes in first and the file's second, as a user
    // would see them in the window. save() then writes the editor's values over a copy of the
    // file's record.
    RecordNormalizer editor(unit.qmxtype, unit.enable);
    editor.load(uploaded);
    editor.load(opened);
    SetupRecord sent = opened;
    editor.save(sent);
    return sent;
}

// What the unit made of the requests of one transfer.
bool SetupCommands::checkSent(const QString &what, const TransferReport &report,
                              CliFailure *failure)
{
    if (report.complete())
        return true;
    const QString port = m_session.portLabel();
    // Lists the requests with one kind of problem. An error word gets its full description; for
    // the rest mid(2) drops "$" and the node, so "$3S..." is shown from the "S" on.
    const auto requests = [&report](TransferReport::Problem problem) {
        QStringList list;
        for (const TransferReport::Entry &entry : report.entries(problem))
            list << (problem == TransferReport::Problem::ErrorWord
                         ? TransferReport::describe(entry) : entry.request.mid(2));
        return list;
    };
    const QStringList refused = requests(TransferReport::Problem::Refused);
    QString message;
    // Only one cause is reported, the gravest first: a cut reply hides unanswered requests, and
    // those hide refusals. The last branch is left with requests held back because of an error
    // word.
    if (report.cut())
        message = tr("The QMX on %1 sent a reply without end to %2 during the %3")
                      .arg(port, report.cutRequest(), what);
    else if (report.unanswered())
        message = unanswered(what, report);
    else if (!refused.isEmpty())
        message = tr("The QMX on %1 refused: %2").arg(port, refused.join(u' '));
    else
        message = tr("Not sent to the QMX on %1: %2")
                      .arg(port, requests(TransferReport::Problem::ErrorWord).join(QStringLiteral("; ")));
    *failure = {CliExit::NoUnit, message};
    return false;
}

// What the unit may hold after requests went unanswered: what it took for
// certain, what it may have taken, and what never reached it.
QString SetupCommands::unanswered(const QString &what, const TransferReport &report) const
{
    const auto count = [&report](TransferReport::Problem problem) {
        return QString::number(report.entries(problem).size());
    };
    // Three kinds of entry count as not sent: those never reached, those with an error word and
    // those of unknown code. With 4, 1 and 0 entries the message says 5.
    const qsizetype notSent = report.entries(TransferReport::Problem::NotSent).size()
        + report.entries(TransferReport::Problem::ErrorWord).size()
        + report.entries(TransferReport::Problem::Unknown).size();
    // The values are passed as strings in a single arg() call, which replaces all markers at once,
    // so a "%" in the port label cannot be taken for a marker.
    return tr("The %1 to the QMX on %2 is incomplete, %3. Taken: %4; sent without a reply "
              "(maybe taken): %5; not sent: %6; refused: %7")
        .arg(what, m_session.portLabel(), report.unansweredText(),
             QString::number(report.taken().size()), count(TransferReport::Problem::NoReply),
             QString::number(notSent), count(TransferReport::Problem::Refused));
}

bool SetupCommands::verify(const SetupRecord &sent, CliFailure *failure)
{
    // Starting from a copy of `sent` means that a field the upload leaves untouched compares equal
    // instead of showing up as a difference.
    SetupRecord held = sent;
    BreakpointTable table;
    TransferReport read;
    if (!m_session.upload(&held, &table, failure, &read))
        return false;
    const Identification &unit = m_session.unit();
    SetupComparison comparison(unit.qmxtype, unit.enable);
    comparison.setUnread(SetupComparison::unreadOf(read));
    const QStringList lines = ComparisonLines::of(comparison.compare(sent, held), tr("sent"));
    for (const QString &line : lines)
        CliOut::line(CliOut::forStdout(line));
    if (lines.isEmpty())
        return true;
    *failure = {CliExit::NoUnit, tr("The QMX on %1 does not hold %n value(s) as sent", nullptr,
                                    static_cast<int>(lines.size()))
                                     .arg(m_session.portLabel())};
    return false;
}
