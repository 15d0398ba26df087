/*
 * Turns a command line into a SimOptions value in one pass from left to right. takeOption cuts out
 * one name with its value, and parse then tries that name as "node", as a unit option, as a line
 * option and as a flag, in this order. Unit options write to a template until the first "--node";
 * each node starts as a copy of the template and takes the unit options that follow it. A setter
 * may store a value before it refuses it, because parse works on a local result and hands it over
 * only when the whole line was good.
 */
#include "simoptions.h"

#include <QCoreApplication>
#include <QMap>

#include <functional>
#include <utility>

namespace {

// Free functions have no class to give them a translation context, so it is named here.
QString tr(const char *text)
{
    return QCoreApplication::translate("SimOptions", text);
}

// Both bounds are allowed, and *out is written only on success.
bool toInt(const QString &text, int min, int max, int *out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < min || value > max)
        return false;
    *out = value;
    return true;
}

// The pairs keep the trimmed text as typed; the numbers are parsed only as a check. "0,0;
// 5,5.020;" gives ("0", "0") and ("5", "5.020"), since the empty last row is skipped. Empty text
// gives an empty table and succeeds.
bool parseBreakpoints(const QString &text, QVector<QPair<QString, QString>> *out)
{
    out->clear();
    const QStringList rows = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &row : rows) {
        const QStringList parts = row.split(QLatin1Char(','));
        bool rawOk = false;
        bool corrOk = false;
        if (parts.size() != 2)
            return false;
        parts[0].trimmed().toDouble(&rawOk);
        parts[1].trimmed().toDouble(&corrOk);
        if (!rawOk || !corrOk)
            return false;
        out->append({parts[0].trimmed(), parts[1].trimmed()});
    }
    return out->size() <= 101;
}

// Two hex digits as one byte; false when they are not two hex digits.
bool hexByte(const QString &digits, char *out)
{
    static const QString hex = QStringLiteral("0123456789abcdef");
    const QString lower = digits.toLower();
    if (lower.size() != 2 || !hex.contains(lower.at(0)) || !hex.contains(lower.at(1)))
        return false;
    *out = char(hex.indexOf(lower.at(0)) * 16 + hex.indexOf(lower.at(1)));
    return true;
}

// Text with the escapes \r, \n, \t, \\ and \xHH, so that control characters
// can be given on a command line. False on a bad escape.
bool unescape(const QString &text, QByteArray *out)
{
    static const QMap<QChar, char> simple = {{QLatin1Char('r'), '\r'}, {QLatin1Char('n'), '\n'},
                                             {QLatin1Char('t'), '\t'}, {QLatin1Char('\\'), '\\'}};
    out->clear();
    for (int i = 0; i < text.size(); ++i) {
        char byte = text.at(i).toLatin1();
        if (byte == '\\') {
            // A backslash at the very end yields a null QChar, which is neither a simple escape
            // nor "x", so the text is refused.
            const QChar kind = i + 1 < text.size() ? text.at(i + 1) : QChar();
            if (simple.contains(kind))
                byte = simple.value(kind);
            else if (kind != QLatin1Char('x') || !hexByte(text.mid(i + 2, 2), &byte))
                return false;
            // Skips the rest of the escape, and the loop adds one more: \x0D moves i by 3 + 1, \r
            // by 1 + 1.
            i += kind == QLatin1Char('x') ? 3 : 1;
        }
        out->append(byte);
    }
    return true;
}

// "CODE=TEXT": requests beginning with CODE get TEXT (with escapes) as reply.
bool parseAnswer(const QString &value, SimFaults *faults)
{
    const qsizetype eq = value.indexOf(QLatin1Char('='));
    // Refuses a missing "=" (-1) as well as an empty code (0). The first "=" ends the code, so
    // "RD=1=2" gives the code "RD" and the text "1=2".
    if (eq <= 0)
        return false;
    faults->answerCode = value.left(eq);
    return unescape(value.mid(eq + 1), &faults->answerText);
}

using UnitSetter = std::function<bool(SimUnitOptions &, const QString &)>;

UnitSetter intField(int SimFaults::*field, int min, int max)
{
    // Captures the member pointer and the bounds by value, since the setter lives on in the static
    // table after this call returns.
    return [=](SimUnitOptions &u, const QString &v) { return toInt(v, min, max, &(u.faults.*field)); };
}

