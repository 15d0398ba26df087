/*
 * Turns a range of history samples into points for plotting, with x in seconds relative to a given
 * end. The position curve is thinned to extremes per time bucket when samples are dense, while the
 * limit bands are built from runs of equal state. Both walk the range once in time order, relying
 * on the history's sorted times.
 */
#include "core/position/trendseries.h"

namespace TrendSeries {
namespace {

double x(qint64 ms, qint64 end)
{
    return double(ms - end) / 1000.0;
}

// Floor division, also for times before 0.
qint64 bucketOf(qint64 ms, qint64 bucketMs)
{
    // With buckets of 100 ms, -1 and -100 give -1 and -101 gives -2; plain division would put -1
    // into bucket 0 together with 1.
    return ms >= 0 ? ms / bucketMs : -((-ms + bucketMs - 1) / bucketMs);
}

// Lowest and highest sample of one bucket, added in the order taken.
void addExtremes(const PositionHistory &history, int low, int high, qint64 end,
                 QList<QPointF> &out)
{
    // Index order is time order, so x never runs backwards. A bucket whose samples are all equal
    // gives one point.
    const int firstTaken = qMin(low, high);
    const int secondTaken = qMax(low, high);
    const PositionHistory::Sample &a = history.at(firstTaken);
    out.append(QPointF(x(a.ms, end), a.position));
    if (secondTaken != firstTaken) {
        const PositionHistory::Sample &b = history.at(secondTaken);
        out.append(QPointF(x(b.ms, end), b.position));
    }
}

} // namespace

void positions(const PositionHistory &history, int first, int last, qint64 end,
               qint64 bucketMs, QList<QPointF> &out)
{
    out.clear();
    if (first >= last)
        return;
    const qint64 covered = history.at(last - 1).ms - history.at(first).ms;
    // For 1000 ms in buckets of 100 ms, up to 2 * (10 + 1) = 22 samples are drawn unthinned.
    // Testing bucketMs first also keeps the division from a zero divisor.
    if (bucketMs <= 0 || last - first <= 2 * (covered / bucketMs + 1)) {
        for (int i = first; i < last; ++i)
            out.append(QPointF(x(history.at(i).ms, end), history.at(i).position));
        return;
    }
    qint64 bucket = bucketOf(history.at(first).ms, bucketMs);
    int low = first;
    int high = first;
    for (int i = first + 1; i < last; ++i) {
        const PositionHistory::Sample &sample = history.at(i);
        if (bucketOf(sample.ms, bucketMs) != bucket) {
            addExtremes(history, low, high, end, out);
            bucket = bucketOf(sample.ms, bucketMs);
            low = high = i;
        } else if (sample.position < history.at(low).position) {
            low = i;
        } else if (sample.position > history.at(high).position) {
            high = i;
        }
    }
    // A bucket is written out only when a sample of the next one arrives, so the last needs this
    // call.
    addExtremes(history, low, high, end, out);
}

void band(const PositionHistory &history, int first, int last, qint64 end, int index,
          PositionHistory::Limit state, double base, double top, QList<QPointF> &out)
{
    out.clear();
    int i = first;
    while (i < last) {
        if (history.at(i).limits[size_t(index)] != state) {
            ++i;
            continue;
        }
        const double start = x(history.at(i).ms, end);
        while (i < last && history.at(i).limits[size_t(index)] == state)
            ++i;
        // i is now the sample that ended the run, or last when the range ended first.
        const double stop = x(history.at(i < last ? i : last - 1).ms, end);
        out.append({QPointF(start, base), QPointF(start, top), QPointF(stop, top),
                    QPointF(stop, base)});
    }
}

bool anyLimitKnown(const PositionHistory &history, int first, int last)
{
    for (int i = first; i < last; ++i) {
        for (PositionHistory::Limit state : history.at(i).limits) {
            if (state != PositionHistory::Limit::Unknown)
                return true;
        }
    }
    return false;
}

} // namespace TrendSeries
