/*
 * Appends stamped lines to a file and stops at the first write that fails. open() comes first,
 * since record() ignores lines while the file is closed. record() itself closes the file on
 * failure, so later calls return at once while m_error keeps the reason.
 */
#include "cli/logfile.h"

#include "core/link/sessionlog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

bool LogFile::open(const QString &path, QString *error)
{
    m_file.setFileName(path);
    m_error.clear();
    // A device or a pipe cannot be appended to (there is no end to seek to).
    const QFileInfo info(path);
    const bool regular = !info.exists() || info.isFile();
    if (m_file.open(regular ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly))
        return true;
    *error = QCoreApplication::translate("LogFile", "Cannot open the log file %1: %2")
                 .arg(path, m_file.errorString());
    return false;
}

void LogFile::record(const QString &line)
{
    if (!m_file.isOpen())
        return;
    const QByteArray bytes = SessionLog::stampedLine(QDateTime::currentDateTime(), line).toLatin1();
    if (m_file.write(bytes) == bytes.size() && m_file.flush())
        return;
    // The reason is read before close(), which clears the device's error text.
    m_error = QCoreApplication::translate("LogFile", "Cannot write the log file %1: %2")
                  .arg(m_file.fileName(), m_file.errorString());
    m_file.close();
}
