/*
 * Runs the commands that talk to a live unit: a repeating position display, setting the zero
 * point, and a single raw request. Watching and zeroing first go through start(), which opens the
 * port and identifies the unit, because they depend on its type; a raw request only opens the
 * port. All of them use the session's one channel, whose record of time-outs and refusals is reset
 * before a step that is judged by it. A command returns false after filling in the failure, and
 * prints its results through CliOut.
 */
#include "cli/livecommands.h"

#include "cli/cliout.h"
#include "cli/clisession.h"
#include "core/link/exchange.h"
#include "core/platform/pause.h"
#include "core/position/positionpoller.h"
#include "core/position/zerooperation.h"
#include "core/data/devicetype.h"
#include "core/data/setuprecord.h"
#include "core/transfer/commandset.h"

#include <QElapsedTimer>
#include <algorithm>

namespace {
// One clock for the whole run, started on first use. QElapsedTimer gives milliseconds since that
// start, so only differences matter, and the due times of watch must all be taken from this clock.
QElapsedTimer &tickClock()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer;
}
} // namespace

// The && stops at a failed open, so identification never runs on a closed port and the failure
// filled in is that of the first step that went wrong.
bool LiveCommands::start(CliFailure *failure)
{
    return m_session.open(m_session.options().baud, failure) && m_session.identify(failure);
}

// Looks the name up in the table of setup values and does one exchange for it. An unknown name
// sends nothing and gives an empty string, and so does not show up as a time-out.
QString LiveCommands::readValue(const QString &name)
{
    for (const SetupValue &value : CommandSet::setupValues()) {
        if (value.name == name) {
            m_session.channel().sendmessage(CommandSet::readRequest(m_session.nodeid(), value));
            return m_session.channel().reply();
        }
    }
    return QString();
}

bool LiveCommands::watch(CliFailure *failure)
{
    if (!start(failure))
        return false;
    const bool limits = m_session.options().limits;
    // Checked after identification, which supplies the type bits, and before the first tick, so
    // that no switch is asked on a unit without them.
    if (limits && !DeviceType::has(m_session.unit().qmxtype, DeviceType::typelimits)) {
        *failure = {CliExit::NoUnit, tr("The QMX on %1 has no limit switches")
                                         .arg(m_session.portLabel())};
        return false;
    }
    m_limitStates.fill(QStringLiteral("?"));
    int printed = 0;
    // The number of decimal places is read once and used for every tick; a change made on the unit
    // meanwhile is not picked up.
    if (!watchTicks(readValue(QStringLiteral("Places")), &printed, failure))
        return false;
    // Ctrl+C after at least one position is a normal end, while a run that printed none fails even
    // if the unit kept replying.
    if (printed > 0)
        return true;
    *failure = {CliExit::NoUnit, tr("The QMX on %1 gave no position").arg(m_session.portLabel())};
    return false;
}

// --count counts ticks, not positions: a unit that answers with anything
// but a position must not keep the command running.
bool LiveCommands::watchTicks(const QString &places, int *printed, CliFailure *failure)
{
    PositionPoller poller(m_session.channel(), m_session.nodeid());
    CliSession::catchInterrupts();
    const int count = m_session.options().count;
    qint64 due = tickClock().elapsed();
    for (int ticks = 1; !CliSession::interrupted(); ++ticks) {
        if (!watchTick(poller, places, printed, failure))
            return false;
        // Tested before the wait, so the last tick is not followed by a pause: --count 3 asks at
        // 0, 125 and 250 ms and ends. A count of 0 sets no limit.
        if (count > 0 && ticks >= count)
            break;
        // Counts on from the previous due time, not from now, so the time a reply takes doesn't
        // add up. If a tick due at 125 ms ends at 300 ms, the next is due at 250 ms and starts at
        // once.
        due += TickMs;
        waitForNextTick(due);
    }
    return true;
}

bool LiveCommands::watchTick(PositionPoller &poller, const QString &places, int *printed,
                             CliFailure *failure)
{
    WatchedChannel &channel = m_session.channel();
    // Clears the time-outs of earlier requests, so that the count read below belongs to this tick
    // alone.
    channel.reset();
    const PositionPoller::Tick tick = poller.tick(places, m_session.options().limits);
    // A negative index means no switch was asked. An unchanged state keeps the text already shown,
    // which may still be "?".
    if (tick.limitindex >= 0 && tick.limitState != PositionPoller::LimitState::Unchanged)
        m_limitStates.at(static_cast<size_t>(tick.limitindex)) =
            tick.limitState == PositionPoller::LimitState::On ? CommandSet::On : CommandSet::Off;
    if (tick.readout) {
        QString line = tick.readout->trimmed();
        if (m_session.options().limits)
            line += QStringLiteral("  ") + QStringList(m_limitStates.begin(), m_limitStates.end())
                                               .join(u' ');
        CliOut::line(CliOut::forStdout(line));
        ++*printed;
    }
    // One tick without a time-out sets the count back to 0, so seven silent ticks, a reply and
    // seven more do not end the watch.
    m_silent = channel.timeouts() > 0 ? m_silent + 1 : 0;
    if (m_silent < SilentTicks)
        return true;
    *failure = {CliExit::NoUnit, tr("The QMX on %1 stopped answering").arg(m_session.portLabel())};
    return false;
}

