#pragma once

#include <QString>
#include <optional>

// The position read-out: which replies count as a position and how one is
// written with the setup's number of decimal places.
class PositionFormat
{
public:
    // Places beyond this are shown with this many; nothing displays more, and
    // an unchecked text such as "1e9" must not build a gigantic string.
    static constexpr int MaxPlaces = 30;

    // A reply is a position when its first character is "0".."9" or "-".
    static bool isPosition(const QString &reply);
    // Decimal places from the record's Places: its leading number rounded
    // half to even; a negative count gives 0, a huge one MaxPlaces.
    static int decimalPlaces(const QString &places);
    // The read-out for a position reply: fixed-point text with exactly the
    // decimal places, "." always, and one trailing space ("12.346 ").
    // Empty when the reply is not a position (the read-out keeps its text).
    static std::optional<QString> readout(const QString &reply, const QString &places);
};
