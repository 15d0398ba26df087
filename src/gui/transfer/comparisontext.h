#pragma once

#include "core/setup/setupcomparison.h"
#include "core/setup/setupform.h"

#include <QCoreApplication>
#include <QString>
#include <utility>

class TransferReport;

// How a comparison's rows read to the user: each field by the editor's
// label for it, choices by their captions, and the "Warning" text of a
// download whose read-back differs.
class ComparisonText
{
    Q_DECLARE_TR_FUNCTIONS(ComparisonText)

public:
    explicit ComparisonText(SetupForm form) : m_form(std::move(form)) {}

    // "Offset", "Limit Bounds 3, lower", "Breakpoint 2".
    QString caption(const SetupComparison::Row &row) const;
    // A side's text as the editor would show it: a choice's caption for its
    // token ("Millimeters" for "MM"), anything else unchanged.
    QString shown(const SetupComparison::Row &row, const QString &text) const;
    // The other side's cell: "not read" or "refused" for a value not read,
    // a converted length with what was read ("25.400000 (1 IN)").
    QString other(const SetupComparison::Row &row) const;
    // The marker of a row: "differs", "not read", "refused" or "same".
    static QString marker(const SetupComparison::Row &row);
    // For a comparison with the unit whose reads went unanswered: that it is
    // incomplete, where and why (`report` is the reading's), and how many
    // values were not read. Empty when every value was read.
    QString incomplete(const QList<SetupComparison::Row> &rows,
                       const TransferReport &report) const;

    // The "Warning" box after a download whose read-back differs: every row
    // that differs with what was sent and what came back.
    QString verifyWarning(const QList<SetupComparison::Row> &rows, bool table) const;

    // The editor's caption of a record field ("Offset", "Limit Bounds 1, lower").
    QString fieldCaption(const QString &field) const;

private:
    static QString unread(SetupComparison::Reading reading);

    SetupForm m_form;
};
