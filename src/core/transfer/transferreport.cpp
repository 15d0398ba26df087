#include "core/transfer/transferreport.h"

#include "core/link/channel.h"
#include "core/transfer/commandset.h"

#include <QStringList>

bool TransferReport::check(const Channel &channel, bool answered, const QString &request,
                           const QString &name, const QString &code)
{
    if (!answered && channel.replyCut()) {
        setCut(request);
        return false;
    }
    if (!answered && channel.outcome() == Channel::Outcome::OutOfStep) {
        setOutOfStep(request);
        return false;
    }
    if (!answered)
        add({name, code, Problem::NoReply, request, QString()});
    else if (channel.reply() == CommandSet::CommandError)
        add({name, code, Problem::Refused, request, QString()});
    return true;
}

bool TransferReport::isErrorWord(const QString &text)
{
    return text == CommandSet::TimeoutError || text == CommandSet::CommandError;
}

QString TransferReport::named(const Entry &entry)
{
    return entry.name == entry.code ? entry.code
                                    : QStringLiteral("%1 (%2)").arg(entry.name, entry.code);
}

QList<TransferReport::Entry> TransferReport::entries(Problem problem) const
{
    QList<Entry> found;
    for (const Entry &entry : m_entries) {
        if (entry.problem == problem)
            found << entry;
    }
    return found;
}

QStringList TransferReport::fields() const
{
    QStringList names;
    for (const Entry &entry : m_entries) {
        for (const SetupValue &value : CommandSet::setupValues()) {
            if (CommandSet::fileKey(value) == entry.name && !names.contains(value.name)) {
                names << value.name;
                break;
            }
        }
    }
    return names;
}

QString TransferReport::describe(const Entry &entry)
{
    const QString what = named(entry);
    switch (entry.problem) {
    case Problem::NoReply:
        return tr("%1: no reply").arg(what);
    case Problem::Refused:
        return tr("%1: refused (%2)").arg(what, CommandSet::CommandError);
    case Problem::Unknown:
        return tr("%1: not sent, its value could not be read from the unit").arg(what);
    case Problem::ErrorWord:
        break;
    }
    return tr("%1: not sent, it holds \"%2\"").arg(what, entry.held);
}

QString TransferReport::warningText() const
{
    QStringList lines {heading()};
    for (qsizetype i = 0; i < m_entries.size() && i < MaxListed; ++i)
        lines << describe(m_entries.at(i));
    const int more = static_cast<int>(m_entries.size()) - MaxListed;
    if (more > 0)
        lines << tr("and %n more", nullptr, more);
    return lines.join(u'\n');
}

QString TransferReport::heading() const
{
    switch (m_kind) {
    case Kind::Upload:
        return tr("The upload from the QMX is incomplete. These values are not the unit's:");
    case Kind::Download:
        return tr("The download to the QMX is incomplete. The unit did not take these values:");
    case Kind::LinearityDownload:
        break;
    }
    return tr("The linearity download to the QMX is incomplete. The unit did not take "
              "these requests:");
}

QString TransferReport::cutText() const
{
    if (m_outOfStep)
        return outOfStepText();
    switch (m_kind) {
    case Kind::Upload:
        return tr("The reply to %1 did not end. The upload was stopped.").arg(m_cutRequest);
    case Kind::Download:
        return tr("The reply to %1 did not end. The download was stopped.").arg(m_cutRequest);
    case Kind::LinearityDownload:
        break;
    }
    return tr("The reply to %1 did not end. The linearity download was stopped.")
        .arg(m_cutRequest);
}

QString TransferReport::outOfStepText() const
{
    const QString why = tr("After a request that got no proper reply, the QMX did not answer "
                           "its version request, so %1 and what follows were not sent.")
                            .arg(m_cutRequest);
    switch (m_kind) {
    case Kind::Upload:
        return why + QLatin1Char('\n') + tr("The upload was stopped.");
    case Kind::Download:
        return why + QLatin1Char('\n') + tr("The download was stopped.");
    case Kind::LinearityDownload:
        break;
    }
    return why + QLatin1Char('\n') + tr("The linearity download was stopped.");
}
