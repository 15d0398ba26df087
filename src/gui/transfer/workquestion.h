#pragma once

#include <QCoreApplication>
#include <QString>

class SetupDocument;

// Names the user's work the editor holds and the unit does not (fields
// edited, values opened from a file, an edited breakpoint table), for the
// questions asked before something would replace it: an upload, opening a
// file, the end of the program, a reconnect.
class WorkQuestion
{
    Q_DECLARE_TR_FUNCTIONS(WorkQuestion)
public:
    explicit WorkQuestion(const SetupDocument &document) : m_document(document) {}

    // Whether there is such work at all.
    bool holdsWork() const;
    // E.g. "3 edited fields: Offset, Scale, Limit Bounds 1, lower", one line
    // for each kind of work.
    QString lostText() const;

    // Yes/No questions (No the default) over the work, for `action`
    // ("Read the unit's setup over it?").
    QString question(const QString &action) const;

private:
    QString fieldList(const QStringList &fields) const;

    const SetupDocument &m_document;
};
