#include "transfer/commandset.h"

#include "linearity/breakpointtable.h"
#include "setup/devicetype.h"
#include "shared/numbers.h"

#include <QHash>
#include <cmath>

namespace {

using DeviceType::has;

bool allUnits(quint16, qint16) { return true; }
bool withEnable(quint16, qint16 enable) { return enable != 0; }
bool startStop(quint16 t, qint16) { return !has(t, DeviceType::typessi); }
bool withRecirculations(quint16 t, qint16)
{
    return !has(t, DeviceType::typessi) && has(t, DeviceType::typerecirc);
}
bool ssi(quint16 t, qint16) { return has(t, DeviceType::typessi); }
bool limits(quint16 t, qint16) { return has(t, DeviceType::typelimits); }
bool quadrature(quint16 t, qint16) { return has(t, DeviceType::typequad); }
bool multimagnet(quint16 t, qint16) { return has(t, DeviceType::typemulti); }
bool dualAnalog(quint16 t, qint16) { return has(t, DeviceType::typedualanalog); }

SetupValue plain(int row, SetupStage stage, const char *name, const char *read, const char *set,
                 SetupValue::Predicate applies, QString SetupRecord::*member)
{
    return SetupValue{row, stage, QLatin1String(name), QLatin1String(read), QLatin1String(set),
                      applies, member};
}

// Rows 17 and 18 for switch n.
SetupValue limitRow(int row, int n, const char *name, const char *bound,
                    std::array<QString, 6> SetupRecord::*array)
{
    const QString letter = QLatin1String(bound);
    SetupValue value{row,
                     SetupStage::Options,
                     QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(n),
                     CommandSet::numbered(QStringLiteral("RL"), n, letter),
                     CommandSet::numbered(QStringLiteral("SL"), n, letter),
                     limits};
    value.limits = array;
    value.limit = n;
    return value;
}

using S = SetupStage;
using R = SetupRecord;

// Rows 1 to 16.
std::vector<SetupValue> generalAndTransducerRows()
{
    return {
        plain(1, S::General, "dirsense", "Rd", "Sd", allUnits, &R::dirsense),
        plain(2, S::General, "Units", "Ru", "Su", allUnits, &R::Units),
        plain(3, S::General, "Places", "RP", "SP", allUnits, &R::Places),
        plain(4, S::General, "QmxScale", "RS", "SS", allUnits, &R::QmxScale),
        plain(5, S::General, "RemoteZero", "Rz", "Sz", allUnits, &R::RemoteZero),
        plain(6, S::General, "ZeroMode", "RZ", "SZ", allUnits, &R::ZeroMode),
        plain(7, S::General, "Offset", "RO", "SO", allUnits, &R::Offset),
        plain(8, S::Enable, "enableflag", "RE", "SE", withEnable, &R::enableflag),
        plain(9, S::Transducer, "Gradient", "RG", "SG", startStop, &R::Gradient),
        plain(10, S::Transducer, "Recirculations", "Rm", "Sm", withRecirculations,
              &R::Recirculations),
        plain(11, S::Transducer, "SSIResolution", "RR", "SR", ssi, &R::SSIResolution),
        plain(12, S::Transducer, "SSIType", "RT", "ST", ssi, &R::SSIType),
        plain(13, S::Transducer, "b21err", "Re", "Se", ssi, &R::b21err),
        plain(14, S::Options, "AnalogType", "RA", "SA", limits, &R::AnalogType),
        plain(15, S::Options, "AnalogRange", "Rr", "Sr", limits, &R::AnalogRange),
        plain(16, S::Options, "AnalogStart", "Rs", "Ss", limits, &R::AnalogStart),
    };
}

// Rows 19 to 31.
std::vector<SetupValue> laterRows()
{
    return {
        plain(19, S::Options, "LimBoundAmount", "RI", "SI", limits, &R::LimBoundAmount),
        plain(20, S::Options, "LimBoundNum", "RN", "SN", limits, &R::LimBoundNum),
        plain(21, S::Options, "modulus", "Ra", "Sa", quadrature, &R::modulus),
        plain(22, S::Options, "indexflag", "Rk", "Sk", quadrature, &R::indexflag),
        plain(23, S::Options, "displaymode", "RF", "SF", multimagnet, &R::displaymode),
        plain(24, S::Options, "gapnumber", "Rg", "Sg", multimagnet, &R::gapnumber),
        plain(25, S::Options, "refmag", "Rn", "Sn", multimagnet, &R::refmag),
        plain(26, S::Options, "dispmag", "Rm", "Sm", multimagnet, &R::dispmag),
        plain(27, S::Options, "kerf", "RK", "SK", multimagnet, &R::kerf),
        plain(28, S::Options, "nummags", "RM", "SM", multimagnet, &R::nummags),
        plain(29, S::DualAnalog, "AnalogRange", "Rr", "Sr", dualAnalog, &R::AnalogRange),
        plain(30, S::DualAnalog, "AnalogRange2", "Ro", "So", dualAnalog, &R::AnalogRange2),
        plain(31, S::DualAnalog, "AnalogStart", "Rs", "Ss", dualAnalog, &R::AnalogStart),
    };
}

std::vector<SetupValue> buildTable()
{
    std::vector<SetupValue> table = generalAndTransducerRows();
    for (int n = 1; n <= 5; ++n) {
        table.push_back(limitRow(17, n, "LimLo", "L", &R::LimLo));
        table.push_back(limitRow(18, n, "LimHi", "U", &R::LimHi));
    }
    const std::vector<SetupValue> later = laterRows();
    table.insert(table.end(), later.begin(), later.end());
    return table;
}

} // namespace

