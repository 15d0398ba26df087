#pragma once

#include <QList>
#include <QString>

// One choice of the setup editor: a drop-down list, a pair of option buttons
// or a check box, bound to a record field or to a part of one. Each entry
// pairs the caption the editor shows with the token the record holds.
//
// The rules are the editor's own: tokenFor() is what loading a record does
// (which entry a record text chooses, or none to keep the choice shown), and
// valueFor() what saving does (the text an entry, or no entry, gives the
// record).
class SetupChoice
{
public:
    struct Entry
    {
        const char *caption; // untranslated; caption() translates it
        QString token;
        bool fromRecord = true; // whether a record text can choose it
    };

    // How a record text chooses an entry.
    enum class Match {
        Exact,       // the text is the token
        IgnoreCase,  // the text in upper case is the token
        NumberRange, // its leading number lies between the first and the last
                     // entry's; rounded half to even it counts from the first
        NumberAbove, // its leading number lies above the first entry's less
                     // one; the entry must exist
    };

    // Entry numbers for the fallbacks.
    static constexpr int Keep = -1;  // the choice shown stays (load) or the field keeps its text (save)
    static constexpr int Empty = -2; // the field becomes empty (save)

    SetupChoice(QString field, QList<Entry> entries, Match match, int unmatched, int unchosen);

    // Only the part of the field from `start`, `length` characters long, is
    // this choice's; the field holds its parts one after the other.
    SetupChoice &part(int start, int length);

    const QString &field() const { return m_field; }
    bool isPart() const { return m_length >= 0; }
    int start() const { return m_start; }
    int length() const { return m_length; }
    const QList<Entry> &entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    QString caption(int entry) const;
    const QString &token(int entry) const { return m_entries.at(entry).token; }
    bool hasToken(const QString &token) const;

    // This choice's part of a field's text (the whole text when not a part).
    QString partOf(const QString &fieldText) const;
    // The token a record's text of this choice chooses; empty when the
    // choice shown stays.
    QString tokenFor(const QString &text) const;
    // The text saved for the chosen token; `token` is empty, or not one of
    // this choice's, when nothing is chosen. `previous` is the text before.
    QString valueFor(const QString &token, const QString &previous) const;

private:
    int matchedEntry(const QString &text) const;
    int numberedEntry(const QString &text) const;

    QString m_field;
    QList<Entry> m_entries;
    Match m_match;
    int m_unmatched; // entry for a text that chooses none, or Keep
    int m_unchosen;  // entry saved when nothing is chosen, Keep or Empty
    int m_start = 0;
    int m_length = -1;
};
