/*
 * Finds a setup value's text in a record, through the limits array when that pointer is set and
 * otherwise through the plain member, and blanks control characters one for one.
 */
#include "core/transfer/setupvalue.h"

QString &SetupValue::field(SetupRecord &record) const
{
    if (limits)
        return (record.*limits)[static_cast<size_t>(limit)];
    return record.*member;
}

const QString &SetupValue::field(const SetupRecord &record) const
{
    if (limits)
        return (record.*limits)[static_cast<size_t>(limit)];
    return record.*member;
}

QString SetupValue::oneLine(QString text)
{
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return text;
}
