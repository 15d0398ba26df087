#pragma once

#include <QByteArray>
#include <QString>

// The bytes of one reply as they arrive. The reply ends at its first CR; an
// LF straight after that CR belongs to its end (units that end their replies
// with CR LF), and whatever else came after it in the same piece is stray.
// An LF that the previous reply's CR still owed may open the first piece; it
// is not part of this reply.
class ReplyFrame
{
public:
    enum class State {
        Open,     // no CR yet
        Complete, // ended by its CR
        Capped,   // grew to the cap without a CR: cut there
    };

    // `cap`: the most bytes kept without a CR. `lfOwed`: the previous reply
    // ended with a CR whose LF has not come yet.
    ReplyFrame(int cap, bool lfOwed);

    State add(QByteArray piece);
    State state() const { return m_state; }
    // Bytes taken so far (an owed LF does not count).
    qsizetype size() const { return m_bytes.size(); }
    // As the log shows it: up to and with the CR, "*" included; the cut text
    // when capped.
    QByteArray received() const { return m_bytes; }
    // What came after the end in the same piece, the LF of a CR LF excepted.
    QByteArray stray() const { return m_stray; }
    // An LF came right after the CR.
    bool endedWithLf() const { return m_lf; }
    // The reply value: without the leading "*" and the final CR.
    QString value() const;
    // A value the unit can mean: printable ASCII (space to "~") only, and
    // not the exchange's own word for a time-out.
    bool isText() const;
    static bool isText(const QByteArray &value);

private:
    QByteArray valueBytes() const;

    QByteArray m_bytes;
    QByteArray m_stray;
    int m_cap;
    bool m_lfOwed;
    bool m_lf = false;
    State m_state = State::Open;
};
