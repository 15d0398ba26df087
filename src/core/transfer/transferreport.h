#pragma once

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QString>

class Channel;

// What did not get across in one transfer. The sequences still run to their
// end and still store what came back; the report tells the caller which
// values are not the unit's, or were not taken by it, so that such a
// transfer is not shown as a success. A reply without end stops a transfer
// at once and is reported on its own.
class TransferReport
{
    Q_DECLARE_TR_FUNCTIONS(TransferReport)

public:
    enum class Kind { Upload, Download, LinearityDownload };
    enum class Problem {
        NoReply,  // the request timed out
        Refused,  // "COMMAND ERROR" to a request the unit's type calls for
        ErrorWord, // not sent: the field holds "TIMEOUT ERROR" or "COMMAND ERROR"
        Unknown    // not sent: the field's read failed, its text is not the unit's
    };
    struct Entry
    {
        QString name;  // the field's setup file key, or the request code
        QString code;  // the request code without "$" and node ("RO", "SO", "WE")
        Problem problem;
        QString request; // the whole request as sent ("$1SP9"); empty when not sent
        QString held;    // ErrorWord: the text the field holds
    };

    // Entries a box lists before "and N more".
    static constexpr int MaxListed = 10;

    explicit TransferReport(Kind kind = Kind::Upload) : m_kind(kind) {}

    // Looks at how one request of the transfer ended and notes a problem
    // under `name`. Every request a transfer sends is one the unit's type
    // calls for, so "COMMAND ERROR" is always a refusal. False when the
    // reply was cut: the transfer has to stop at once.
    bool check(const Channel &channel, bool answered, const QString &request,
               const QString &name, const QString &code);
    void add(const Entry &entry) { m_entries << entry; }
    void setCut(const QString &request) { m_cutRequest = request; }
    // The line could not be brought back in step with the unit before
    // `request`: it was not sent, and the transfer stops there.
    void setOutOfStep(const QString &request)
    {
        m_cutRequest = request;
        m_outOfStep = true;
    }

    Kind kind() const { return m_kind; }
    bool complete() const { return m_entries.isEmpty() && !cut(); }
    bool cut() const { return !m_cutRequest.isEmpty(); }
    // The transfer stopped because the unit was out of step, not cut.
    bool outOfStep() const { return m_outOfStep; }
    // The whole request ("$1RS") whose reply had no end, or that was not
    // sent because the unit was out of step.
    const QString &cutRequest() const { return m_cutRequest; }
    const QList<Entry> &entries() const { return m_entries; }

    // "TIMEOUT ERROR" or "COMMAND ERROR", exactly.
    static bool isErrorWord(const QString &text);
    // "OFFSET (RO)"; a request without a field of its own is named by its
    // code alone ("WE").
    static QString named(const Entry &entry);
    // "OFFSET (RO): no reply".
    static QString describe(const Entry &entry);
    // The entries with this problem.
    QList<Entry> entries(Problem problem) const;
    // The record fields ("Units", "LimLo(3)") the entries name, in order;
    // requests without a field of their own ("WE") are left out.
    QStringList fields() const;
    // The "Warning" box: what went wrong, then at most MaxListed entries,
    // then "and N more".
    QString warningText() const;
    // The "Error" box of a cut transfer, naming the request.
    QString cutText() const;

private:
    QString heading() const;
    QString outOfStepText() const;

    Kind m_kind;
    QList<Entry> m_entries;
    QString m_cutRequest;
    bool m_outOfStep = false;
};