// Options that describe one unit; with a value unless the setter ignores it.
const QMap<QString, QPair<bool, UnitSetter>> &unitOptions()
{
    // The bool tells takeOption whether to use up the next argument, so it must be true for a
    // setter that reads its value. A node cannot undo a flag set in the template, nor bring a
    // count back to its default of -1, because those ranges start at 0.
    static const QMap<QString, QPair<bool, UnitSetter>> table = {
        {QStringLiteral("model"), {true, [](SimUnitOptions &u, const QString &v) { u.model = v; return true; }}},
        {QStringLiteral("prefix"), {true, [](SimUnitOptions &u, const QString &v) { u.prefix = v; return v.size() == 8; }}},
        {QStringLiteral("early"), {true, [](SimUnitOptions &u, const QString &v) { u.early = v; return !v.isEmpty(); }}},
        {QStringLiteral("early-type"), {true, [](SimUnitOptions &u, const QString &v) {
             // Guards at(0) against empty text. Only the first character is stored, so the test
             // below compares the whole text and refuses "RS".
             u.earlyType = v.isEmpty() ? QChar() : v.at(0);
             return v == QLatin1String("R") || v == QLatin1String("S"); }}},
        {QStringLiteral("early-limits"), {false, [](SimUnitOptions &u, const QString &) { u.earlyLimits = true; return true; }}},
        {QStringLiteral("enable"), {true, [](SimUnitOptions &u, const QString &v) {
             static const QMap<QString, SimEnable> kinds = {{QStringLiteral("none"), SimEnable::None},
                 {QStringLiteral("panel"), SimEnable::Panel}, {QStringLiteral("letters"), SimEnable::Letters}};
             // The Panel fallback for an unknown word does not last: contains() then returns false
             // and parse drops the result.
             u.enable = kinds.value(v, SimEnable::Panel);
             return kinds.contains(v); }}},
        {QStringLiteral("star"), {false, [](SimUnitOptions &u, const QString &) { u.star = true; return true; }}},
        {QStringLiteral("position"), {true, [](SimUnitOptions &u, const QString &v) {
             bool ok = false;
             u.position = v.toDouble(&ok);
             return ok; }}},
        {QStringLiteral("breakpoints"), {true, [](SimUnitOptions &u, const QString &v) { return parseBreakpoints(v, &u.breakpoints); }}},
        {QStringLiteral("linearity"), {true, [](SimUnitOptions &u, const QString &v) {
             u.linearity = v == QLatin1String("on");
             return v == QLatin1String("on") || v == QLatin1String("off"); }}},
        {QStringLiteral("mute-after"), {true, intField(&SimFaults::muteAfter, 0, 1000000)}},
        {QStringLiteral("pieces"), {true, intField(&SimFaults::pieces, 1, 1000)}},
        {QStringLiteral("piece-gap"), {true, intField(&SimFaults::pieceGapMs, 0, 10000)}},
        {QStringLiteral("no-cr"), {false, [](SimUnitOptions &u, const QString &) { u.faults.dropCr = true; return true; }}},
        {QStringLiteral("garbage"), {true, [](SimUnitOptions &u, const QString &v) {
             return unescape(v, &u.faults.garbage) && !u.faults.garbage.isEmpty(); }}},
        {QStringLiteral("delay"), {true, intField(&SimFaults::delayMs, 0, 600000)}},
        {QStringLiteral("fault-times"), {true, intField(&SimFaults::faultTimes, 0, 1000000)}},
        {QStringLiteral("runaway-after"), {true, intField(&SimFaults::runawayAfter, 0, 1000000)}},
        {QStringLiteral("runaway-for"), {true, intField(&SimFaults::runawayForMs, 0, 3600000)}},
        {QStringLiteral("trailer"), {true, [](SimUnitOptions &u, const QString &v) {
             return unescape(v, &u.faults.trailer) && !u.faults.trailer.isEmpty(); }}},
        {QStringLiteral("twice"), {false, [](SimUnitOptions &u, const QString &) { u.faults.twice = true; return true; }}},
        {QStringLiteral("after-gap"), {true, intField(&SimFaults::afterGapMs, 0, 10000)}},
        {QStringLiteral("fault-code"), {true, [](SimUnitOptions &u, const QString &v) { u.faults.faultCode = v; return !v.isEmpty(); }}},
        {QStringLiteral("refuse"), {true, [](SimUnitOptions &u, const QString &v) { u.faults.refuseCode = v; return !v.isEmpty(); }}},
        {QStringLiteral("answer"), {true, [](SimUnitOptions &u, const QString &v) { return parseAnswer(v, &u.faults); }}},
        {QStringLiteral("crlf"), {false, [](SimUnitOptions &u, const QString &) { u.faults.crlf = true; return true; }}},
    };
    return table;
}

