/*
 * Maps between a record field's text and the entries of one editor control. On loading, tokenFor()
 * finds an entry by the choice's match rule or takes the fallback; on saving, valueFor() gives the
 * chosen token or what the unchosen setting asks for.
 */
#include "core/setup/setupchoice.h"

#include "core/shared/numbers.h"

#include <QCoreApplication>

SetupChoice::SetupChoice(QString field, QList<Entry> entries, Match match, int unmatched,
                         int unchosen)
    : m_field(std::move(field)), m_entries(std::move(entries)), m_match(match),
      m_unmatched(unmatched), m_unchosen(unchosen)
{
}

SetupChoice &SetupChoice::part(int start, int length)
{
    m_start = start;
    m_length = length;
    return *this;
}

QString SetupChoice::caption(int entry) const
{
    return QCoreApplication::translate("SetupForm", m_entries.at(entry).caption);
}

bool SetupChoice::hasToken(const QString &token) const
{
    for (const Entry &entry : m_entries) {
        if (entry.token == token)
            return true;
    }
    return false;
}

QString SetupChoice::partOf(const QString &fieldText) const
{
    return isPart() ? fieldText.mid(m_start, m_length) : fieldText;
}

QString SetupChoice::tokenFor(const QString &text) const
{
    const bool numbered = m_match == Match::NumberRange || m_match == Match::NumberAbove;
    int entry = numbered ? numberedEntry(text) : matchedEntry(text);
    if (entry < 0)
        entry = m_unmatched;
    // Keep is negative and so ends here as an empty token. An entry that records may not choose is
    // turned down even when it is the fallback.
    if (entry < 0 || entry >= count() || !m_entries.at(entry).fromRecord)
        return {};
    return token(entry);
}

QString SetupChoice::valueFor(const QString &chosen, const QString &previous) const
{
    if (!chosen.isEmpty() && hasToken(chosen))
        return chosen;
    // Keep and Empty are negative, so both must be dealt with before the number is used as an
    // index.
    if (m_unchosen == Keep)
        return previous;
    if (m_unchosen == Empty)
        return {};
    return token(m_unchosen);
}

int SetupChoice::matchedEntry(const QString &text) const
{
    // Only the record's text is put in upper case, so the tokens of an IgnoreCase list must be in
    // upper case already.
    const QString wanted = m_match == Match::IgnoreCase ? text.toUpper() : text;
    for (int i = 0; i < count(); ++i) {
        if (m_entries.at(i).fromRecord && m_entries.at(i).token == wanted)
            return i;
    }
    return -1;
}

// Number lists hold consecutive whole numbers from their first entry on.
int SetupChoice::numberedEntry(const QString &text) const
{
    if (m_entries.isEmpty())
        return -1;
    const double value = Numbers::leadingNumber(text);
    const double first = Numbers::leadingNumber(token(0));
    const double last = Numbers::leadingNumber(token(count() - 1));
    if (m_match == Match::NumberRange && (value < first || value > last))
        return -1;
    if (m_match == Match::NumberAbove && value <= first - 1)
        return -1;
    // The offset is rounded, not the value: in a list from 1, 2.5 gives 1.5 and entry 2, and 3.5
    // gives 2.5 and again entry 2. With NumberAbove, 0.4 passes the test above but rounds to -1
    // and is rejected here.
    const long long entry = Numbers::roundHalfEven(value - first);
    return entry >= 0 && entry < count() ? int(entry) : -1;
}
