/*
 * Sorts the outcome of each request into problems and taken requests, and builds the texts shown
 * to the user from them. check() files one entry per request, except that a cut reply is kept only
 * as its request and ends the transfer. Once the line is out of step, skipSending() files the
 * requests that follow as not sent. warningText() then gives one plain list, or groups when a
 * download has unanswered requests.
 */
#include "core/transfer/transferreport.h"

#include "core/link/channel.h"
#include "core/transfer/commandset.h"

#include <QStringList>

bool TransferReport::check(const Channel &channel, bool answered, const QString &request,
                           const QString &name, const QString &code)
{
    // Tested first: a cut reply also counts as not answered, and would otherwise be filed as a
    // missing reply while the transfer went on.
    if (!answered && channel.replyCut()) {
        setCut(request);
        return false;
    }
    // The flag takes effect from the next request on; this one is still filed below.
    if (!answered && channel.outcome() == Channel::Outcome::OutOfStep)
        m_outOfStep = true;
    if (!answered) {
        if (channel.outcome() == Channel::Outcome::LineDown)
            setLineFailed();
        // What matters is whether the request left: if it did, the unit may have acted on it, and
        // its text is kept in the entry.
        if (channel.requestSent())
            add({name, code, Problem::NoReply, request, QString()});
        else
            add({name, code, Problem::NotSent, QString(), QString()});
    } else if (channel.reply() == CommandSet::CommandError) {
        // A refusal is still an answer, so firstUnanswered() passes over it.
        add({name, code, Problem::Refused, request, QString()});
    } else {
        addTaken({name, code, Problem::None, request, QString()});
    }
    return true;
}

const TransferReport::Entry *TransferReport::firstUnanswered() const
{
    // Entries stand in the order they were filed, so the first match is where the unit stopped
    // answering. Refused requests and fields held back by the download don't count.
    for (const Entry &entry : m_entries) {
        if (entry.problem == Problem::NoReply || entry.problem == Problem::NotSent)
            return &entry;
    }
    return nullptr;
}

bool TransferReport::unanswered() const
{
    return firstUnanswered() != nullptr;
}

QString TransferReport::unansweredText() const
{
    const Entry *first = firstUnanswered();
    if (!first)
        return QString();
    return m_lineFailed ? tr("the line to the unit failed at %1").arg(named(*first))
                        : tr("no reply from the unit to %1").arg(named(*first));
}

bool TransferReport::isErrorWord(const QString &text)
{
    // The whole text must match: one more blank or another case makes it an ordinary value.
    return text == CommandSet::TimeoutError || text == CommandSet::CommandError;
}

QString TransferReport::named(const Entry &entry)
{
    // send() files the code as the name when a request has none, so "WE" with "WE" gives just
    // "WE". Both arguments go in at once, so a "%2" inside a name is not replaced.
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
            // Entries carry the setup file key, so it is turned back into the record field here. A
            // row whose field is already listed does not end the search, so a second entry with
            // the same key can still add the field of a later row.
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
    case Problem::NotSent:
        return tr("%1: not sent, the line had failed").arg(what);
    case Problem::None:
        return what;
    case Problem::ErrorWord:
        break;
    }
    // Only ErrorWord is meant to get here; it is the one problem whose entry has `held` filled.
    return tr("%1: not sent, it holds \"%2\"").arg(what, entry.held);
}

QString TransferReport::warningText() const
{
    // The groups tell what the unit may have taken, which has no meaning for an upload's reads, so
    // an upload keeps the plain list even with replies missing.
    if (m_kind != Kind::Upload && unanswered())
        return unansweredWarning();
    QStringList lines;
    for (const Entry &entry : m_entries)
        lines << describe(entry);
    return listed(heading(), lines).join(u'\n');
}

// The heading, at most MaxListed lines, then "and N more"; nothing for no
// lines.
QStringList TransferReport::listed(const QString &heading, const QStringList &lines)
{
    // Without this an empty group would leave its heading standing alone in the box.
    if (lines.isEmpty())
        return {};
    QStringList out {heading};
    out << lines.mid(0, MaxListed);
    // With 13 lines, ten are listed and "and 3 more" follows; with exactly ten this is 0 and
    // nothing is added.
    const int more = static_cast<int>(lines.size()) - MaxListed;
    if (more > 0)
        out << tr("and %n more", nullptr, more);
    return out;
}

// Grouped by what the unit may hold now: a reply is the unit's word that it
// took a request, no reply leaves it open, and a request that never went
// out was not taken.
QString TransferReport::unansweredWarning() const
{
    QStringList taken;
    for (const Entry &entry : m_taken)
        taken << named(entry);
    QStringList maybe;
    QStringList notSent;
    QStringList notTaken;
    for (const Entry &entry : m_entries) {
        // The first two groups need only the name, since their heading gives the reason. The last
        // one mixes refusals, error words and failed reads, so each line there carries its own
        // reason.
        if (entry.problem == Problem::NoReply)
            maybe << named(entry);
        else if (entry.problem == Problem::NotSent)
            notSent << named(entry);
        else
            notTaken << describe(entry);
    }
    QStringList lines {unansweredHeading()};
    lines << listed(groupHeading(Group::Taken), taken)
          << listed(groupHeading(Group::MaybeTaken), maybe)
          << listed(groupHeading(Group::NotSent), notSent)
          << listed(groupHeading(Group::NotTaken), notTaken);
    return lines.join(u'\n');
}

QString TransferReport::unansweredHeading() const
{
    // Needs at least one unanswered entry, or the pointer is null; warningText() checks this
    // before it takes the grouped form.
    const QString where = named(*firstUnanswered());
    if (m_kind == Kind::LinearityDownload)
        return m_lineFailed
            ? tr("The linearity download to the QMX is incomplete: the line to the unit failed "
                 "at %1.").arg(where)
            : tr("The linearity download to the QMX is incomplete: no reply from the unit to "
                 "%1.").arg(where);
    return m_lineFailed
        ? tr("The download to the QMX is incomplete: the line to the unit failed at %1.")
              .arg(where)
        : tr("The download to the QMX is incomplete: no reply from the unit to %1.").arg(where);
}

QString TransferReport::groupHeading(Group group) const
{
    // A linearity download speaks of requests, the other kinds of values; the grouping is the same
    // for both.
    const bool values = m_kind != Kind::LinearityDownload;
    switch (group) {
    case Group::Taken:
        return values ? tr("The unit took these values:") : tr("The unit took these requests:");
    case Group::MaybeTaken:
        return values ? tr("The unit may have taken these values (sent, no reply):")
                      : tr("The unit may have taken these requests (sent, no reply):");
    case Group::NotSent:
        return values ? tr("These values were not sent:") : tr("These requests were not sent:");
    case Group::NotTaken:
        break;
    }
    return values ? tr("The unit did not take these values:")
                  : tr("The unit did not take these requests:");
}

QString TransferReport::heading() const
{
    // The last kind breaks out to the return at the end, so every path gives a text.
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

bool TransferReport::skipSending(const QString &name, const QString &code)
{
    if (!m_outOfStep)
        return false;
    // The request text stays empty because nothing was built or sent. The true returned below
    // makes send() report success without using the channel, so the sequence runs on and each
    // later request is listed too.
    add({name, code, Problem::NotSent, QString(), QString()});
    return true;
}

QString TransferReport::cutText() const
{
    // Meant for when cut() is true; before that the request is empty and the sentence would name
    // nothing.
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
