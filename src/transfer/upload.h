#pragma once

#include "transfer/setupvalue.h"
#include "transfer/transferbase.h"

struct BreakpointTable;
struct SetupRecord;

// Reads the unit's whole setup into a record and, on units with
// linearization, its breakpoints into the local table.
//
// The caller keeps the line to itself around run(): before it, stop the
// position timer, disable the window, show the progress bar and blank the
// read-out; after it, hide the bar, restart the timer, enable the window,
// show the record in the editor and mark it "Data Current".
class Upload : public TransferBase
{
public:
    using TransferBase::TransferBase;

    // Fills the fields this unit has (others keep their texts) with the
    // replies exactly as received. The table changes only on units with
    // linearization. Never stops early; error words end up in fields.
    void run(SetupRecord &record, BreakpointTable &table);

private:
    void readStage(SetupStage stage, SetupRecord &record);
    void readBreakpoints(BreakpointTable &table);
};
