/*
 * Works out which unit answers on a channel from its replies to a few read requests. A version
 * reply that names the model is parsed: the text after "QMX-" gives the first type bits, and each
 * token after a further dash may add more. Otherwise the unit is probed, and the requests it
 * refuses decide the bits. Both ways fill one Identification, and only when one of them succeeds
 * is the enable input asked for and the channel's write delay changed.
 */
#include "core/startup/identifier.h"

#include "core/link/channel.h"
#include "core/data/devicetype.h"
#include "core/shared/numbers.h"
#include "core/transfer/commandset.h"

namespace {

// Bits of an option token, by how the rest of the model text begins; the
// first matching prefix counts. Known tokens without a bit give 0.
std::optional<quint16> optionBits(const QString &rest)
{
    // Matching is by prefix because `rest` still holds all later tokens: "LA-MM15" begins with
    // "LA" and gives typelimits, and "MM15" gets its own turn in the next round.
    static const struct
    {
        const char *prefix;
        quint16 bits;
    } rules[] = {
        {"A16", DeviceType::typedualanalog}, {"MM15", DeviceType::typemulti},
        {"LIN", DeviceType::typelinear},     {"LA", DeviceType::typelimits},
        {"MST", 0}, {"SLV", 0}, {"ZRK", 0}, {"VESKOR", 0},
    };
    for (const auto &rule : rules)
        if (rest.startsWith(QLatin1String(rule.prefix)))
            return rule.bits;
    // Not the same as 0: typeFromVersion() reports a token without a value to its handler, but
    // takes one with 0 as known.
    return std::nullopt;
}

// R and X are known models that may have no bit at all, so 0 is a valid result here; only a value
// that is absent makes identify() give up. An empty model gives none either.
std::optional<quint16> modelBits(const QString &model)
{
    if (model.startsWith(u'R') || model.startsWith(u'X'))
        return quint16(model.startsWith(QLatin1String("RR")) ? DeviceType::typerecirc : 0);
    if (model.startsWith(u'S'))
        return quint16(DeviceType::typessi);
    if (model.startsWith(u'Q'))
        return quint16(DeviceType::typequad);
    return std::nullopt;
}

} // namespace

bool Identifier::isCurrentFormat(const QString &versionReply)
{
    // The marker fills indexes 9 to 12, so 13 characters are the least that can hold it. A reply
    // of just that length passes here, but its empty model is then turned down by modelBits().
    return versionReply.size() > 12 && versionReply.mid(9, 4) == QLatin1String("QMX-");
}

std::optional<quint16> Identifier::typeFromVersion(const QString &versionReply,
                                                   const UnknownTokenHandler &onUnknownToken)
{
    // Index 13 is the first character after "QMX-". For "RR-LA-MM15" the start gives typerecirc,
    // then "LA-MM15" adds typelimits and "MM15" adds typemulti.
    QString model = versionReply.mid(13);
    std::optional<quint16> type = modelBits(model);
    if (!type)
        return std::nullopt;
    // Bits are or-ed, not added: a token given twice must not turn into
    // another bit.
    for (qsizetype dash = model.indexOf(u'-'); dash >= 0; dash = model.indexOf(u'-')) {
        // Each round drops the text up to and including the dash, so the text gets shorter and the
        // loop must end.
        model = model.mid(dash + 1);
        // For the last token indexOf() gives -1, and left(-1) returns the whole text, so the
        // handler gets that token complete.
        if (const std::optional<quint16> bits = optionBits(model))
            *type |= *bits;
        else if (onUnknownToken)
            onUnknownToken(model.left(model.indexOf(u'-')));
    }
    return type;
}

QString Identifier::comName(int commport)
{
    return QStringLiteral("COM%1").arg(commport);
}

QString Identifier::currentCaption(int commport, const QString &versionReply)
{
    return currentCaption(comName(commport), versionReply);
}

QString Identifier::currentCaption(const QString &port, const QString &versionReply)
{
    // The model text from "QMX-" on comes first, then the reply's first 8 characters; the one at
    // index 8 is in neither part.
    return tr("QMX Tervane - ") + port + QStringLiteral(": ")
        + versionReply.mid(9) + u' ' + versionReply.left(8);
}

QString Identifier::earlyCaption(int commport, quint16 qmxtype, const QString &versionReply)
{
    return earlyCaption(comName(commport), qmxtype, versionReply);
}

QString Identifier::earlyCaption(const QString &port, quint16 qmxtype, const QString &versionReply)
{
    QString model = QStringLiteral("QMX");
    // Of all the type bits, probeEarly() can set only typessi and typelimits, so the name needs no
    // other suffix.
    model += DeviceType::has(qmxtype, DeviceType::typessi) ? QStringLiteral("-S") : QStringLiteral("-R");
    if (DeviceType::has(qmxtype, DeviceType::typelimits))
        model += QStringLiteral("-LA");
    return tr("QMX Tervane - ") + port + QStringLiteral(": ") + model
        + u' ' + versionReply;
}

