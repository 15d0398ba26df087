#pragma once

#include "core/link/channel.h"
#include "sim/simline.h"
#include "sim/simoptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// The program's Channel answered in-process by a SimLine: no pty, no wire time,
// no pauses. It reads replies the way the exchange does (ReplyFrame): an
// optional leading "*" and the CR that ends the reply are not part of it; a
// reply that never ends in CR (no answer, missing CR, runaway sender,
// vanished line, or later than the exchange would wait) or that is not text
// gives "TIMEOUT ERROR" and false. What follows a reply's CR (an LF, a
// trailer, a second copy) is dropped, as the exchange drops it before its
// next request.
class SimChannel : public Channel
{
public:
    // About as long as the exchange waits for a character (51 cycles of 5 ms).
    static constexpr int timeoutMs = 255;

    explicit SimChannel(const SimOptions &options = SimOptions());
    explicit SimChannel(SimLine *line); // not owned; must outlive the channel

    bool sendmessage(const QString &message, bool showerrors = false) override;
    QString reply() const override { return m_reply; }
    bool isBusy() const override { return false; }
    int writedelay() const override { return m_writedelay; }
    void setWritedelay(int ms) override { m_writedelay = ms; }

    QStringList requests() const { return m_requests; } // every request sent, in order
    void clearRequests() { m_requests.clear(); }
    // The bytes of the last complete reply as received ("*" and CR included).
    QByteArray lastReceived() const { return m_received; }
    SimLine &line() { return *m_line; }

private:
    std::unique_ptr<SimLine> m_owned;
    SimLine *m_line = nullptr;
    QString m_reply;
    QByteArray m_received;
    QStringList m_requests;
    int m_writedelay = 0;
};
