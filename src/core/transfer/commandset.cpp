/*
 * Builds the text of requests and reads numbers out of replies, around one table of setup values.
 * The table is put together on first use from three groups of rows, and each row carries a
 * predicate that tells from the type bits and the enable kind whether a unit has it. The filtered
 * lists hold pointers into this table, which is not changed afterwards, so they stay valid for the
 * rest of the run.
 */
#include "core/transfer/commandset.h"

#include "core/data/breakpointtable.h"
#include "core/data/devicetype.h"
#include "core/shared/numbers.h"

#include <algorithm>
#include <cmath>

namespace {

using DeviceType::has;

bool allUnits(quint16, qint16) { return true; }
bool withEnable(quint16, qint16 enable) { return enable != 0; }
// There is no bit for start/stop units: whatever lacks typessi counts as one, type 0 included.
bool startStop(quint16 t, qint16) { return !has(t, DeviceType::typessi); }
// The typerecirc bit alone is not enough; together with typessi the row is left out.
bool withRecirculations(quint16 t, qint16)
{
    return !has(t, DeviceType::typessi) && has(t, DeviceType::typerecirc);
}
bool ssi(quint16 t, qint16) { return has(t, DeviceType::typessi); }
bool limits(quint16 t, qint16) { return has(t, DeviceType::typelimits); }
bool quadrature(quint16 t, qint16) { return has(t, DeviceType::typequad); }
bool multimagnet(quint16 t, qint16) { return has(t, DeviceType::typemulti); }
bool dualAnalog(quint16 t, qint16) { return has(t, DeviceType::typedualanalog); }

// `name` also serves as the field's identity: fields() treats two rows with the same name as one
// field.
SetupValue plain(int row, SetupStage stage, const char *name, const char *key, const char *read,
                 const char *set, SetupValue::Predicate applies, QString SetupRecord::*member)
{
    // The values go in by position, so their order must follow that of SetupValue.
    return SetupValue{row,
                      stage,
                      QLatin1String(name),
                      QLatin1String(key),
                      QLatin1String(read),
                      QLatin1String(set),
                      applies,
                      member};
}

// Rows 17 and 18 for switch n.
SetupValue limitRow(int row, int n, const char *name, const char *key, const char *bound,
                    std::array<QString, 6> SetupRecord::*array)
{
    const QString letter = QLatin1String(bound);
    // For switch 3 and the lower bound this gives the name "LimLo(3)", the key "LIMIT LO 3" and
    // the codes "RL3L" and "SL3L".
    SetupValue value{row,
                     SetupStage::Options,
                     QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(n),
                     QStringLiteral("%1 %2").arg(QLatin1String(key)).arg(n),
                     CommandSet::numbered(QStringLiteral("RL"), n, letter),
                     CommandSet::numbered(QStringLiteral("SL"), n, letter),
                     limits};
    // In place of the single field pointer that plain() passes, these rows carry the array and the
    // switch number, which is n itself and not n - 1.
    value.limits = array;
    value.limit = n;
    return value;
}

using S = SetupStage;
using R = SetupRecord;

// Rows 1 to 16: row, stage, record field, file key, read code, set code,
// which units have it, the field.
std::vector<SetupValue> generalAndTransducerRows()
{
    // Upper and lower case tell codes apart: "RE" reads ENABLE FLAG and "Re" SSI B21 ERROR, "RZ"
    // reads ZERO MODE and "Rz" REMOTE ZERO, and "Rd" is not the live position's "RD".
    return {
        plain(1, S::General, "dirsense", "DIR SENSE", "Rd", "Sd", allUnits, &R::dirsense),
        plain(2, S::General, "Units", "UNITS", "Ru", "Su", allUnits, &R::Units),
        plain(3, S::General, "Places", "DEC PLACES", "RP", "SP", allUnits, &R::Places),
        plain(4, S::General, "QmxScale", "SCALE", "RS", "SS", allUnits, &R::QmxScale),
        plain(5, S::General, "RemoteZero", "REMOTE ZERO", "Rz", "Sz", allUnits, &R::RemoteZero),
        plain(6, S::General, "ZeroMode", "ZERO MODE", "RZ", "SZ", allUnits, &R::ZeroMode),
        plain(7, S::General, "Offset", "OFFSET", "RO", "SO", allUnits, &R::Offset),
        plain(8, S::Enable, "enableflag", "ENABLE FLAG", "RE", "SE", withEnable, &R::enableflag),
        plain(9, S::Transducer, "Gradient", "GRADIENT", "RG", "SG", startStop, &R::Gradient),
        plain(10, S::Transducer, "Recirculations", "RECIRCS", "Rm", "Sm", withRecirculations,
              &R::Recirculations),
        plain(11, S::Transducer, "SSIResolution", "SSI RESOLUTION", "RR", "SR", ssi,
              &R::SSIResolution),
        plain(12, S::Transducer, "SSIType", "SSI TYPE", "RT", "ST", ssi, &R::SSIType),
        plain(13, S::Transducer, "b21err", "SSI B21 ERROR", "Re", "Se", ssi, &R::b21err),
        plain(14, S::Options, "AnalogType", "ANALOG MODE", "RA", "SA", limits, &R::AnalogType),
        plain(15, S::Options, "AnalogRange", "ANALOG RANGE", "Rr", "Sr", limits, &R::AnalogRange),
        plain(16, S::Options, "AnalogStart", "ANALOG START", "Rs", "Ss", limits, &R::AnalogStart),
    };
}

// Rows 19 to 31.
std::vector<SetupValue> laterRows()
{
    // A code alone does not identify a row: "Rm" stands in row 26 and also in row 10. Rows 29 and
    // 31 repeat the name, key and codes of rows 15 and 16 under another stage and predicate.
    return {
        plain(19, S::Options, "LimBoundAmount", "LIMIT ADJUST AMOUNT", "RI", "SI",
              limits, &R::LimBoundAmount),
        plain(20, S::Options, "LimBoundNum", "LIMIT ADJUST NUMBER", "RN", "SN",
              limits, &R::LimBoundNum),
        plain(21, S::Options, "modulus", "MODULUS", "Ra", "Sa", quadrature, &R::modulus),
        plain(22, S::Options, "indexflag", "INDEX FLAG", "Rk", "Sk", quadrature, &R::indexflag),
        plain(23, S::Options, "displaymode", "DISPLAY MODE", "RF", "SF",
              multimagnet, &R::displaymode),
        plain(24, S::Options, "gapnumber", "GAP NUMBER", "Rg", "Sg", multimagnet, &R::gapnumber),
        plain(25, S::Options, "refmag", "REFERENCE MAGNET", "Rn", "Sn", multimagnet, &R::refmag),
        plain(26, S::Options, "dispmag", "DISPLAYED MAGNET", "Rm", "Sm", multimagnet, &R::dispmag),
        plain(27, S::Options, "kerf", "KERF", "RK", "SK", multimagnet, &R::kerf),
        plain(28, S::Options, "nummags", "MAGNETS", "RM", "SM", multimagnet, &R::nummags),
        plain(29, S::DualAnalog, "AnalogRange", "ANALOG RANGE", "Rr", "Sr",
              dualAnalog, &R::AnalogRange),
        plain(30, S::DualAnalog, "AnalogRange2", "ANALOG RANGE2", "Ro", "So",
              dualAnalog, &R::AnalogRange2),
        plain(31, S::DualAnalog, "AnalogStart", "ANALOG START", "Rs", "Ss",
              dualAnalog, &R::AnalogStart),
    };
}

std::vector<SetupValue> buildTable()
{
    std::vector<SetupValue> table = generalAndTransducerRows();
    // Five switches with two bounds make ten entries between rows 16 and 19. The table thus has 39
    // entries, and from there on an entry's index no longer follows from its row number.
    for (int n = 1; n <= 5; ++n) {
        table.push_back(limitRow(17, n, "LimLo", "LIMIT LO", "L", &R::LimLo));
        table.push_back(limitRow(18, n, "LimHi", "LIMIT HI", "U", &R::LimHi));
    }
    const std::vector<SetupValue> later = laterRows();
    table.insert(table.end(), later.begin(), later.end());
    return table;
}

} // namespace

