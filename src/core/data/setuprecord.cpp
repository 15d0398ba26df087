/*
 * Defines equality of setups as equality of their texts, so "1.0" and "1.00" differ.
 */
#include "core/data/setuprecord.h"

#include <tuple>

namespace {
// Ties references, so nothing is copied. A field added to SetupRecord must be listed here too, or
// comparisons ignore it.
auto fields(const SetupRecord &r)
{
    return std::tie(r.dirsense, r.Recirculations, r.Units, r.QmxScale, r.Gradient, r.Offset,
                    r.modulus, r.indexflag, r.Places, r.SSIResolution, r.SSIType, r.RemoteZero,
                    r.ZeroMode, r.AnalogType, r.AnalogRange, r.AnalogStart, r.AnalogRange2,
                    r.LimBoundAmount, r.LimBoundNum, r.enableflag, r.displaymode, r.gapnumber,
                    r.refmag, r.dispmag, r.kerf, r.nummags, r.b21err, r.LimLo, r.LimHi);
}
} // namespace

bool SetupRecord::operator==(const SetupRecord &other) const
{
    return fields(*this) == fields(other);
}
