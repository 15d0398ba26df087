#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// What the position controller and the breakpoint editor see of the
// window's live position: the read-out, the limit lights and whether the
// limits page is the one shown.
class PositionView
{
public:
    virtual ~PositionView() = default;

    // The unit answered with `text` (the read-out's own colours).
    virtual void showPosition(const QString &text) = 0;
    // No valid reply since `since`: the read-out goes grey.
    virtual void showSilent(const QDateTime &since) = 0;
    // Limit switch `index` (0-based) is on or off.
    virtual void showLimit(int index, bool on) = 0;
    virtual bool limitsShown() const = 0;
    // The position the read-out shows while the window polls and the unit
    // answers; none while polling is stopped or the read-out is blank,
    // grey or holds anything but a number.
    virtual std::optional<double> livePosition() const = 0;
    // The read-out's text as a number with five places (0.00000 for none).
    virtual QString shownPosition() const = 0;
};
