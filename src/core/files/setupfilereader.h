#pragma once

#include "core/data/breakpointtable.h"
#include "core/data/setuprecord.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// Reads a setup file into a copy of the caller's record and breakpoint table.
// Nothing of the caller's state changes here: the caller applies the result
// only when the whole file has been read, so a file that fails half way
// leaves the record, the direction sense and the table as they were.
//
//   const auto result = SetupFileReader::read(path, record, breakpoints);
//   if (result.ok) { record = result.record; breakpoints = result.table; update(); }
//   else { /* keep everything; result.error may be shown */ }
//
// Text is taken as Latin-1. A line ends at CR, CR LF or a lone LF. Refused
// as not a setup file: binary data, no line with a key, a line over
// MaxLineChars characters, more than MaxFileBytes bytes.
class SetupFileReader
{
    Q_DECLARE_TR_FUNCTIONS(SetupFileReader)

public:
    static constexpr qint64 MaxFileBytes = 1024 * 1024;
    static constexpr int MaxLineChars = 4096;

    struct Result
    {
        bool ok = false;
        QString error;          // names the file and the reason; empty when ok
        SetupRecord record;     // the record (with dirsense) to apply when ok
        BreakpointTable table;  // the table to apply when ok; linearity untouched
    };

    // What one line did.
    enum class LineEffect { NoKey, Applied, TableFull };

    // Reads the file at `path`, starting from `record` and `table`. A file of
    // length 0 succeeds and changes nothing (the table keeps its rows too);
    // any other file first empties the table and then applies its lines in
    // order. On failure `ok` is false, `error` says why and the record and
    // table of the result are the ones passed in.
    static Result read(const QString &path, const SetupRecord &record,
                       const BreakpointTable &table);

    // The same on a file's contents; `name` is used in error texts.
    static Result readBytes(const QByteArray &contents, const QString &name,
                            const SetupRecord &record, const BreakpointTable &table);

    // Applies one line (without its line end): the key that stands first in
    // the line, found anywhere and in any letter case, takes the rest of the
    // line verbatim (so "GRADIENT = 9 OFFSET = 1" sets the gradient).
    // TableFull: a breakpoint line found the table full, and nothing was
    // changed.
    static LineEffect Parse(const QString &inputstr, SetupRecord &record,
                            BreakpointTable &table);

private:
    static QString refusal(const QByteArray &contents, const QString &name);
    static QString applyLines(const QByteArray &contents, const QString &name, Result &result);
    static bool looksBinary(const QByteArray &contents);
    static LineEffect addBreakpoint(const QString &value, BreakpointTable &table);
    static Result failed(const QString &error, const SetupRecord &record,
                         const BreakpointTable &table);
};
