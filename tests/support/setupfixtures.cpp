/*
 * Supplies setup records and breakpoint tables with known contents, and the means to compare them.
 * One record gives its fields values that differ from one another, and a merge builds the record
 * to expect when a device type carries just part of the fields. Records are compared through a
 * flat list of strings, tables directly. The functions keep no state and return new values.
 */
#include "setupfixtures.h"

#include "core/data/devicetype.h"

namespace SetupFixtures {

// No two fields set here share a value, so a mix-up of two fields shows up in a comparison.
SetupRecord distinctRecord()
{
    SetupRecord r;
    r.dirsense = QStringLiteral("NEG");
    r.Recirculations = QStringLiteral("4");
    r.Units = QStringLiteral("MM");
    r.QmxScale = QStringLiteral("1.25");
    r.Gradient = QStringLiteral("9.05");
    r.Offset = QStringLiteral("-12.5");
    r.modulus = QStringLiteral("360");
    r.indexflag = QStringLiteral("ZERO");
    r.Places = QStringLiteral("3");
    r.SSIResolution = QStringLiteral(".005");
    r.SSIType = QStringLiteral("25G");
    r.RemoteZero = QStringLiteral("OFFSET");
    r.ZeroMode = QStringLiteral("2");
    r.AnalogType = QStringLiteral("VEL");
    r.AnalogRange = QStringLiteral("100.5");
    r.AnalogStart = QStringLiteral("2.5");
    r.AnalogRange2 = QStringLiteral("50");
    r.LimBoundAmount = QStringLiteral(".1");
    r.LimBoundNum = QStringLiteral("7");
    r.enableflag = QStringLiteral("DISPLAY");
    r.displaymode = QStringLiteral("GAP");
    r.gapnumber = QStringLiteral("5");
    r.refmag = QStringLiteral("6");
    r.dispmag = QStringLiteral("8");
    r.kerf = QStringLiteral("0.125");
    r.nummags = QStringLiteral("9");
    r.b21err = QStringLiteral("ON");
    for (int n = 1; n <= 5; ++n) {
        // The slot number becomes the second digit: slot 3 gets 13.5 and 23.75. Slots count from
        // 1, and slot 0 is left as constructed.
        r.LimLo[n] = QStringLiteral("1%1.5").arg(n);
        r.LimHi[n] = QStringLiteral("2%1.75").arg(n);
    }
    return r;
}

BreakpointTable table(int count, int linearity)
{
    BreakpointTable t;
    t.numpts = count;
    t.linearity = linearity;
    // Point 0 is -2.25 and -2.0, point 3 is 2.25 and 2.5. These are multiples of a quarter, which
    // a double holds exactly, so tables can be compared without a tolerance. The count must not
    // exceed the points a table holds.
    for (int i = 0; i < count; ++i)
        t.linpoints[static_cast<size_t>(i)] = { i * 1.5 - 2.25, i * 1.5 - 2.0 };
    return t;
}

// Starts from the base and takes over from s the fields that the type has. Whatever the type lacks
// keeps the base value, so a stray overwrite is visible when s and base differ.
SetupRecord namedFields(const SetupRecord &s, const SetupRecord &base, quint16 type,
                        qint16 enable)
{
    using namespace DeviceType;
    SetupRecord r = base;
    r.Units = s.Units;
    r.Places = s.Places;
    r.dirsense = s.dirsense;
    r.Offset = s.Offset;
    r.QmxScale = s.QmxScale;
    r.RemoteZero = s.RemoteZero;
    r.ZeroMode = s.ZeroMode;
    // With enable at 0 the flag stays as it is in the base.
    if (enable != 0)
        r.enableflag = s.enableflag;
    if (!has(type, typessi))
        r.Gradient = s.Gradient;
    // The SSI bit wins over recirculation: a type with both keeps the base's count.
    if (!has(type, typessi) && has(type, typerecirc))
        r.Recirculations = s.Recirculations;
    if (has(type, typessi)) {
        r.SSIResolution = s.SSIResolution;
        r.SSIType = s.SSIType;
        r.b21err = s.b21err;
    }
    if (has(type, typelimits)) {
        r.AnalogType = s.AnalogType;
        r.LimLo = s.LimLo;
        r.LimHi = s.LimHi;
        r.LimBoundNum = s.LimBoundNum;
        r.LimBoundAmount = s.LimBoundAmount;
    }
    // The first analog range and start belong to either kind, while the second range needs dual
    // analog and the analog type needs limits.
    if (has(type, typelimits) || has(type, typedualanalog)) {
        r.AnalogRange = s.AnalogRange;
        r.AnalogStart = s.AnalogStart;
    }
    if (has(type, typedualanalog))
        r.AnalogRange2 = s.AnalogRange2;
    if (has(type, typemulti)) {
        r.displaymode = s.displaymode;
        r.refmag = s.refmag;
        r.dispmag = s.dispmag;
        r.gapnumber = s.gapnumber;
        r.nummags = s.nummags;
        r.kerf = s.kerf;
    }
    if (has(type, typequad)) {
        r.modulus = s.modulus;
        r.indexflag = s.indexflag;
    }
    return r;
}

bool sameTable(const BreakpointTable &a, const BreakpointTable &b)
{
    if (a.numpts != b.numpts || a.linearity != b.linearity)
        return false;
    // Points beyond the count are ignored: with three points, a leftover value in index 3 makes no
    // difference. The second bound keeps an oversized count inside the array.
    for (int i = 0; i < a.numpts && i < BreakpointTable::MaxPoints; ++i) {
        if (a.linpoints[static_cast<size_t>(i)] != b.linpoints[static_cast<size_t>(i)])
            return false;
    }
    return true;
}

// Lists the fields in the order distinctRecord sets them, so an index in a failed comparison leads
// to the field. A field missing here would differ unnoticed.
QStringList describe(const SetupRecord &r)
{
    QStringList out {
        r.dirsense, r.Recirculations, r.Units, r.QmxScale, r.Gradient, r.Offset, r.modulus,
        r.indexflag, r.Places, r.SSIResolution, r.SSIType, r.RemoteZero, r.ZeroMode,
        r.AnalogType, r.AnalogRange, r.AnalogStart, r.AnalogRange2, r.LimBoundAmount,
        r.LimBoundNum, r.enableflag, r.displaymode, r.gapnumber, r.refmag, r.dispmag, r.kerf,
        r.nummags, r.b21err,
    };
    // Low and high alternate after the 27 single fields: slot 1 is at indexes 27 and 28, slot 3 at
    // 31 and 32.
    for (int n = 1; n <= 5; ++n)
        out << r.LimLo[n] << r.LimHi[n];
    return out;
}

} // namespace SetupFixtures
