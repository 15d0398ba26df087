#pragma once

#include "core/link/channel.h"
#include "core/platform/pause.h"

// Passes every request on to another channel after a blocking pause. Bytes
// that reach the line during the pause land while no events run, as they do
// during the exchange's own sleeps and between the exchanges of a series, so
// the serial port's own buffer has not taken them in yet.
class PausingChannel : public Channel
{
public:
    PausingChannel(Channel &inner, int pauseMs) : m_inner(inner), m_pauseMs(pauseMs) {}

    bool sendmessage(const QString &message, bool showerrors = false) override
    {
        Pause::sleep(m_pauseMs);
        return m_inner.sendmessage(message, showerrors);
    }
    QString reply() const override { return m_inner.reply(); }
    bool isBusy() const override { return m_inner.isBusy(); }
    bool replyCut() const override { return m_inner.replyCut(); }
    Outcome outcome() const override { return m_inner.outcome(); }
    void setSettleAfterTimeout(bool on) override { m_inner.setSettleAfterTimeout(on); }
    bool settlesAfterTimeout() const override { return m_inner.settlesAfterTimeout(); }
    int writedelay() const override { return m_inner.writedelay(); }
    void setWritedelay(int ms) override { m_inner.setWritedelay(ms); }

private:
    Channel &m_inner;
    int m_pauseMs;
};
