#pragma once

#include "simreply.h"

#include <QByteArray>

#include <chrono>
#include <deque>
#include <utility>

// Bytes waiting for the moment they would have crossed the wire: reply
// pieces at their due times, and the endless text of a runaway sender.
class SimOutbox
{
public:
    using Clock = std::chrono::steady_clock;
    // The most bytes that reach the line at once.
    static constexpr int ChunkBytes = 16;

    explicit SimOutbox(double msPerChar) : m_msPerChar(msPerChar) {}

    // A reply whose first byte may start at `start`, or once the replies
    // before it are out, whichever is later; each piece is due once
    // its last byte has crossed the wire, gaps between pieces added. A
    // trailer and a second copy follow after the reply's after-gap. Returns
    // when the reply's own last byte (of its first copy) is due.
    Clock::time_point scheduleReply(const SimReply &reply, Clock::time_point start);
    // Repeats `text` back to back from `start`, for `forMs` (0: for good).
    void startRunaway(const QByteArray &text, Clock::time_point start, int forMs);
    void clear();

    // Microseconds until something falls due (rounded up); -1 when nothing
    // waits.
    qint64 usUntilNext(Clock::time_point now) const;
    // Everything due by `now`, in order.
    QByteArray takeDue(Clock::time_point now);

private:
    Clock::time_point schedulePieces(const SimReply &reply, Clock::time_point start);
    void insert(Clock::time_point due, const QByteArray &bytes);
    Clock::time_point after(Clock::time_point from, double ms) const;

    double m_msPerChar;
    std::deque<std::pair<Clock::time_point, QByteArray>> m_chunks;
    // When the last byte of the replies scheduled so far is out.
    Clock::time_point m_wireFreeAt;
    QByteArray m_runawayText;
    Clock::time_point m_runawayNext;
    Clock::time_point m_runawayEnd;
    bool m_runaway = false;
    bool m_runawayForever = false;
};