// Options of the whole line.
bool applyLineOption(const QString &name, const QString &value, SimOptions *out, bool *ok)
{
    // The return value tells whether the name is known, *ok whether its value was good; parse
    // needs both to choose its message. The lower bound on baud also keeps SimOptions::wireMs from
    // dividing by zero.
    if (name == QLatin1String("baud"))
        *ok = toInt(value, 50, 4000000, &out->baud);
    else if (name == QLatin1String("reply-time"))
        *ok = toInt(value, 0, 10000, &out->replyTimeMs);
    else if (name == QLatin1String("vanish-after"))
        *ok = toInt(value, 0, 1000000, &out->vanishAfter);
    else
        return false;
    return true;
}

bool applyFlag(const QString &name, SimOptions *out)
{
    if (name == QLatin1String("verbose"))
        out->verbose = true;
    else if (name == QLatin1String("ignore-stdin"))
        out->ignoreStdin = true;
    else if (name == QLatin1String("help"))
        out->help = true;
    else
        return false;
    return true;
}

bool needsValue(const QString &name)
{
    // These names are not in the unit table. A new line option with a value belongs here as well
    // as in applyLineOption, or "--name value" would leave its value to be read as the next
    // option.
    static const QStringList lineValues = {QStringLiteral("baud"), QStringLiteral("reply-time"),
                                           QStringLiteral("vanish-after"), QStringLiteral("node")};
    // An unknown name yields a default pair, whose false lets parse report an unknown option
    // instead of a missing value.
    return lineValues.contains(name) || unitOptions().value(name).first;
}

// Splits "--name=value" / "--name value"; advances i past what it used.
bool takeOption(const QStringList &args, int *i, QString *name, QString *value, QString *error)
{
    const QString arg = args.at(*i);
    if (arg == QLatin1String("-h")) {
        *name = QStringLiteral("help");
        return true;
    }
    if (!arg.startsWith(QLatin1String("--")) || arg.size() < 3) {
        *error = tr("Unexpected argument: %1").arg(arg);
        return false;
    }
    // In "--baud=9600" eq is 6, so the name is the 4 characters from index 2 and the value starts
    // at index 7. Without "=", the length -1 takes all the rest.
    const int eq = arg.indexOf(QLatin1Char('='));
    *name = arg.mid(2, eq < 0 ? -1 : eq - 2);
    if (eq >= 0) {
        *value = arg.mid(eq + 1);
        return true;
    }
    if (!needsValue(*name))
        return true;
    // The next argument is taken whatever it looks like, so "--position -1.5" works.
    if (*i + 1 >= args.size()) {
        *error = tr("Option --%1 needs a value").arg(*name);
        return false;
    }
    *value = args.at(++*i);
    return true;
}

} // namespace

bool SimOptions::parse(const QStringList &args, SimOptions *out, QString *error)
{
    SimOptions result;
    // A new SimOptions already holds one default unit; without this it would stay beside the nodes
    // given.
    result.units.clear();
    SimUnitOptions defaults;
    SimUnitOptions *target = &defaults;
    QString message;
    for (int i = 0; i < args.size(); ++i) {
        QString name;
        QString value;
        bool ok = true;
        if (!takeOption(args, &i, &name, &value, &message))
            break;
        if (name == QLatin1String("node")) {
            // With "--star --node 1 --no-cr --node 2" both units have star, but only node 1 drops
            // its CR.
            SimUnitOptions unit = defaults;
            ok = toInt(value, 0, 9, &unit.node);
            // Runs before the append, or the unit would find its own number and count as a
            // duplicate.
            for (const SimUnitOptions &other : std::as_const(result.units))
                ok = ok && other.node != unit.node;
            result.units.append(unit);
            // append may move the elements, so the pointer is taken anew each time.
            target = &result.units.last();
        } else if (unitOptions().contains(name)) {
            ok = unitOptions().value(name).second(*target, value);
        } else if (!applyLineOption(name, value, &result, &ok) && !applyFlag(name, &result)) {
            message = tr("Unknown option: --%1").arg(name);
            break;
        }
        if (!ok) {
            message = tr("Bad value for --%1: %2").arg(name, value);
            break;
        }
    }
    // *out is still untouched here, so a failed parse leaves the caller's options as they were.
    if (!message.isEmpty()) {
        if (error)
            *error = message;
        return false;
    }
    // Without any "--node" the template itself becomes the single unit, with its default node
    // number 1.
    if (result.units.isEmpty())
        result.units.append(defaults);
    *out = result;
    return true;
}
