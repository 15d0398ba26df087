#pragma once

#include "simoptions.h"

#include <QString>

// What one simulated unit is: transducer kind, options and version reply.
struct SimModel
{
    bool ssi = false;
    bool quad = false;
    bool recirc = false;
    bool limits = false;
    bool multi = false;
    bool linear = false;
    bool dualAnalog = false;
    SimEnable enable = SimEnable::Panel;
    QString versionReply;

    bool startStop() const { return !ssi && !quad; }

    // Reads the model the way the version reply announces it: the model letter,
    // an optional second "R", then option tokens after each "-".
    static SimModel fromOptions(const SimUnitOptions &unit);
};
