/*
 * Asks the unit again for chosen fields or for its breakpoint table, so that the caller can
 * compare the replies with what was sent. valuesFor() picks the table rows, readFields() sends
 * their read codes and stores the replies, and readTable() leaves the work to the upload's
 * breakpoint reading. Each read starts a new report.
 */
#include "core/transfer/readback.h"

#include "core/data/breakpointtable.h"
#include "core/data/setuprecord.h"
#include "core/transfer/commandset.h"

#include <algorithm>

std::vector<const SetupValue *> ReadBack::valuesFor(const QStringList &fields) const
{
    std::vector<const SetupValue *> values;
    for (const SetupValue &value : CommandSet::setupValues()) {
        if (!fields.contains(value.name) || !value.appliesTo(m_qmxtype, m_enable))
            continue;
        // A later row with the same code or field replaces the earlier one,
        // as its set request did in the unit.
        values.erase(std::remove_if(values.begin(), values.end(),
                                    [&value](const SetupValue *seen) {
                                        return seen->readCode == value.readCode
                                            || seen->name == value.name;
                                    }),
                     values.end());
        values.push_back(&value);
    }
    return values;
}

TransferReport ReadBack::readFields(const QStringList &fields, SetupRecord &read)
{
    m_report = TransferReport(TransferReport::Kind::Upload);
    m_fields.clear();
    for (const SetupValue *value : valuesFor(fields)) {
        // False means a reply without end. Fields read before it stay in `read` and in m_fields,
        // while a time-out or refusal goes on and stores its reply.
        if (!send(value->readCode, QString(), CommandSet::fileKey(*value)))
            break;
        value->field(read) = reply();
        m_fields << value->name;
    }
    return m_report;
}

TransferReport ReadBack::readTable(BreakpointTable &table)
{
    m_report = TransferReport(TransferReport::Kind::Upload);
    // Work on a copy, so a reply cut halfway leaves the caller's table whole.
    BreakpointTable points = table;
    if (readBreakpoints(points))
        table = points;
    return m_report;
}