// Sleeps in short steps, so Ctrl+C ends the wait at once.
void LiveCommands::waitForNextTick(qint64 due)
{
    while (!CliSession::interrupted()) {
        const qint64 left = due - tickClock().elapsed();
        if (left <= 0)
            return;
        // With 37 ms left the sleeps are about 10, 10, 10 and 7 ms, and the interrupt flag is
        // looked at before each.
        Pause::sleep(static_cast<int>(std::min<qint64>(left, 10)));
    }
}

bool LiveCommands::zero(CliFailure *failure)
{
    if (!start(failure))
        return false;
    // The window offers no zero for quadrature units (its button is disabled).
    if (DeviceType::has(m_session.unit().qmxtype, DeviceType::typequad)) {
        *failure = {CliExit::NoUnit, tr("The zero operation is not offered for quadrature units")};
        return false;
    }
    SetupRecord record;
    m_session.channel().reset();
    // The only field filled in before the zero operation gets the record. A time-out here ends the
    // command while the unit's offset is still untouched.
    record.dirsense = readValue(QStringLiteral("dirsense"));
    if (m_session.channel().timeouts() > 0) {
        *failure = {CliExit::NoUnit, tr("The QMX on %1 stopped answering").arg(m_session.portLabel())};
        return false;
    }
    // Without this reset, a refusal of the read above would be listed further down as an
    // unconfirmed request of the zero operation.
    m_session.channel().reset();
    // Reads the unit's own offset first: the one to give back should the unit
    // not report its position.
    ZeroOperation operation(m_session.channel(), m_session.nodeid());
    const ZeroOperation::Outcome outcome = operation.zero(record);
    if (outcome != ZeroOperation::Outcome::Zeroed) {
        *failure = {CliExit::NoUnit, ZeroOperation::message(outcome, operation.offset(),
                                                            operation.offsetBefore())};
        return false;
    }
    // The unit answered the new offset and "WP"; what it did not confirm
    // can only be the requests before them ("WE", "SO0.0").
    const QStringList unconfirmed = m_session.channel().unanswered()
        + m_session.channel().refused();
    if (!unconfirmed.isEmpty()) {
        *failure = {CliExit::NoUnit,
                    tr("The QMX on %1 took the new offset %2, but did not confirm %3 before it")
                        .arg(m_session.portLabel(), record.Offset,
                             unconfirmed.join(QStringLiteral(", ")))};
        return false;
    }
    CliOut::line(CliOut::forStdout(record.Offset));
    return true;
}

bool LiveCommands::isSendable(const QString &request)
{
    // Characters from 0x20 up pass, except 0x7F; letters above 0x7E are not held back here.
    return !request.isEmpty()
        && std::none_of(request.begin(), request.end(),
                        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

bool LiveCommands::send(const QString &request, CliFailure *failure)
{
    if (!m_session.open(m_session.options().baud, failure))
        return false;
    // Without identification the unit's write delay is unknown: after a set
    // request pause as long as the slowest unit needs, so that a following
    // command finds it ready.
    m_session.channel().setWritedelay(200);
    WatchedChannel &channel = m_session.channel();
    // The outcome and reply read below belong to this exchange, so no other message may be sent in
    // between.
    channel.sendmessage(CommandSet::request(m_session.nodeid(), request));
    // A refusal is the unit's own answer to a raw request, printed like any
    // other (it is how one learns that a unit lacks a request).
    if (Channel::isAnswer(channel.outcome())) {
        CliOut::line(CliOut::forStdout(channel.reply()));
        return true;
    }
    *failure = {CliExit::NoUnit, sendFailure(channel.outcome(), request)};
    return false;
}

QString LiveCommands::sendFailure(Channel::Outcome outcome, const QString &request) const
{
    const QString node = m_session.nodeid();
    const QString port = m_session.portLabel();
    // The switch has no default, so a compiler that checks enum switches can point out a newly
    // added outcome. A time-out and a dead line share the plain message after it.
    switch (outcome) {
    case Channel::Outcome::BadReply:
        return tr("The reply of node %1 on %2 to %3 was not text (NUL, control or 8-bit "
                  "bytes, or \"%4\")")
            .arg(node, port, request, Channel::TimeoutText);
    case Channel::Outcome::NoEnd:
        return tr("The reply of node %1 on %2 to %3 had no end (cut after %4 bytes)")
            .arg(node, port, request)
            .arg(Exchange::MaxReplyLength);
    case Channel::Outcome::OutOfStep:
        return tr("Node %1 on %2 did not answer after trouble on the line; %3 was not sent")
            .arg(node, port, request);
    case Channel::Outcome::TimedOut:
    case Channel::Outcome::LineDown:
    case Channel::Outcome::Reply:
    case Channel::Outcome::Refused:
        break;
    }
    return tr("No reply from node %1 on %2").arg(node, port);
}
