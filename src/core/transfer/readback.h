#pragma once

#include "core/transfer/upload.h"

#include <QStringList>

// Reads back what a download has just sent, to see whether the unit holds
// it: only read requests, so nothing in the unit changes. Runs after the
// download's "WP" on the same line.
class ReadBack : public Upload
{
public:
    using Upload::Upload;

    // Reads each of `fields` (record field names, as Download::sentFields()
    // gives them) into `read`, replies exactly as received. Fields that share
    // a read code ("Rm" on a multimagnet unit with recirculations) are read
    // once, for the one sent last: the unit keeps only that. fields() then
    // names what was read.
    TransferReport readFields(const QStringList &fields, SetupRecord &read);
    // Reads the unit's breakpoint table into `table` as the upload does.
    TransferReport readTable(BreakpointTable &table);

    const QStringList &fields() const { return m_fields; }

private:
    std::vector<const SetupValue *> valuesFor(const QStringList &fields) const;

    QStringList m_fields;
};
