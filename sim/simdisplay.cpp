/*
 * Computes what a unit displays, afresh on each call, from the setup, breakpoints and magnet it
 * refers to. shownMagnets() picks the scaled distance, value() adds direction, correction and
 * offset, and text() rounds that. limitState() judges the rounded text, not the exact value.
 */
#include "simdisplay.h"

#include "simbreakpoints.h"
#include "simmagnet.h"
#include "simmodel.h"
#include "simsetup.h"

#include <algorithm>
#include <cmath>

// Only references are kept, so all four objects must outlive this one.
SimDisplay::SimDisplay(const SimModel &model, const SimSetup &setup, const SimBreakpoints &breakpoints,
                       const SimMagnet &magnet)
    : m_model(model), m_setup(setup), m_breakpoints(breakpoints), m_magnet(magnet)
{
}

double SimDisplay::scaled(double inches) const
{
    const QString units = m_setup.value(QStringLiteral("Ru"));
    double factor = 1.0;
    if (units == QLatin1String("MM"))
        factor = 25.4;
    else if (units == QLatin1String("CM"))
        factor = 2.54;
    // With "MM" and a scale of 1, 2 inches become 50.8; units other than "MM" and "CM" stay
    // inches.
    return inches * factor * m_setup.number(QStringLiteral("RS"));
}

int SimDisplay::clampedField(const QString &key, int max) const
{
    const int value = int(std::lround(m_setup.number(key)));
    // The inner max keeps the upper bound from falling below 1, which std::clamp() does not allow:
    // GAP mode with one magnet passes 0.
    return std::clamp(value, 1, std::max(1, max));
}

double SimDisplay::shownMagnets(double elapsedMs) const
{
    auto at = [&](int index) { return scaled(m_magnet.position(elapsedMs, index)); };
    if (!m_model.multi)
        return at(1);
    const int count = clampedField(QStringLiteral("RM"), 15);
    const QString mode = m_setup.value(QStringLiteral("RF"));
    const int shown = clampedField(QStringLiteral("Rm"), count);
    if (mode == QLatin1String("REL"))
        return at(shown) - at(clampedField(QStringLiteral("Rn"), count));
    if (mode == QLatin1String("GAP")) {
        const int gap = clampedField(QStringLiteral("Rg"), count - 1);
        return at(gap + 1) - at(gap) - m_setup.number(QStringLiteral("RK"));
    }
    return at(shown);
}

double SimDisplay::value(double elapsedMs) const
{
    const double sign = m_setup.value(QStringLiteral("Rd")) == QLatin1String("NEG") ? -1.0 : 1.0;
    double shown = sign * shownMagnets(elapsedMs);
    // The sign comes before the correction, so breakpoints are looked up by signed position. For
    // "NEG" without correction, distance 5 and offset 5 give -5 + 5 = 0.
    if (m_model.linear && m_breakpoints.isOn())
        shown = m_breakpoints.correct(shown);
    return shown - sign * m_setup.number(QStringLiteral("RO"));
}

QString SimDisplay::text(double elapsedMs) const
{
    const int places = std::clamp(int(std::lround(m_setup.number(QStringLiteral("RP")))), 0, 6);
    QString text = QString::number(value(elapsedMs), 'f', places);
    // A value that rounds to zero shows no sign.
    if (text.startsWith(QLatin1Char('-')) && text.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        text.remove(0, 1);
    return text;
}

QString SimDisplay::limitState(int n, double elapsedMs) const
{
    // With one decimal, 10.04 shows as 10.0 and still counts as within an upper limit of 10.
    const double shown = text(elapsedMs).toDouble();
    const double lo = m_setup.number(QStringLiteral("RL%1L").arg(n));
    const double hi = m_setup.number(QStringLiteral("RL%1U").arg(n));
    return shown >= lo && shown <= hi ? QStringLiteral("ON") : QStringLiteral("OFF");
}
