/*
 * Words a question from what the document reports as unsent. question() puts the action under the
 * lines of lostText(), which gets its captions from fieldList(). Nothing is cached, so each call
 * describes the document as it stands then.
 */
#include "gui/transfer/workquestion.h"

#include "core/setup/setupdocument.h"
#include "core/setup/setupform.h"
#include "gui/transfer/comparisontext.h"

#include <QStringList>

namespace {
// Beyond this many names a list says how many more there are.
constexpr int NamedFields = 6;
} // namespace

bool WorkQuestion::holdsWork() const
{
    // These are the same three sources lostText() lists; a kind of work added to one alone would
    // give an empty question or none at all.
    return m_document.tableEdited()
        || !m_document.unsentFields(SetupDocument::Origin::Edited).isEmpty()
        || !m_document.unsentFields(SetupDocument::Origin::File).isEmpty();
}

QString WorkQuestion::fieldList(const QStringList &fields) const
{
    const ComparisonText text(
        SetupForm(m_document.identity().qmxtype, m_document.identity().enable));
    QStringList names;
    for (const QString &field : fields.mid(0, NamedFields))
        names << text.fieldCaption(field);
    // Eight fields give six captions and "2 more"; exactly six give no such ending.
    if (fields.size() > NamedFields)
        names << tr("%1 more").arg(fields.size() - NamedFields);
    return names.join(QStringLiteral(", "));
}

QString WorkQuestion::lostText() const
{
    QStringList lines;
    const QStringList edited = m_document.unsentFields(SetupDocument::Origin::Edited);
    // English plurals without a translation loaded.
    if (edited.size() == 1)
        lines << tr("1 edited field: %1").arg(fieldList(edited));
    else if (!edited.isEmpty())
        lines << tr("%1 edited fields: %2").arg(edited.size()).arg(fieldList(edited));
    const QStringList opened = m_document.unsentFields(SetupDocument::Origin::File);
    if (opened.size() == 1)
        lines << tr("1 field opened from a file: %1").arg(fieldList(opened));
    else if (!opened.isEmpty())
        lines << tr("%1 fields opened from a file: %2").arg(opened.size()).arg(fieldList(opened));
    if (m_document.tableEdited())
        lines << tr("the edited breakpoint table");
    return lines.join(QLatin1Char('\n'));
}

QString WorkQuestion::question(const QString &action) const
{
    // Both texts go into one arg() call, so a "%2" inside a caption stays as it is instead of
    // being replaced by the action.
    return tr("The editor holds work that is not in the unit:\n%1\n\n%2")
        .arg(lostText(), action);
}
