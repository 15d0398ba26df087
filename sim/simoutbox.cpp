#include "simoutbox.h"

#include <algorithm>
#include <cmath>

SimOutbox::Clock::time_point SimOutbox::after(Clock::time_point from, double ms) const
{
    return from + std::chrono::microseconds(qint64(std::llround(ms * 1000.0)));
}

// A unit answers in order and its line carries one byte at a time: a reply
// starts no earlier than the end of everything sent before it, however
// late that was.
SimOutbox::Clock::time_point SimOutbox::scheduleReply(const SimReply &reply, Clock::time_point start)
{
    start = std::max(start, m_wireFreeAt);
    Clock::time_point next = start;
    Clock::time_point end = start;
    for (int copy = 0; copy < std::max(1, reply.copies); ++copy) {
        next = schedulePieces(reply, next);
        if (copy == 0)
            end = next;
        if (!reply.trailer.isEmpty()) {
            next = after(next, reply.afterGapMs + reply.trailer.size() * m_msPerChar);
            insert(next, reply.trailer);
        }
        m_wireFreeAt = std::max(m_wireFreeAt, next);
        next = after(next, reply.afterGapMs);
    }
    return end;
}

// The reply's bytes in its pieces from `start`; returns when the last is due.
// A piece reaches the line in chunks of at most ChunkBytes, each as its last
// byte has crossed the wire, as a serial adapter hands them on: a long reply
// at a low speed starts arriving long before its end.
SimOutbox::Clock::time_point SimOutbox::schedulePieces(const SimReply &reply, Clock::time_point start)
{
    const int size = int(reply.bytes.size());
    const int pieces = std::clamp(reply.pieces, 1, std::max(1, size));
    int sent = 0;
    Clock::time_point due = start;
    for (int i = 0; i < pieces; ++i) {
        const int end = (i + 1 == pieces) ? size : size * (i + 1) / pieces;
        while (sent < end) {
            const int chunkEnd = std::min(end, sent + ChunkBytes);
            due = after(start, chunkEnd * m_msPerChar + double(i) * reply.pieceGapMs);
            insert(due, reply.bytes.mid(sent, chunkEnd - sent));
            sent = chunkEnd;
        }
    }
    return due;
}

// Keeps the queue in due order; equal times keep arrival order.
void SimOutbox::insert(Clock::time_point due, const QByteArray &bytes)
{
    auto at = std::upper_bound(m_chunks.begin(), m_chunks.end(), due,
                               [](Clock::time_point t, const auto &chunk) { return t < chunk.first; });
    m_chunks.insert(at, {due, bytes});
}

void SimOutbox::startRunaway(const QByteArray &text, Clock::time_point start, int forMs)
{
    m_runaway = !text.isEmpty();
    m_runawayText = text;
    m_runawayNext = after(start, text.size() * m_msPerChar);
    m_runawayForever = forMs <= 0;
    m_runawayEnd = after(start, forMs);
}

void SimOutbox::clear()
{
    m_chunks.clear();
    m_runaway = false;
    m_wireFreeAt = Clock::time_point();
}

qint64 SimOutbox::usUntilNext(Clock::time_point now) const
{
    Clock::time_point next = Clock::time_point::max();
    if (!m_chunks.empty())
        next = m_chunks.front().first;
    if (m_runaway)
        next = std::min(next, m_runawayNext);
    if (next == Clock::time_point::max())
        return -1;
    if (next <= now)
        return 0;
    return std::chrono::duration_cast<std::chrono::microseconds>(next - now).count() + 1;
}

QByteArray SimOutbox::takeDue(Clock::time_point now)
{
    QByteArray due;
    while (!m_chunks.empty() && m_chunks.front().first <= now) {
        due += m_chunks.front().second;
        m_chunks.pop_front();
    }
    while (m_runaway && m_runawayNext <= now) {
        if (!m_runawayForever && m_runawayNext > m_runawayEnd) {
            m_runaway = false;
            break;
        }
        due += m_runawayText;
        m_runawayNext = after(m_runawayNext, m_runawayText.size() * m_msPerChar);
    }
    return due;
}
