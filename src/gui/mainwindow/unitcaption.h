#pragma once

#include <QCoreApplication>
#include <QString>

struct UnitIdentity;

// The main window's caption: the unit on the line, and a word when the
// editor holds the setup of another unit.
class UnitCaption
{
    Q_DECLARE_TR_FUNCTIONS(UnitCaption)

public:
    // For the unit `line` answering on the line while the editor holds the
    // setup of `held`; either may be unknown (empty caption). Empty when
    // neither is known.
    static QString text(const UnitIdentity &line, const UnitIdentity &held);
    // "<connected> - the editor holds another unit's setup".
    static QString otherSetup(const QString &connected);
    // The unit as the user knows it: its caption without the program's name
    // and port ("QMX-RR-LA 12/08/04").
    static QString model(const UnitIdentity &unit);
};
