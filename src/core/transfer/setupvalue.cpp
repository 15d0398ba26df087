#include "transfer/setupvalue.h"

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
