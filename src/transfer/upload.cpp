/*
 * Reads the setup stage by stage, one request and one reply for each value, then the breakpoints
 * where the device type has linearization. Both parts fetch reply() before the next send(), which
 * keeps each reply with its request.
 */
#include "transfer/upload.h"

#include "linearity/breakpointtable.h"
#include "setup/devicetype.h"
#include "setup/setuprecord.h"
#include "transfer/commandset.h"

void Upload::run(SetupRecord &record, BreakpointTable &table)
{
    setRange(0, 2);
    setValue(0);
    pause(50);
    readStage(SetupStage::General, record);
    readStage(SetupStage::Enable, record);
    setValue(1);
    readStage(SetupStage::Transducer, record);
    readStage(SetupStage::Options, record);
    setValue(2);
    readStage(SetupStage::DualAnalog, record);
    if (DeviceType::has(m_qmxtype, DeviceType::typelinear))
        readBreakpoints(table);
}

void Upload::readStage(SetupStage stage, SetupRecord &record)
{
    for (const SetupValue *value : CommandSet::setupValues(stage, m_qmxtype, m_enable)) {
        send(value->readCode);
        value->field(record) = reply();
    }
}

void Upload::readBreakpoints(BreakpointTable &table)
{
    send(CommandSet::Breakpoints);
    // Limited to 0..101, so a count outside the table can neither overrun it
    // nor leave a negative count behind.
    const int numpts = CommandSet::breakpointCount(reply());
    // Entries from numpts on keep their earlier contents; the count tells which are current.
    table.numpts = numpts;
    if (numpts <= 0) {
        // Without points the bar is still shown full, 1 of 1.
        setRange(0, 1);
        setValue(1);
        return;
    }
    setRange(0, numpts);
    // The unit numbers its breakpoints from 2.
    for (int k = 2; k <= numpts + 1; ++k) {
        // With numpts 3, k runs 2, 3, 4: progress 1 to 3, entries 0 to 2.
        setValue(k - 1);
        send(CommandSet::numbered(CommandSet::Breakpoints, k));
        table.linpoints[static_cast<size_t>(k - 2)] = CommandSet::breakpoint(reply());
    }
    setValue(numpts);
    pause(200);
}