int Identifier::earlyWritedelay(const QString &versionReply)
{
    // A reply of 6 characters or fewer leaves an empty text here, which reads as 0 and so gets the
    // delay of 15.
    const double n = Numbers::leadingNumber(versionReply.mid(6, 2));
    return n > 90 && n < 99 ? 200 : 15;
}

qint16 Identifier::enableFromReply(const QString &reply)
{
    // Must come before the length test, which would otherwise count the refusal text as
    // PanelDisplay.
    if (reply == CommandSet::CommandError)
        return EnableKind::None;
    return reply.size() == 1 ? EnableKind::Letters : EnableKind::PanelDisplay;
}

QString Identifier::unknownTokenTitle()
{
    return tr("Warning");
}

QString Identifier::unknownTokenText()
{
    return tr("The complete type of QMX could not be determined.") + QStringLiteral("\r\n")
        + tr("You may need an newer copy of QMX Tervane.");
}

QString Identifier::moreTokensText(const QStringList &tokens)
{
    if (tokens.isEmpty())
        return QString();
    QStringList named;
    for (const QString &token : tokens.mid(0, MaxTokensNamed))
        named << u'"' + token + u'"';
    QString text = tr("Further unknown options of the QMX: %1").arg(named.join(QStringLiteral(", ")));
    // Zero or negative for up to ten tokens, and then nothing is added; 12 tokens give ten names
    // and a remainder of 2.
    const int more = static_cast<int>(tokens.size()) - MaxTokensNamed;
    if (more > 0)
        text += u' ' + tr("and %n more", nullptr, more);
    return text + u'.';
}

QString Identifier::notFoundText(int commport)
{
    return notFoundText(comName(commport));
}

QString Identifier::notFoundText(const QString &port)
{
    return tr("No QMX was found on %1").arg(port);
}

// One request and its reply. A caller that also needs the channel's outcome() has to read it
// before the next ask().
QString Identifier::ask(Channel &channel, const QString &nodeid, const char *code)
{
    channel.sendmessage(CommandSet::request(nodeid, QLatin1String(code)));
    return channel.reply();
}

// Early version texts do not name the model: the unit's refusals tell it.
bool Identifier::probeEarly(Channel &channel, const QString &nodeid, const QString &port,
                            Identification &id)
{
    const QString rr = ask(channel, nodeid, "RR");
    // Silent since its version request timed out: no unit is there to probe.
    if (channel.outcome() == Channel::Outcome::OutOfStep)
        return false;
    // In CommandSet's table "RR" belongs to SSI units and "RG" to those without typessi. Refusing
    // "RR" therefore gives type 0, and accepting "RR" but refusing "RG" gives typessi; a unit that
    // refuses neither is not taken as known.
    if (rr == CommandSet::CommandError)
        id.qmxtype = 0;
    else if (ask(channel, nodeid, "RG") == CommandSet::CommandError)
        id.qmxtype = DeviceType::typessi;
    else
        return false;
    if (ask(channel, nodeid, "RL1L") != CommandSet::CommandError)
        id.qmxtype |= DeviceType::typelimits;
    // Caption and write delay are made from this reply, not from the one identify() got first, so
    // it has to be usable in its own right.
    const QString version = ask(channel, nodeid, "RV");
    if (version.isEmpty() || version == CommandSet::TimeoutError)
        return false;
    id.versionReply = version;
    id.writedelay = earlyWritedelay(version);
    id.caption = earlyCaption(port, id.qmxtype, version);
    return true;
}

Identification Identifier::identify(Channel &channel, const QString &nodeid, int commport,
                                    const UnknownTokenHandler &onUnknownToken)
{
    return identify(channel, nodeid, comName(commport), onUnknownToken);
}

Identification Identifier::identify(Channel &channel, const QString &nodeid, const QString &port,
                                    const UnknownTokenHandler &onUnknownToken)
{
    Identification id;
    const QString version = ask(channel, nodeid, "RV");
    if (isCurrentFormat(version)) {
        const std::optional<quint16> type = typeFromVersion(version, onUnknownToken);
        // Nothing has been written to `id` yet, so the caller gets the defaults with `found`
        // false.
        if (!type)
            return id;
        id.qmxtype = *type;
        id.versionReply = version;
        id.writedelay = currentWritedelay;
        id.caption = currentCaption(port, version);
    } else if (!probeEarly(channel, nodeid, port, id)) {
        // The probe may have set type bits in `id` before it failed; a fresh result keeps them
        // from the caller.
        return Identification();
    }
    id.enable = enableFromReply(ask(channel, nodeid, "RE"));
    channel.setWritedelay(id.writedelay);
    id.found = true;
    return id;
}
