/*
 * Sends a setup record to the unit between a write-enable and a write-protect request, with one
 * request for each value the command set lists for this device type and enable input. Progress
 * runs from 0 to 2 meanwhile.
 */
#include "transfer/download.h"

#include "setup/setuprecord.h"
#include "transfer/commandset.h"

#include <algorithm>

void Download::run(const SetupRecord &record)
{
    setRange(0, 2);
    setValue(0);
    pause(50);
    send(CommandSet::WriteEnable);
    // The units go before the direction sense; the upload reads them the other
    // way round.
    auto general = CommandSet::setupValues(SetupStage::General, m_qmxtype, m_enable);
    // Stable, so the values behind row 2 keep their listed order.
    std::stable_partition(general.begin(), general.end(),
                          [](const SetupValue *value) { return value->row == 2; });
    for (const SetupValue *value : general)
        sendValue(*value, record);
    setValue(1);
    sendStage(SetupStage::Enable, record);
    sendStage(SetupStage::Transducer, record);
    sendStage(SetupStage::Options, record);
    sendStage(SetupStage::DualAnalog, record);
    // Reached even after refused requests, as send() examines no reply.
    send(CommandSet::WriteProtect);
    setValue(2);
    pause(50);
}

void Download::sendStage(SetupStage stage, const SetupRecord &record)
{
    for (const SetupValue *value : CommandSet::setupValues(stage, m_qmxtype, m_enable))
        sendValue(*value, record);
}

void Download::sendValue(const SetupValue &value, const SetupRecord &record)
{
    send(value.setCode, value.field(record));
}