const std::vector<SetupValue> &CommandSet::setupValues()
{
    // Initialized once, even when several threads make the first call. Callers keep pointers to
    // its entries, so it must stay constant.
    static const std::vector<SetupValue> table = buildTable();
    return table;
}

std::vector<const SetupValue *> CommandSet::setupValues(SetupStage stage, quint16 qmxtype,
                                                        qint16 enable)
{
    std::vector<const SetupValue *> rows;
    for (const SetupValue &value : setupValues()) {
        // For type 0 and enable 0, the Transducer stage gives just the Gradient row: the other
        // four need typerecirc or typessi.
        if (value.stage == stage && value.appliesTo(qmxtype, enable))
            rows.push_back(&value);
    }
    return rows;
}

std::vector<const SetupValue *> CommandSet::fields(quint16 qmxtype, qint16 enable)
{
    std::vector<const SetupValue *> rows;
    for (const SetupValue &value : setupValues()) {
        // Only rows already taken are searched, so a row the unit lacks does not block a later one
        // of the same name. With typedualanalog but not typelimits, row 29 stands for AnalogRange;
        // with both bits row 15 does, and row 29 is dropped.
        const bool seen = std::any_of(rows.begin(), rows.end(), [&value](const SetupValue *row) {
            return row->name == value.name;
        });
        if (!seen && value.appliesTo(qmxtype, enable))
            rows.push_back(&value);
    }
    return rows;
}

