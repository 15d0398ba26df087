/*
 * Wraps another channel so that code driving it can be timed unchanged: sendmessage measures and
 * records each request, while the other overrides go straight to the wrapped channel. One clock
 * serves both sums, time inside exchanges and time between them, and reset has to run before the
 * first request because it starts that clock.
 */
#pragma once

#include "core/link/channel.h"

#include <QElapsedTimer>
#include <QStringList>

// Passes every request on to the real channel and times it.
class TimingChannel : public Channel
{
public:
    explicit TimingChannel(Channel &inner) : m_inner(inner) {}

    bool sendmessage(const QString &message, bool showerrors) override
    {
        const qint64 start = m_clock.nsecsElapsed();
        // Skipped for the first request after a reset, which has no predecessor. Exchanges at 0 to
        // 30 ms and 34 to 60 ms give 4 here and 56 in total.
        if (m_lastEnd >= 0)
            m_betweenMs += (start - m_lastEnd) / 1e6;
        const bool ok = m_inner.sendmessage(message, showerrors);
        m_lastEnd = m_clock.nsecsElapsed();
        m_totalMs += (m_lastEnd - start) / 1e6;
        m_sent << message;
        // A failed request still counts in the times and the sent list.
        if (!ok)
            ++m_failures;
        return ok;
    }
    QString reply() const override { return m_inner.reply(); }
    bool isBusy() const override { return m_inner.isBusy(); }
    bool replyCut() const override { return m_inner.replyCut(); }
    Outcome outcome() const override { return m_inner.outcome(); }
    int writedelay() const override { return m_inner.writedelay(); }
    void setWritedelay(int ms) override { m_inner.setWritedelay(ms); }

    void reset()
    {
        m_sent.clear();
        m_totalMs = 0;
        m_betweenMs = 0;
        m_lastEnd = -1;
        m_failures = 0;
        m_clock.start();
    }
    const QStringList &sent() const { return m_sent; }
    double totalMs() const { return m_totalMs; }
    // From the end of one exchange to the start of the next, summed.
    double betweenMs() const { return m_betweenMs; }
    int failures() const { return m_failures; }

private:
    // Held by reference, so the wrapped channel must outlive this object.
    Channel &m_inner;
    QStringList m_sent;
    QElapsedTimer m_clock;
    qint64 m_lastEnd = -1;
    double m_totalMs = 0;
    double m_betweenMs = 0;
    int m_failures = 0;
};
