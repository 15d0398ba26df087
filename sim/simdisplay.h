#pragma once

#include <QString>

class SimBreakpoints;
class SimMagnet;
class SimSetup;
struct SimModel;

// What a unit shows: the magnet's place turned into display units by scale,
// units, multimagnet mode, direction sense, linearization and offset.
//   value = lin(sign * d) - sign * offset
// where d is the scaled position of the displayed magnet (ABS), its distance
// from the reference magnet (REL), or the gap after magnet `gapnumber` less
// the kerf (GAP), and sign is -1 for direction "NEG". So an offset equal to
// the value shown with offset 0 (negated for "NEG") makes the display read 0.
class SimDisplay
{
public:
    SimDisplay(const SimModel &model, const SimSetup &setup, const SimBreakpoints &breakpoints,
               const SimMagnet &magnet);

    double value(double elapsedMs) const;
    // The value with as many decimals as the setup's "Places" asks for.
    QString text(double elapsedMs) const;
    // "ON" while the shown value lies within LimLo(n)..LimHi(n), else "OFF".
    QString limitState(int n, double elapsedMs) const;

private:
    double scaled(double inches) const;
    double shownMagnets(double elapsedMs) const;
    int clampedField(const QString &key, int max) const;

    const SimModel &m_model;
    const SimSetup &m_setup;
    const SimBreakpoints &m_breakpoints;
    const SimMagnet &m_magnet;
};
