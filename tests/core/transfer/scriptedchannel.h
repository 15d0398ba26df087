#pragma once

#include "core/link/channel.h"
#include "core/transfer/transferprogress.h"

#include <QHash>
#include <QString>
#include <QStringList>

// A unit that answers from a script, for replies a simulated unit would not
// give. Requests, pauses and progress all go into one trace, so a test can
// check how they interleave. Unscripted requests are answered "OK".
class ScriptedChannel : public Channel, public TransferProgress
{
public:
    // Reply to a request, by its text after "$" and the node digit.
    void answer(const QString &code, const QString &reply) { m_replies.insert(code, reply); }
    // Replies to a request that comes several times, one per request; the
    // last one stays.
    void answerInTurn(const QString &code, const QStringList &replies)
    {
        m_turns.insert(code, replies);
    }
    // Let a request time out.
    void silence(const QString &code) { m_silent.insert(code, true); }
    // Answer a request without end: the reply is cut at the exchange's cap.
    void runaway(const QString &code) { m_runaway.insert(code, true); }
    // Pretend another exchange is waiting: every request is refused.
    void setBusy(bool busy) { m_busy = busy; }

    bool sendmessage(const QString &message, bool) override
    {
        if (m_busy)
            return false;
        trace << message;
        const QString code = message.mid(2);
        m_cut = m_runaway.value(code);
        if (m_cut) {
            m_reply = QStringLiteral("RUNAWAY ").repeated(512);
            return false;
        }
        if (m_silent.value(code)) {
            m_reply = QStringLiteral("TIMEOUT ERROR");
            return false;
        }
        QStringList &turns = m_turns[code];
        if (!turns.isEmpty())
            m_reply = turns.size() > 1 ? turns.takeFirst() : turns.first();
        else
            m_reply = m_replies.value(code, QStringLiteral("OK"));
        return true;
    }
    QString reply() const override { return m_reply; }
    bool isBusy() const override { return m_busy; }
    bool replyCut() const override { return m_cut; }
    int writedelay() const override { return 0; }
    void setWritedelay(int) override {}

    void setRange(int minimum, int maximum) override
    {
        trace << QStringLiteral("range %1..%2").arg(minimum).arg(maximum);
    }
    void setValue(int value) override { trace << QStringLiteral("value %1").arg(value); }
    // Use as the sleep of a sequence: records the pause instead of waiting.
    auto sleeper()
    {
        return [this](int ms) { trace << QStringLiteral("sleep %1").arg(ms); };
    }
    // The requests of the trace, without "$" and the node digit.
    QStringList requests() const
    {
        QStringList out;
        for (const QString &line : trace) {
            if (line.startsWith(QLatin1Char('$')))
                out << line.mid(2);
        }
        return out;
    }

    QStringList trace;

private:
    QHash<QString, QString> m_replies;
    QHash<QString, bool> m_silent;
    QHash<QString, bool> m_runaway;
    QHash<QString, QStringList> m_turns;
    QString m_reply;
    bool m_busy = false;
    bool m_cut = false;
};