QString CommandSet::request(const QString &nodeid, const QString &code, const QString &argument)
{
    // Node "1", code "SO" and argument "2.5" give "$1SO2.5".
    return QLatin1Char('$') + nodeid + code + argument;
}

QString CommandSet::numbered(const QString &code, int number, const QString &letter)
{
    return code + QString::number(number) + letter;
}

QString CommandSet::readRequest(const QString &nodeid, const SetupValue &value)
{
    // A limit row's code already contains its switch number, so it needs no special case here.
    return request(nodeid, value.readCode);
}

QString CommandSet::limitStateRequest(const QString &nodeid, int limit)
{
    return request(nodeid, numbered(QStringLiteral("RL"), limit, QStringLiteral("V")));
}

int CommandSet::breakpointCount(const QString &reply)
{
    // The unit counts two more than it holds. A reply that is no number, too
    // small or too large must not leave a count the table cannot hold.
    const double count = Numbers::leadingNumber(reply) - 2;
    // A reply without digits reads as 0 and arrives here as -2, so "COMMAND ERROR" means no
    // breakpoints, as does a count of "2".
    if (!(count > 0)) // also NaN
        return 0;
    // Tested before the conversion, so a huge number in the reply cannot overflow the int.
    if (count >= BreakpointTable::MaxPoints)
        return BreakpointTable::MaxPoints;
    // The reply "7" gives 5.
    return static_cast<int>(Numbers::roundHalfEven(count));
}

std::array<double, 2> CommandSet::breakpoint(const QString &reply)
{
    const double raw = Numbers::leadingNumber(reply);
    const int comma = reply.indexOf(QLatin1Char(','));
    // Reading stops at the comma, so "12.5,12.48" gives 12.5 for raw and the text after the comma
    // gives 12.48. Without a comma the one number is used for both.
    const double corrected = comma < 0 ? raw : Numbers::leadingNumber(reply.mid(comma + 1));
    return {raw, corrected};
}

QString CommandSet::breakpointArgument(double raw, double corrected)
{
    // The short number text contains no comma, so the first one in the result is the separator
    // breakpoint() looks for: .25 and -3 give ".25,-3".
    return Numbers::shortText(raw) + QLatin1Char(',') + Numbers::shortText(corrected);
}
