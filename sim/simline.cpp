/*
 * Answers requests for all units on one line. exchange() logs the request, finds the unit by its
 * node digit, gets the text from it or from a fault, and lets applyFaults() set how the reply
 * travels. Counters for the line and for each node advance with the requests, so which request a
 * fault hits depends on their order.
 */
#include "simline.h"

#include "simunit.h"

namespace {

const QByteArray runawayText()
{
    return QByteArrayLiteral("RUNAWAY ");
}

} // namespace

SimLine::SimLine(const SimOptions &options) : m_options(options)
{
    for (const SimUnitOptions &unit : options.units)
        m_units.push_back(std::make_unique<SimUnit>(unit));
    m_clock.start();
}

SimLine::~SimLine() = default;

std::optional<QByteArray> SimLine::respond(const QByteArray &request)
{
    const SimReply reply = exchange(request);
    if (!reply.answered)
        return std::nullopt;
    return reply.bytes;
}

// Counts a request each time it is called, so exchange() must call it exactly once. With
// vanishAfter 2 the third request makes the line vanish; a negative value turns this off.
bool SimLine::vanished()
{
    ++m_lineCount;
    return m_options.vanishAfter >= 0 && m_lineCount > m_options.vanishAfter;
}

SimReply SimLine::exchange(const QByteArray &request)
{
    // Logged before any early return, so requests without an answer are listed too.
    m_requests.append(QString::fromLatin1(request));
    SimReply reply;
    if (vanished()) {
        reply.vanish = true;
        return reply;
    }
    // "$1RV" gives node 1; a request that is too short or lacks the '$' gives -1.
    const int node = request.size() >= 2 && request.at(0) == '$' ? request.at(1) - '0' : -1;
    SimUnit *target = unit(node);
    if (!target)
        return reply;
    const SimUnitOptions &options = target->options();
    const SimFaults &faults = options.faults;
    // Counted per node and only when the unit exists. With muteAfter 3 a unit answers three
    // requests and then stays silent.
    const int count = ++m_counts[node];
    if (faults.muteAfter >= 0 && count > faults.muteAfter)
        return reply;
    reply.answered = true;
    // The equality makes this strike once: runawayAfter 2 hits the third request, and the fourth
    // is answered normally again.
    if (faults.runawayAfter >= 0 && count == faults.runawayAfter + 1) {
        reply.runaway = true;
        reply.runawayForMs = faults.runawayForMs;
        reply.bytes = runawayText();
        return reply;
    }
    const QString command = QString::fromLatin1(request.mid(2));
    if (options.star)
        reply.bytes += '*';
    const bool refused = !faults.refuseCode.isEmpty() && command.startsWith(faults.refuseCode);
    // A scripted answer wins over a refusal. In both cases handle() is not called, so the command
    // leaves the unit's state as it was.
    const bool scripted = !faults.answerCode.isEmpty() && command.startsWith(faults.answerCode);
    if (scripted)
        reply.bytes += faults.answerText;
    else
        reply.bytes += refused ? QByteArrayLiteral("COMMAND ERROR")
                               : target->handle(command, elapsedMs()).toLatin1();
    // The CR must be the last byte here, because applyFaults() drops it by chopping one byte.
    reply.bytes += '\r';
    applyFaults(command, options, &reply);
    return reply;
}

void SimLine::applyFaults(const QString &command, const SimUnitOptions &unit, SimReply *reply)
{
    const SimFaults &faults = unit.faults;
    // An empty code matches every command. Commands that do not match return before the counter
    // below and use up none of the allowed faults.
    if (!faults.faultCode.isEmpty() && !command.startsWith(faults.faultCode))
        return;
    // With faultTimes 2 the first two matching requests are altered; 0 alters none and a negative
    // value sets no limit.
    if (faults.faultTimes >= 0 && ++m_faulted[unit.node] > faults.faultTimes)
        return;
    if (faults.dropCr)
        reply->bytes.chop(1);
    else if (faults.crlf)
        reply->bytes += '\n';
    reply->bytes.prepend(faults.garbage);
    // Garbage is already counted in the size. Ten pieces for a reply of five bytes become five,
    // and an empty reply still counts as one piece.
    reply->pieces = qBound(1, faults.pieces, qMax(1, int(reply->bytes.size())));
    reply->pieceGapMs = faults.pieceGapMs;
    reply->delayMs = faults.delayMs;
    reply->trailer = faults.trailer;
    reply->copies = faults.twice ? 2 : 1;
    reply->afterGapMs = faults.afterGapMs;
}

QMap<QString, QString> SimLine::storedSetup(int node) const
{
    const SimUnit *target = unit(node);
    return target ? target->setup().fields() : QMap<QString, QString>();
}

QVector<int> SimLine::nodes() const
{
    QVector<int> result;
    for (const auto &u : m_units)
        result.append(u->node());
    return result;
}

// When two units share a node, the first in option order is found.
SimUnit *SimLine::unit(int node)
{
    for (const auto &u : m_units) {
        if (u->node() == node)
            return u.get();
    }
    return nullptr;
}

const SimUnit *SimLine::unit(int node) const
{
    // The cast only shares the lookup; the other overload changes nothing.
    return const_cast<SimLine *>(this)->unit(node);
}

QVector<QPair<QString, QString>> SimLine::breakpoints(int node) const
{
    const SimUnit *target = unit(node);
    return target ? target->breakpoints().rows() : QVector<QPair<QString, QString>>();
}

bool SimLine::linearity(int node) const
{
    const SimUnit *target = unit(node);
    return target && target->breakpoints().isOn();
}

QString SimLine::displayText(int node) const
{
    const SimUnit *target = unit(node);
    return target ? target->displayText(elapsedMs()) : QString();
}

void SimLine::holdMagnet(int node, double inches)
{
    if (SimUnit *target = unit(node))
        target->magnet().hold(inches);
}

void SimLine::releaseMagnet(int node)
{
    if (SimUnit *target = unit(node))
        target->magnet().release();
}

double SimLine::elapsedMs() const
{
    // A fixed time of 0 counts as fixed. Otherwise 1500000 ns on the running clock become 1.5 ms.
    return m_fixedMs >= 0 ? m_fixedMs : double(m_clock.nsecsElapsed()) / 1e6;
}
