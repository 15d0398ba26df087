#pragma once

#include "core/transfer/setupvalue.h"
#include "core/transfer/transferbase.h"

struct BreakpointTable;
struct SetupRecord;

// Reads the unit's whole setup into a record and, on units with
// linearization, its breakpoints into the local table.
//
// The caller keeps the line to itself around run(): before it, stop the
// position timer, disable the window, show the progress bar and blank the
// read-out; after it, hide the bar, restart the timer, enable the window,
// show the record in the editor and mark it "Data Current" when the report
// is complete.
class Upload : public TransferBase
{
public:
    using TransferBase::TransferBase;

    // Fills the fields this unit has (others keep their texts) with the
    // replies exactly as received. The table changes only on units with
    // linearization. Error words end up in fields, and the report names
    // them. Only a reply without end stops it early, and then record and
    // table keep what they held.
    TransferReport run(SetupRecord &record, BreakpointTable &table);

protected:
    // "RB" for the count, then "RB" + k for each row; false when a reply had
    // no end.
    bool readBreakpoints(BreakpointTable &table);

private:
    bool readAll(SetupRecord &record, BreakpointTable &table);
    bool readStage(SetupStage stage, SetupRecord &record);
};