const std::vector<SetupValue> &CommandSet::setupValues()
{
    static const std::vector<SetupValue> table = buildTable();
    return table;
}

std::vector<const SetupValue *> CommandSet::setupValues(SetupStage stage, quint16 qmxtype,
                                                        qint16 enable)
{
    std::vector<const SetupValue *> rows;
    for (const SetupValue &value : setupValues()) {
        if (value.stage == stage && value.appliesTo(qmxtype, enable))
            rows.push_back(&value);
    }
    return rows;
}

QString CommandSet::request(const QString &nodeid, const QString &code, const QString &argument)
{
    return QLatin1Char('$') + nodeid + code + argument;
}

QString CommandSet::numbered(const QString &code, int number, const QString &letter)
{
    return code + QString::number(number) + letter;
}

QString CommandSet::readRequest(const QString &nodeid, const SetupValue &value)
{
    return request(nodeid, value.readCode);
}

QString CommandSet::setRequest(const QString &nodeid, const SetupValue &value,
                               const SetupRecord &record)
{
    return request(nodeid, value.setCode, value.field(record));
}

QString CommandSet::limitStateRequest(const QString &nodeid, int limit)
{
    return request(nodeid, numbered(QStringLiteral("RL"), limit, QStringLiteral("V")));
}

QString CommandSet::breakpointRequest(const QString &nodeid, int k)
{
    return request(nodeid, numbered(Breakpoints, k));
}

QString CommandSet::setBreakpointRequest(const QString &nodeid, double raw, double corrected)
{
    return request(nodeid, SetBreakpoint, breakpointArgument(raw, corrected));
}

int CommandSet::breakpointCount(const QString &reply)
{
    // The unit counts two more than it holds. A reply that is no number, too
    // small or too large must not leave a count the table cannot hold.
    const double count = Numbers::leadingNumber(reply) - 2;
    if (!(count > 0)) // also NaN
        return 0;
    if (count >= BreakpointTable::MaxPoints)
        return BreakpointTable::MaxPoints;
    return static_cast<int>(Numbers::roundHalfEven(count));
}

std::array<double, 2> CommandSet::breakpoint(const QString &reply)
{
    const double raw = Numbers::leadingNumber(reply);
    const int comma = reply.indexOf(QLatin1Char(','));
    const double corrected = comma < 0 ? raw : Numbers::leadingNumber(reply.mid(comma + 1));
    return {raw, corrected};
}

QString CommandSet::breakpointArgument(double raw, double corrected)
{
    return Numbers::shortText(raw) + QLatin1Char(',') + Numbers::shortText(corrected);
}

QString CommandSet::fileKey(const SetupValue &value)
{
    static const QHash<QString, QString> keys {
        {QStringLiteral("dirsense"), QStringLiteral("DIR SENSE")},
        {QStringLiteral("Units"), QStringLiteral("UNITS")},
        {QStringLiteral("Places"), QStringLiteral("DEC PLACES")},
        {QStringLiteral("QmxScale"), QStringLiteral("SCALE")},
        {QStringLiteral("RemoteZero"), QStringLiteral("REMOTE ZERO")},
        {QStringLiteral("ZeroMode"), QStringLiteral("ZERO MODE")},
        {QStringLiteral("Offset"), QStringLiteral("OFFSET")},
        {QStringLiteral("enableflag"), QStringLiteral("ENABLE FLAG")},
        {QStringLiteral("Gradient"), QStringLiteral("GRADIENT")},
        {QStringLiteral("Recirculations"), QStringLiteral("RECIRCS")},
        {QStringLiteral("SSIResolution"), QStringLiteral("SSI RESOLUTION")},
        {QStringLiteral("SSIType"), QStringLiteral("SSI TYPE")},
        {QStringLiteral("b21err"), QStringLiteral("SSI B21 ERROR")},
        {QStringLiteral("AnalogType"), QStringLiteral("ANALOG MODE")},
        {QStringLiteral("AnalogRange"), QStringLiteral("ANALOG RANGE")},
        {QStringLiteral("AnalogStart"), QStringLiteral("ANALOG START")},
        {QStringLiteral("AnalogRange2"), QStringLiteral("ANALOG RANGE2")},
        {QStringLiteral("LimBoundAmount"), QStringLiteral("LIMIT ADJUST AMOUNT")},
        {QStringLiteral("LimBoundNum"), QStringLiteral("LIMIT ADJUST NUMBER")},
        {QStringLiteral("modulus"), QStringLiteral("MODULUS")},
        {QStringLiteral("indexflag"), QStringLiteral("INDEX FLAG")},
        {QStringLiteral("displaymode"), QStringLiteral("DISPLAY MODE")},
        {QStringLiteral("gapnumber"), QStringLiteral("GAP NUMBER")},
        {QStringLiteral("refmag"), QStringLiteral("REFERENCE MAGNET")},
        {QStringLiteral("dispmag"), QStringLiteral("DISPLAYED MAGNET")},
        {QStringLiteral("kerf"), QStringLiteral("KERF")},
        {QStringLiteral("nummags"), QStringLiteral("MAGNETS")}};
    if (value.limits)
        return (value.name.startsWith(QLatin1String("LimLo")) ? QStringLiteral("LIMIT LO %1")
                                                              : QStringLiteral("LIMIT HI %1"))
            .arg(value.limit);
    return keys.value(value.name, value.name);
}
