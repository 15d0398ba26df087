#pragma once

#include "cli/cliexit.h"
#include "core/files/setupfilereader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class CliSession;
class TransferReport;

// The commands that move a setup between a unit and a setup file: upload,
// download, lin-download and diff (by value, as the window's Compare, or
// with --exact text by text). Each first runs what the main window's
// start-up runs (identification and the upload), so the record a file is
// applied to, and so every value sent, is the one the window would have.
class SetupCommands
{
    Q_DECLARE_TR_FUNCTIONS(SetupCommands)

public:
    explicit SetupCommands(CliSession &session) : m_session(session) {}

    bool upload(const QString &path, CliFailure *failure);
    bool download(const QString &path, CliFailure *failure);
    bool linDownload(const QString &path, CliFailure *failure);
    bool diff(const QString &path, CliFailure *failure);

private:
    // The file's contents, checked to be a setup file, before the line is
    // touched.
    bool readFile(const QString &path, CliFailure *failure);
    // Identification and upload; then the file applied as "&Open..." does.
    // With `read`, values the unit refuses are noted there (see
    // CliSession::upload).
    bool startAndOpen(const QString &path, SetupFileReader::Result *opened,
                      SetupRecord *uploaded, BreakpointTable *unitTable, CliFailure *failure,
                      TransferReport *read = nullptr);
    // The record the window would send after showing `uploaded` and then
    // the opened file.
    SetupRecord toSend(const SetupRecord &uploaded, const SetupRecord &opened) const;
    // Fails, with one line, unless every request of the transfer got across.
    bool checkSent(const QString &what, const TransferReport &report, CliFailure *failure);
    QString unanswered(const QString &what, const TransferReport &report) const;
    bool verify(const SetupRecord &sent, CliFailure *failure);

    CliSession &m_session;
    QByteArray m_contents;
};
