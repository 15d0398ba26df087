#include "core/position/positionformat.h"

#include "core/shared/numbers.h"

bool PositionFormat::isPosition(const QString &reply)
{
    if (reply.isEmpty())
        return false;
    const QChar c = reply.at(0);
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
}

int PositionFormat::decimalPlaces(const QString &places)
{
    const double p = Numbers::leadingNumber(places);
    // Limit before rounding so that no value is out of range for an integer.
    if (!(p > 0)) // negative, zero or NaN
        return 0;
    if (p >= MaxPlaces)
        return MaxPlaces;
    return static_cast<int>(Numbers::roundHalfEven(p));
}

std::optional<QString> PositionFormat::readout(const QString &reply, const QString &places)
{
    if (!isPosition(reply))
        return std::nullopt;
    return Numbers::fixed(Numbers::leadingNumber(reply), decimalPlaces(places))
        + QLatin1Char(' ');
}
