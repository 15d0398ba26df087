#include "cli/logfilesink.h"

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
    m_file.write(text.toLatin1());
    m_file.flush();
}
