#include "core/transfer/upload.h"

#include "core/data/breakpointtable.h"
#include "core/data/devicetype.h"
#include "core/data/setuprecord.h"
#include "core/transfer/commandset.h"

TransferReport Upload::run(SetupRecord &record, BreakpointTable &table)
{
    m_report = TransferReport(TransferReport::Kind::Upload);
    // Read into copies: a transfer cut short leaves record and table as
    // they were, rather than half the unit's and half the editor's.
    SetupRecord read = record;
    BreakpointTable points = table;
    if (readAll(read, points)) {
        record = read;
        table = points;
    }
    return m_report;
}

bool Upload::readAll(SetupRecord &record, BreakpointTable &table)
{
    setRange(0, 2);
    setValue(0);
    pause(50);
    if (!readStage(SetupStage::General, record) || !readStage(SetupStage::Enable, record))
        return false;
    setValue(1);
    if (!readStage(SetupStage::Transducer, record) || !readStage(SetupStage::Options, record))
        return false;
    setValue(2);
    if (!readStage(SetupStage::DualAnalog, record))
        return false;
    return !DeviceType::has(m_qmxtype, DeviceType::typelinear) || readBreakpoints(table);
}

bool Upload::readStage(SetupStage stage, SetupRecord &record)
{
    for (const SetupValue *value : CommandSet::setupValues(stage, m_qmxtype, m_enable)) {
        if (!send(value->readCode, QString(), CommandSet::fileKey(*value)))
            return false;
        value->field(record) = reply();
    }
    return true;
}

bool Upload::readBreakpoints(BreakpointTable &table)
{
    if (!send(CommandSet::Breakpoints, QString(), CommandSet::breakpointCountKey()))
        return false;
    // Limited to 0..101, so a count outside the table can neither overrun it
    // nor leave a negative count behind.
    const int numpts = CommandSet::breakpointCount(reply());
    table.numpts = numpts;
    if (numpts <= 0) {
        setRange(0, 1);
        setValue(1);
        return true;
    }
    setRange(0, numpts);
    // The unit numbers its breakpoints from 2.
    for (int k = 2; k <= numpts + 1; ++k) {
        setValue(k - 1);
        if (!send(CommandSet::numbered(CommandSet::Breakpoints, k), QString(),
                  CommandSet::breakpointKey(k - 1)))
            return false;
        table.linpoints[static_cast<size_t>(k - 2)] = CommandSet::breakpoint(reply());
    }
    setValue(numpts);
    pause(200);
    return true;
}
