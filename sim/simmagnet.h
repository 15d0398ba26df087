#pragma once

#include <optional>

// Where a unit's magnets are. Without a held position the first magnet moves
// in a triangle between `low` and `high` inches, starting at `low` and going
// up, `periodMs` per round trip; so the same elapsed time gives the same place.
// Further magnets ride along, `spacing` inches apart.
class SimMagnet
{
public:
    static constexpr double low = 1.0;
    static constexpr double high = 11.0;
    static constexpr double periodMs = 40000.0;
    static constexpr double spacing = 3.0;

    explicit SimMagnet(std::optional<double> held = std::nullopt) : m_held(held) {}

    void hold(double inches) { m_held = inches; }
    void release() { m_held.reset(); }
    bool isHeld() const { return m_held.has_value(); }

    // Position of magnet `index` (1 = first) in inches after `elapsedMs`.
    double position(double elapsedMs, int index = 1) const;

private:
    std::optional<double> m_held;
};
