#pragma once

#include <QCoreApplication>
#include <QString>

// How the belief about the unit's linearization (BreakpointTable's
// `linearity`) is put into words, wherever it is shown.
class LinearityState
{
    Q_DECLARE_TR_FUNCTIONS(LinearityState)

public:
    // "On", "Off", or "Not known" for a state the program cannot tell.
    static QString text(int linearity);
    // The shortest text, for a label too narrow for text().
    static QString shortText(int linearity);
    static bool isKnown(int linearity);
};
