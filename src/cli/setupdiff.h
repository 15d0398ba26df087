#pragma once

#include "core/linearity/breakpointtable.h"
#include "core/setup/setuprecord.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Field by field comparison of two setups of one unit, named by the keys of
// the setup file ("DEC PLACES"), each field once, in the order of the
// unit's command table. Texts are compared exactly, as the unit holds them.
class SetupDiff
{
    Q_DECLARE_TR_FUNCTIONS(SetupDiff)

public:
    // One line per field the unit has where `unit` and `other` differ:
    // KEY: unit "..", <otherName> "..".
    static QStringList fields(const SetupRecord &unit, const SetupRecord &other,
                              quint16 qmxtype, qint16 enable, const QString &otherName);
    // The breakpoint tables: count first, then each row that differs, rows
    // taken by rising raw position and compared as the file writes them.
    static QStringList breakpoints(const BreakpointTable &unit, const BreakpointTable &other,
                                   const QString &otherName);

private:
    static QStringList rows(const BreakpointTable &table);
    static QString line(const QString &key, const QString &unit, const QString &other,
                        const QString &otherName);
};
