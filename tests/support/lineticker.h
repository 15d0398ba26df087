#pragma once

#include "core/link/channel.h"
#include "core/link/line.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

// Stands in for the position timer on a line: a job that sends "$<node>RD"
// and hands the reply back through its end, as a tick does. While the
// request waits for its reply, waiting() is true: a test gives its command
// then, and sees it start only after the tick.
class LineTicker : public QObject
{
public:
    using Shown = std::function<void(const QString &reply)>;

    LineTicker(Line &line, QString nodeid, Shown shown = {})
        : m_line(line), m_nodeid(std::move(nodeid)), m_shown(std::move(shown))
    {
        m_timer.setInterval(100);
        connect(&m_timer, &QTimer::timeout, this, &LineTicker::tick);
    }

    // A tick now, unless the last one is still on the line.
    void tick()
    {
        if (m_onLine)
            return;
        m_onLine = true;
        const auto waiting = m_waiting;
        const auto reply = std::make_shared<QString>();
        const QString request = QStringLiteral("$") + m_nodeid + QStringLiteral("RD");
        m_line.run(
            [waiting, reply, request](const LineAccess &access) {
                *waiting = true;
                if (access.channel->sendmessage(request))
                    *reply = access.channel->reply();
                *waiting = false;
            },
            [self = QPointer<LineTicker>(this), reply] {
                if (self)
                    self->ended(*reply);
            });
    }
    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }

    bool waiting() const { return *m_waiting; }
    // Ticks whose end has come back.
    int ticks() const { return m_ticks; }
    QString lastReply() const { return m_lastReply; }

private:
    void ended(const QString &reply)
    {
        m_onLine = false;
        ++m_ticks;
        m_lastReply = reply;
        if (m_shown)
            m_shown(reply);
    }

    Line &m_line;
    QString m_nodeid;
    Shown m_shown;
    QTimer m_timer;
    std::shared_ptr<std::atomic<bool>> m_waiting = std::make_shared<std::atomic<bool>>(false);
    bool m_onLine = false;
    int m_ticks = 0;
    QString m_lastReply;
};
