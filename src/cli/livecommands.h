#pragma once

#include "cli/cliexit.h"
#include "core/link/channel.h"

#include <QCoreApplication>
#include <QString>
#include <array>

class CliSession;
class PositionPoller;

// The commands that work on the running unit: watch, zero and send.
class LiveCommands
{
    Q_DECLARE_TR_FUNCTIONS(LiveCommands)

public:
    // Ticks in a row without a reply before watch gives up (one second).
    static constexpr int SilentTicks = 8;
    static constexpr int TickMs = 125;

    explicit LiveCommands(CliSession &session) : m_session(session) {}

    bool watch(CliFailure *failure);
    bool zero(CliFailure *failure);
    bool send(const QString &request, CliFailure *failure);

    // A request text fit to go on the line: not empty, no control characters
    // (a CR would end it early).
    static bool isSendable(const QString &request);

private:
    bool start(CliFailure *failure);
    // The reply to a setup value's read request ("Places" -> "RP").
    QString readValue(const QString &name);
    // Ticks until --count is reached or Ctrl+C; false when the unit has
    // stopped answering. `printed` counts the positions shown.
    bool watchTicks(const QString &places, int *printed, CliFailure *failure);
    // One tick; false when the unit has stopped answering.
    bool watchTick(PositionPoller &poller, const QString &places, int *printed,
                   CliFailure *failure);
    static void waitForNextTick(qint64 due);
    // The one line for a send that got no usable reply.
    QString sendFailure(Channel::Outcome outcome, const QString &request) const;

    CliSession &m_session;
    std::array<QString, 5> m_limitStates;
    int m_silent = 0;
};
