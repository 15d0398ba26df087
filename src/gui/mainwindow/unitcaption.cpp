/*
 * Builds caption texts from unit identities, preferring the unit on the line to the one held in
 * the editor.
 */
#include "gui/mainwindow/unitcaption.h"

#include "core/data/unitidentity.h"

QString UnitCaption::text(const UnitIdentity &line, const UnitIdentity &held)
{
    const UnitIdentity &shown = line.isSet() ? line : held;
    if (held.isSet() && !shown.sameModel(held))
        return otherSetup(shown.caption);
    return shown.caption;
}

QString UnitCaption::otherSetup(const QString &connected)
{
    return tr("%1 - the editor holds another unit's setup").arg(connected);
}

QString UnitCaption::model(const UnitIdentity &unit)
{
    const qsizetype colon = unit.caption.indexOf(QLatin1String(": "));
    // The 2 skips the colon and the space: "A: B" gives "B".
    return colon < 0 ? unit.caption : unit.caption.mid(colon + 2);
}
