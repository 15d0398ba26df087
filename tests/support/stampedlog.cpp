/*
 * Reads a log line by line and gives up with an empty list at the first one that does not fit.
 */
#include "stampedlog.h"

#include <QFile>
#include <QRegularExpression>

namespace StampedLog {

QStringList requests(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression entry(QStringLiteral(
        "^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3})  Sent: (\\S+) +"
        "(Recv: [^\\r\\n]*\\r|no reply)\\r\\n$"));
    QStringList found;
    QString lastStamp;
    while (!file.atEnd()) {
        const QRegularExpressionMatch match = entry.match(QString::fromLatin1(file.readLine()));
        // Stamps have a fixed width with the year first, so comparing text compares time; equal
        // stamps pass.
        if (!match.hasMatch() || match.captured(1) < lastStamp)
            return {};
        lastStamp = match.captured(1);
        found << match.captured(2);
    }
    return found;
}

} // namespace StampedLog
