#pragma once

#include "simbreakpoints.h"
#include "simmagnet.h"
#include "simmodel.h"
#include "simoptions.h"
#include "simsetup.h"

#include <QString>

// One simulated unit: answers a command (the request without "$", node and
// CR) with the reply text a unit of its model gives.
class SimUnit
{
public:
    explicit SimUnit(const SimUnitOptions &options);

    int node() const { return m_options.node; }
    const SimUnitOptions &options() const { return m_options; }
    const SimModel &model() const { return m_model; }
    const SimSetup &setup() const { return m_setup; }
    SimBreakpoints &breakpoints() { return m_breakpoints; }
    const SimBreakpoints &breakpoints() const { return m_breakpoints; }
    SimMagnet &magnet() { return m_magnet; }
    // True between "WE" and "WP" (set requests are taken either way).
    bool writeEnabled() const { return m_writeEnabled; }

    // Reply text without "*" and CR; "COMMAND ERROR" for what the model lacks.
    QString handle(const QString &command, double elapsedMs);
    // What "RD" would answer now, as text and as a number.
    QString displayText(double elapsedMs) const;
    double displayValue(double elapsedMs) const;

private:
    bool handleLinear(const QString &command, QString *reply);
    bool handleLive(const QString &command, double elapsedMs, QString *reply) const;
    QString handleSet(const QString &command);

    SimUnitOptions m_options;
    SimModel m_model;
    SimSetup m_setup;
    SimBreakpoints m_breakpoints;
    SimMagnet m_magnet;
    bool m_writeEnabled = false;
};
