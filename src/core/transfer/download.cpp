#include "core/transfer/download.h"

#include "core/data/setuprecord.h"
#include "core/transfer/commandset.h"

#include <algorithm>

TransferReport Download::run(const SetupRecord &record)
{
    m_report = TransferReport(TransferReport::Kind::Download);
    m_sent.clear();
    setRange(0, 2);
    setValue(0);
    pause(50);
    if (sendAll(record)) {
        setValue(2);
        pause(50);
    }
    return m_report;
}

bool Download::sendAll(const SetupRecord &record)
{
    if (!send(CommandSet::WriteEnable))
        return false;
    // The units go before the direction sense; the upload reads them the other
    // way round.
    auto general = CommandSet::setupValues(SetupStage::General, m_qmxtype, m_enable);
    std::stable_partition(general.begin(), general.end(),
                          [](const SetupValue *value) { return value->row == 2; });
    for (const SetupValue *value : general) {
        if (!sendValue(*value, record))
            return false;
    }
    setValue(1);
    return sendStage(SetupStage::Enable, record) && sendStage(SetupStage::Transducer, record)
        && sendStage(SetupStage::Options, record) && sendStage(SetupStage::DualAnalog, record)
        && send(CommandSet::WriteProtect);
}

bool Download::sendStage(SetupStage stage, const SetupRecord &record)
{
    for (const SetupValue *value : CommandSet::setupValues(stage, m_qmxtype, m_enable)) {
        if (!sendValue(*value, record))
            return false;
    }
    return true;
}

bool Download::sendValue(const SetupValue &value, const SetupRecord &record)
{
    // A value goes out on one line: a CR would end the request early and
    // start another from the rest, an LF or tab would garble it.
    const QString text = SetupValue::oneLine(value.field(record));
    const QString key = CommandSet::fileKey(value);
    // An error word is what a failed read left behind, not a value: the
    // unit would take "SO" + "TIMEOUT ERROR" as an offset of 0, or refuse it.
    if (TransferReport::isErrorWord(text)) {
        m_report.add({key, value.setCode, TransferReport::Problem::ErrorWord, QString(), text});
        return true;
    }
    if (m_skipped.contains(value.name)) {
        m_report.add({key, value.setCode, TransferReport::Problem::Unknown, QString(), QString()});
        return true;
    }
    if (!m_sent.contains(value.name))
        m_sent << value.name;
    return send(value.setCode, text, key);
}
