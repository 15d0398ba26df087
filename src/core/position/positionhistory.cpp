/*
 * Keeps timed samples in a vector used as a ring, where logical index i lies at (m_first + i)
 * modulo the capacity. append() forces the times to stay sorted, and indexFrom() depends on that
 * for its binary search. The range queries turn two times into logical indices and copy the
 * samples between them.
 */
#include "core/position/positionhistory.h"

#include <cmath>
#include <limits>

PositionHistory::PositionHistory(int capacity) : m_samples(size_t(qMax(1, capacity)))
{
}

void PositionHistory::append(const Sample &sample)
{
    const int places = capacity();
    Sample &slot = m_samples[size_t((m_first + m_count) % places)];
    // Read before the slot is overwritten: with a capacity of 1 the slot is the newest sample
    // itself.
    const qint64 newest = m_count > 0 ? latest().ms : sample.ms;
    slot = sample;
    slot.ms = qMax(sample.ms, newest);
    if (m_count < places)
        ++m_count;
    else
        m_first = (m_first + 1) % places;
}

void PositionHistory::clear()
{
    m_first = 0;
    m_count = 0;
}

quint8 PositionHistory::unitIndex(const QString &name)
{
    if (name.isEmpty())
        return 0;
    qsizetype index = m_units.indexOf(name);
    // The empty name takes index 0, so the last name accepted gets 255, the largest number a
    // quint8 holds.
    if (index < 0 && m_units.size() <= 255) {
        m_units << name;
        index = m_units.size() - 1;
    }
    return index < 0 ? 0 : quint8(index);
}

const PositionHistory::Sample &PositionHistory::at(int index) const
{
    Q_ASSERT(index >= 0 && index < m_count);
    return m_samples[size_t((m_first + index) % capacity())];
}

int PositionHistory::indexFrom(qint64 ms) const
{
    // Binary search over the sorted times.
    int low = 0;
    int high = m_count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (at(middle).ms < ms)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int PositionHistory::indexAfter(qint64 ms) const
{
    // ms + 1 would overflow at the largest qint64.
    return ms == std::numeric_limits<qint64>::max() ? m_count : indexFrom(ms + 1);
}

std::vector<PositionHistory::Sample> PositionHistory::between(qint64 from, qint64 to) const
{
    std::vector<Sample> samples;
    const int last = indexAfter(to);
    for (int i = indexFrom(from); i < last; ++i)
        samples.push_back(at(i));
    return samples;
}

std::vector<PositionHistory::Sample> PositionHistory::lastSeconds(double seconds) const
{
    if (isEmpty())
        return {};
    const qint64 newest = latest().ms;
    return between(newest - qint64(std::llround(seconds * 1000)), newest);
}
