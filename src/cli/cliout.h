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
} // namespace CliOut
