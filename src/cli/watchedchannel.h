#pragma once

#include "link/channel.h"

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
    int writedelay() const override { return m_inner.writedelay(); }
    void setWritedelay(int ms) override { m_inner.setWritedelay(ms); }

    // Since the last reset: requests without a complete reply, and set
    // requests the unit answered with "COMMAND ERROR".
    int timeouts() const { return m_timeouts; }
    QStringList refused() const { return m_refused; }
    void reset();

private:
    Channel &m_inner;
    int m_timeouts = 0;
    QStringList m_refused;
};
