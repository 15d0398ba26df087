/*
 * Turns a linearity value into translated display words; both texts rely on isKnown(), so a value
 * other than the two constants never reads as On or Off.
 */
#include "core/linearity/linearitystate.h"

#include "core/data/breakpointtable.h"

QString LinearityState::text(int linearity)
{
    if (!isKnown(linearity))
        return tr("Not known");
    return linearity == BreakpointTable::LinearityOn ? tr("On") : tr("Off");
}

QString LinearityState::shortText(int linearity)
{
    return isKnown(linearity) ? text(linearity) : tr("?");
}

bool LinearityState::isKnown(int linearity)
{
    return linearity == BreakpointTable::LinearityOn || linearity == BreakpointTable::LinearityOff;
}
