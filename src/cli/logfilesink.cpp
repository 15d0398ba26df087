/*
 * Turns the calls made for a log window into appends to a file. prependLine() goes through
 * setText(), which here adds to the file instead of replacing what it holds, escapes the text and
 * flushes it.
 */
#include "logfilesink.h"

#include "cliout.h"

#include <QCoreApplication>

bool LogFileSink::open(const QString &path, QString *error)
{
    m_file.setFileName(path);
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        return true;
    *error = QCoreApplication::translate("LogFileSink", "Cannot open the log file %1: %2")
                 .arg(path, m_file.errorString());
    return false;
}

void LogFileSink::setText(const QString &text)
{
    m_file.write(escapedLine(text).toLatin1());
    m_file.flush();
}

void LogFileSink::prependLine(const QString &line, int keep)
{
    setText(line.left(keep));
}

QString LogFileSink::escapedLine(const QString &line)
{
    // "OK\r\r\n" first loses "\r\n", then "\r"; "OK" is escaped and "\r\r\n" is put back.
    QString body = line;
    QString end;
    if (body.endsWith(QLatin1String("\r\n"))) {
        body.chop(2);
        end = QStringLiteral("\r\n");
    }
    // The reply's own end, as the log window shows it.
    if (body.endsWith(u'\r')) {
        body.chop(1);
        end.prepend(u'\r');
    }
    return CliOut::escaped(body) + end;
}
