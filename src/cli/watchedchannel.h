#pragma once

#include "core/link/channel.h"

#include <QString>
#include <QStringList>

// Passes every request to the real channel and remembers what went wrong on
// the way: the core sequences never examine set replies or stop for a
// time-out, but a tool that reports success must know.
class WatchedChannel : public Channel
{
public:
    explicit WatchedChannel(Channel &inner) : m_inner(inner) {}

    bool sendmessage(const QString &message, bool showerrors = false) override;
    QString reply() const override { return m_inner.reply(); }
    bool isBusy() const override { return m_inner.isBusy(); }
    bool replyCut() const override { return m_inner.replyCut(); }
    Outcome outcome() const override { return m_inner.outcome(); }
    bool requestSent() const override { return m_inner.requestSent(); }
    void setSettleAfterTimeout(bool on) override { m_inner.setSettleAfterTimeout(on); }
    bool settlesAfterTimeout() const override { return m_inner.settlesAfterTimeout(); }
    int writedelay() const override { return m_inner.writedelay(); }
    void setWritedelay(int ms) override { m_inner.setWritedelay(ms); }

    // Since the last reset: requests without a complete reply (timed out or
    // cut), and set requests the unit answered with "COMMAND ERROR"; each
    // as its code without "$" and node.
    int timeouts() const { return static_cast<int>(m_unanswered.size()); }
    QStringList unanswered() const { return m_unanswered; }
    QStringList cut() const { return m_cut; }  // of those, the ones cut at the cap
    QStringList refused() const { return m_refused; }
    void reset();

private:
    Channel &m_inner;
    QStringList m_unanswered;
    QStringList m_cut;
    QStringList m_refused;
};
