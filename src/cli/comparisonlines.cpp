/*
 * Turns comparison rows into printable lines, skipping rows that agree; of() formats each line and
 * leaves the unit's side to unitValue().
 */
#include "cli/comparisonlines.h"

QStringList ComparisonLines::of(const QList<SetupComparison::Row> &rows, const QString &mineName)
{
    QStringList lines;
    // The four texts are filled in by one arg call, so a "%1" inside a value is printed as it is.
    for (const SetupComparison::Row &row : rows) {
        // A value not read is a failed read, which the upload already reported.
        if (row.differs)
            lines << tr("%1: unit %2, %3 \"%4\"").arg(row.key, unitValue(row), mineName, row.mine);
    }
    return lines;
}

QString ComparisonLines::unitValue(const SetupComparison::Row &row)
{
    if (row.reading == SetupComparison::Reading::Refused)
        return tr("refused");
    if (row.reading == SetupComparison::Reading::NoReply)
        return tr("not read");
    if (!row.otherAsRead.isEmpty())
        return tr("\"%1\" (%2 %3)").arg(row.other, row.otherAsRead, row.otherUnits);
    return QStringLiteral("\"%1\"").arg(row.other);
}
