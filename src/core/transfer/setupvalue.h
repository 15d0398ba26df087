#pragma once

#include "core/data/setuprecord.h"

#include <QString>
#include <QtGlobal>
#include <array>

// Where a setup value stands in a transfer. The upload and the download move
// their progress and send the enable value at the borders between stages.
enum class SetupStage { General, Enable, Transducer, Options, DualAnalog };

// One setup value of the unit: the record field it lives in, its key in a
// setup file, the code that reads it, the code that sets it, and which units
// have it.
struct SetupValue
{
    using Predicate = bool (*)(quint16 qmxtype, qint16 enable);

    int row;                  // row of the command table, 1..31
    SetupStage stage;
    QString name;             // the record field, "LimLo(3)" for arrays
    QString fileKey;          // the setup file's key: "DEC PLACES", "LIMIT LO 3"
    QString readCode;         // complete code with any switch number: "Rd", "RL3L"
    QString setCode;          // "Sd", "SL3L"
    Predicate applies;
    QString SetupRecord::*member = nullptr;
    // LimLo / LimHi: the array and the switch number (1..5) instead of member.
    std::array<QString, 6> SetupRecord::*limits = nullptr;
    int limit = 0;

    bool appliesTo(quint16 qmxtype, qint16 enable) const { return applies(qmxtype, enable); }
    QString &field(SetupRecord &record) const;
    const QString &field(const SetupRecord &record) const;

    // `text` as it may stand on one line of a setup file or in one request:
    // every control character (CR, LF, tab and the others) becomes a blank,
    // so a value can neither end its line or request early nor start another.
    static QString oneLine(QString text);
};
