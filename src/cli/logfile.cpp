#include "logfile.h"

#include "link/sessionlog.h"

#include <QCoreApplication>
#include <QDateTime>

bool LogFile::open(const QString &path, QString *error)
{
    m_file.setFileName(path);
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        return true;
    *error = QCoreApplication::translate("LogFile", "Cannot open the log file %1: %2")
                 .arg(path, m_file.errorString());
    return false;
}

void LogFile::record(const QString &line)
{
    if (!m_file.isOpen())
        return;
    m_file.write(SessionLog::stampedLine(QDateTime::currentDateTime(), line).toLatin1());
    m_file.flush();
}
