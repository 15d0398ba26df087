#pragma once

#include "core/transfer/setupvalue.h"
#include "core/transfer/transferbase.h"

#include <QStringList>

struct SetupRecord;

// Writes a setup record into the unit: one set request per value the unit
// has, between "WE" and "WP". The breakpoint table is not part of it.
//
// The caller copies the editor into the record first (saveboxes) and keeps the
// line to itself around run(): before it, stop the position timer, blank the
// read-out, disable the window and show the progress bar; after it, hide the
// bar, restart the timer, enable the window and mark the record
// "Data Current" when the report is complete.
class Download : public TransferBase
{
public:
    using TransferBase::TransferBase;

    // Sends every text as the record holds it (an empty text gives the bare
    // code) with each control character turned into a blank, except the
    // error words "TIMEOUT ERROR" and "COMMAND ERROR", which are not sent. Requests that time out or are
    // refused, and the fields not sent, are in the report; only a reply
    // without end stops the download early.
    TransferReport run(const SetupRecord &record);
    // Fields not to send because their read failed: their texts are not
    // the unit's. Each is named in the report instead.
    void setSkipped(const QStringList &fields) { m_skipped = fields; }
    // The fields whose set requests went out in the last run.
    const QStringList &sentFields() const { return m_sent; }

private:
    bool sendAll(const SetupRecord &record);
    bool sendStage(SetupStage stage, const SetupRecord &record);
    bool sendValue(const SetupValue &value, const SetupRecord &record);

    QStringList m_skipped;
    QStringList m_sent;
};
