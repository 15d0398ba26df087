#pragma once

#include "core/position/positionhistory.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Samples of the position as a table of comma-separated values: a header
// line, then one line per sample with the time in seconds since the start of
// the recording (to the millisecond), the position (up to 15 significant
// digits), and the state of limit switches 1 to 5 as "ON", "OFF" or nothing
// when unknown. Numbers always have "." as decimal point, whatever the
// locale; lines end with a line feed. The header is not translated, so that
// scripts can rely on it.
namespace PositionCsv {

// `unit` (such as "Inches") is named in the position's header when given;
// every sample counts as read in it.
QByteArray text(const std::vector<PositionHistory::Sample> &samples, const QString &unit);
// Each sample in its own unit, `units` naming them by number (a history's
// units()). When all samples share one unit the header names it as above;
// when they differ a last column "Unit" names each sample's.
QByteArray text(const std::vector<PositionHistory::Sample> &samples, const QStringList &units);

} // namespace PositionCsv
