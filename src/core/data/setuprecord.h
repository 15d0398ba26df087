#pragma once

#include <QString>
#include <array>

// One unit's setup as the texts exchanged with the unit and written to files.
// Nothing here checks or reformats a value; choices are upper-case tokens.
struct SetupRecord
{
    QString dirsense;       // "POS", "NEG"
    QString Recirculations;
    QString Units;          // "IN", "MM", "CM"
    QString QmxScale;
    QString Gradient;
    QString Offset;
    QString modulus;
    QString indexflag;      // "ZERO", "OFF"
    QString Places;
    QString SSIResolution;
    QString SSIType;        // "24B", "24G", "25B", "25G"
    QString RemoteZero;     // "NONE", "OFFSET", "USER"; quadrature "OFF", "ON"
    QString ZeroMode;
    QString AnalogType;     // "POS", "VEL", "FORCED"
    QString AnalogRange;
    QString AnalogStart;
    QString AnalogRange2;
    QString LimBoundAmount;
    QString LimBoundNum;
    QString enableflag;     // "PANEL", "DISPLAY", "A".."D"
    QString displaymode;    // "ABS", "REL", "GAP"
    QString gapnumber;
    QString refmag;
    QString dispmag;
    QString kerf;
    QString nummags;
    QString b21err;         // "ON", "OFF"

    // Limit switch n (1..5) is element n; element 0 is unused so that the
    // switch number is the index.
    std::array<QString, 6> LimLo;
    std::array<QString, 6> LimHi;

    bool operator==(const SetupRecord &other) const;
    bool operator!=(const SetupRecord &other) const { return !(*this == other); }
};
