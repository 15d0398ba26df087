#pragma once

#include <QString>

// What every sender of requests needs from the line: one request out, one
// reply back. Exchange is the real one; tests may drive a simulated unit
// directly through this interface.
class Channel
{
public:
    // How the last exchange ended. Decisions use this; the error words of
    // reply() are only for what is shown or stored as text.
    enum class Outcome {
        Reply,    // a reply value in reply()
        Refused,  // the unit answered "COMMAND ERROR"
        TimedOut, // no complete reply within the wait ("TIMEOUT ERROR")
        BadReply, // a reply that is no text (control or 8-bit bytes, or the
                  // error word itself): reported like a time-out
        NoEnd,    // the reply grew to the cap without its CR and was cut
        LineDown, // the port is closed or broke ("TIMEOUT ERROR")
        OutOfStep, // not sent: after trouble on the line the unit could not
                   // be brought back in step first ("TIMEOUT ERROR")
    };

    static inline const QString TimeoutText = QStringLiteral("TIMEOUT ERROR");
    static inline const QString RefusalText = QStringLiteral("COMMAND ERROR");

    virtual ~Channel() = default;

    // Sends message (without its CR) and waits for the reply. True when a
    // complete reply arrived (Reply or Refused); false otherwise, and when
    // refused because another exchange is still waiting.
    virtual bool sendmessage(const QString &message, bool showerrors = false) = 0;
    // The last reply value, or "TIMEOUT ERROR".
    virtual QString reply() const = 0;
    // True while an exchange waits for its reply.
    virtual bool isBusy() const = 0;
    // True when the last reply grew to the length cap without its CR and was
    // cut (the unit sends without end); reply() then holds the cut text.
    // A channel without a cap never cuts.
    virtual bool replyCut() const { return false; }
    // The last exchange's outcome. This default tells it from the reply's
    // text, which is all a channel without a real line can say.
    virtual Outcome outcome() const { return outcomeOf(reply(), replyCut()); }
    // Whether the last request went out on the line. A request that went out
    // and got no reply may still have been taken by the unit; one that was
    // not sent (the line was down, or could not be brought back in step with
    // the unit first) certainly was not.
    virtual bool requestSent() const
    {
        return outcome() != Outcome::LineDown && outcome() != Outcome::OutOfStep;
    }
    // Milliseconds to pause after the reply to a set request.
    virtual int writedelay() const = 0;
    virtual void setWritedelay(int ms) = 0;
    // Whether trouble on the line (a time-out, a reply cut, doubled or not
    // text) makes the next request bring the line back in step with the
    // unit first, so that a late reply is thrown away instead of taken for
    // the next one's. On unless turned off; the node search, where absent
    // nodes time out by design, turns it off for its first pass.
    virtual void setSettleAfterTimeout(bool on) { Q_UNUSED(on) }
    virtual bool settlesAfterTimeout() const { return true; }

    static bool isAnswer(Outcome outcome)
    {
        return outcome == Outcome::Reply || outcome == Outcome::Refused;
    }
    static Outcome outcomeOf(const QString &reply, bool cut)
    {
        if (cut)
            return Outcome::NoEnd;
        if (reply == TimeoutText)
            return Outcome::TimedOut;
        return reply == RefusalText ? Outcome::Refused : Outcome::Reply;
    }
};
