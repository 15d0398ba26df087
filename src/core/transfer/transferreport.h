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
//
// A request that got no reply may still have been taken by the unit, while
// one that never went out (the line was down) certainly was not; and what
// the unit answered it holds. So when requests go unanswered, a download's
// report also keeps the requests the unit took, and its box says what the
// unit holds for certain, what it may hold, and what it never got.
class TransferReport
{
    Q_DECLARE_TR_FUNCTIONS(TransferReport)

public:
    enum class Kind { Upload, Download, LinearityDownload };
    enum class Problem {
        NoReply,  // sent, but no reply came: the unit may have taken it
        Refused,  // "COMMAND ERROR" to a request the unit's type calls for
        ErrorWord, // not sent: the field holds "TIMEOUT ERROR" or "COMMAND ERROR"
        Unknown,   // not sent: the field's read failed, its text is not the unit's
        NotSent,   // not sent: the line was down
        None       // no problem: only in taken()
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
    void addTaken(const Entry &entry) { m_taken << entry; }
    void setCut(const QString &request) { m_cutRequest = request; }
    // Once the unit could not be brought back in step with the line, the
    // rest of the transfer is not sent: true (after noting the request as
    // not sent) when the caller is to skip it. It costs no time, and the
    // report still lists every value the unit did not get.
    bool skipSending(const QString &name, const QString &code);
    void setLineFailed() { m_lineFailed = true; }

    Kind kind() const { return m_kind; }
    bool complete() const { return m_entries.isEmpty() && !cut(); }
    bool cut() const { return !m_cutRequest.isEmpty(); }
    // A request was not sent because the unit stayed out of step with the
    // line; what followed it was not sent either.
    bool outOfStep() const { return m_outOfStep; }
    // The whole request ("$1RS") whose reply had no end.
    const QString &cutRequest() const { return m_cutRequest; }
    const QList<Entry> &entries() const { return m_entries; }
    // The requests the unit answered without refusing, in order.
    const QList<Entry> &taken() const { return m_taken; }
    // The line failed during the transfer (the port broke or was closed).
    bool lineFailed() const { return m_lineFailed; }
    // Some request got no reply or was not sent: the unit may hold only
    // part of what the transfer was for.
    bool unanswered() const;
    // The first request that got no reply or was not sent; nullptr when
    // every request was answered.
    const Entry *firstUnanswered() const;
    // Where and why the unit stopped answering: "the line to the unit failed
    // at OFFSET (RO)" or "no reply from the unit to OFFSET (RO)"; empty when
    // every request was answered.
    QString unansweredText() const;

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
    // then "and N more". A download whose requests went unanswered lists,
    // each group so limited, what the unit took, what it may have taken and
    // what was not sent, then what it did not take.
    QString warningText() const;
    // The "Error" box of a cut transfer, naming the request.
    QString cutText() const;

private:
    enum class Group { Taken, MaybeTaken, NotSent, NotTaken };

    QString heading() const;
    QString unansweredHeading() const;
    QString groupHeading(Group group) const;
    QString unansweredWarning() const;
    static QStringList listed(const QString &heading, const QStringList &lines);

    Kind m_kind;
    QList<Entry> m_entries;
    QList<Entry> m_taken;
    QString m_cutRequest;
    bool m_outOfStep = false;
    bool m_lineFailed = false;
};
