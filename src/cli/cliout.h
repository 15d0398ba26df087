#pragma once

#include <QByteArray>
#include <QString>

// Writing to standard output and standard error. Output is flushed line by
// line, so a pipe sees each position of watch as it comes.
namespace CliOut {
void line(const QString &text);             // stdout, with a line end
void bytes(const QByteArray &data);          // stdout, unchanged
void error(const QString &text);             // stderr: "qmxctl: " + text
bool stdoutFailed();                         // a write to stdout went wrong

// A reply text for a line of stdout or stderr: escaped when that stream is
// a terminal (control characters as \xHH, as SessionLog::escaped writes
// them, so that a reply cannot move the cursor, clear the screen or end a
// line), unchanged for a pipe or a file.
QString forStdout(const QString &text);
QString forStderr(const QString &text);
} // namespace CliOut
