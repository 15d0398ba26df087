#pragma once

#include "core/position/positionhistory.h"

#include <QList>
#include <QPointF>

// The points that the trend plot draws, from a range of samples [first,
// last) of a history. x is the time in seconds relative to `end` (so 0 at
// the right edge and negative before it). The output lists are cleared and
// refilled, keeping their allocation.
namespace TrendSeries {

// The position curve. When the range holds more than two samples per bucket
// of `bucketMs`, each bucket gives only its lowest and its highest sample,
// in the order they were taken: the drawn shape stays that of every sample,
// with at most two points per bucket. Buckets are counted from time 0, so
// they do not shift while the plot scrolls.
void positions(const PositionHistory &history, int first, int last, qint64 end,
               qint64 bucketMs, QList<QPointF> &out);

// The outline of the times in which switch `index` + 1 was in `state`, as
// steps between `base` and `top`: each run lasts from its first sample to the
// sample after it (or to the last sample of the range).
void band(const PositionHistory &history, int first, int last, qint64 end, int index,
          PositionHistory::Limit state, double base, double top, QList<QPointF> &out);

// Whether any sample of the range knows the state of any switch.
bool anyLimitKnown(const PositionHistory &history, int first, int last);

} // namespace TrendSeries
