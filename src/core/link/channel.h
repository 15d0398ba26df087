#pragma once

#include <QString>

// What every sender of requests needs from the line: one request out, one
// reply back. Exchange is the real one; tests may drive a simulated unit
// directly through this interface.
class Channel
{
public:
    virtual ~Channel() = default;

    // Sends message (without its CR) and waits for the reply. True when a
    // complete reply arrived; false on time-out or when refused because
    // another exchange is still waiting.
    virtual bool sendmessage(const QString &message, bool showerrors = false) = 0;
    // The last reply value, or "TIMEOUT ERROR".
    virtual QString reply() const = 0;
    // True while an exchange waits for its reply.
    virtual bool isBusy() const = 0;
    // True when the last reply grew to the length cap without its CR and was
    // cut (the unit sends without end); reply() then holds the cut text.
    // A channel without a cap never cuts.
    virtual bool replyCut() const { return false; }
    // Milliseconds to pause after the reply to a set request.
    virtual int writedelay() const = 0;
    virtual void setWritedelay(int ms) = 0;
};
