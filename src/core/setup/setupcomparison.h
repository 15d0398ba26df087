#pragma once

#include "core/data/breakpointtable.h"
#include "core/data/setuprecord.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TransferReport;
struct SetupValue;

// Field by field comparison of the editor's setup ("mine") with another one
// (a unit's, read back or uploaded, or a setup file's). Numbers are compared
// by value ("1.50" equals "1.5"), every other text, tokens included, exactly;
// the exact rule compares every text as it stands.
// Lengths of the other side can be taken into this side's units first, so
// that 1 inch equals 25.4 mm. A value the other side refused is never equal
// to anything; one it did not answer (no reply, or the line was down) is not
// read: neither equal nor a difference, and a comparison with such rows is
// incomplete.
class SetupComparison
{
public:
    // How the other side's value was got. NoReply: not read, the request
    // timed out or was not sent.
    enum class Reading { Read, NoReply, Refused };
    // ByValue: numbers by value, as the editor sees them. ExactText: every
    // text exactly, as the unit holds it ("1.00" differs from "1.0").
    enum class Rule { ByValue, ExactText };

    struct Row
    {
        QString key;         // the setup file key: "OFFSET", "LINEARITY POINT 3"
        QString field;       // the record field: "Offset", "LimLo(3)"; empty for breakpoints
        int point = -1;      // -1 a field; 0 the breakpoint count; n the n-th breakpoint
        QString mine;
        QString other;       // in this side's units
        QString otherAsRead; // the other side's text when it was converted, else empty
        QString otherUnits;  // the unit token it was converted from
        Reading reading = Reading::Read;
        bool differs = false; // never for a value not read
        // The other side's value was not read, so nothing is known of it.
        bool unread() const { return reading == Reading::NoReply; }
    };

    SetupComparison(quint16 qmxtype, qint16 enable);

    // Lengths of the other side in this side's units when the two differ in
    // their units. Off by default: a read-back compares the texts as sent.
    void setConvertUnits(bool convert) { m_convertUnits = convert; }
    // ByValue by default. ExactText converts no units.
    void setRule(Rule rule) { m_rule = rule; }
    // Compare only these record fields; empty (the default): every field the
    // unit's model has.
    void setFields(const QStringList &fields) { m_fields = fields; }
    // The other side's values that were not read, by the names a transfer
    // report gives them (setup file keys, "LINEARITY POINT k" in read order).
    void setUnread(const QHash<QString, Reading> &unread) { m_unread = unread; }

    // The fields the model has, in the order of the unit's command table.
    QList<Row> compare(const SetupRecord &mine, const SetupRecord &other) const;
    // The breakpoint tables: the count, then row by row by rising raw
    // position (the unit keeps its rows in its own order).
    QList<Row> compare(const BreakpointTable &mine, const BreakpointTable &other) const;

    // Differences first, then the values not read, each group in its order.
    static QList<Row> sorted(QList<Row> rows);
    static int differenceCount(const QList<Row> &rows);
    static int unreadCount(const QList<Row> &rows);
    // The requests a report names as refused, unanswered or not sent.
    static QHash<QString, Reading> unreadOf(const TransferReport &report);

    // Numbers by value within `tolerance` (absolute), anything else exactly.
    static bool sameValue(const QString &a, const QString &b, double tolerance = 0);
    static std::optional<double> number(const QString &text);
    // The fields that hold lengths in the setup's units.
    static bool isLength(const QString &field);

private:
    struct Point
    {
        double raw;
        double corrected;
        Reading reading;
    };

    Row fieldRow(const SetupValue &value, const SetupRecord &mine, const SetupRecord &other) const;
    bool same(const QString &a, const QString &b, double tolerance = 0) const;
    bool samePoint(const Point &a, const Point &b) const;
    void convertOther(Row &row, const SetupRecord &mine, const SetupRecord &other) const;
    std::optional<Reading> unreadAs(const QString &key) const;
    QList<Point> points(const BreakpointTable &table, bool readSide) const;
    static QString pointText(const Point &point);

    quint16 m_qmxtype;
    qint16 m_enable;
    bool m_convertUnits = false;
    Rule m_rule = Rule::ByValue;
    QStringList m_fields;
    QHash<QString, Reading> m_unread;
};
