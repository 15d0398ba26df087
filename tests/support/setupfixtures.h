#pragma once

#include "core/data/breakpointtable.h"
#include "core/data/setuprecord.h"

#include <QString>
#include <QStringList>

// Records and tables shared by the setup file tests.
namespace SetupFixtures {

// Every field holds a text of its own, so a value written under the wrong key
// or read into the wrong field shows.
SetupRecord distinctRecord();

// `count` rows with easily told apart positions.
BreakpointTable table(int count, int linearity = 1);

// Only the fields a file for this unit names, copied from `source` onto
// `base`: what opening such a file must produce.
SetupRecord namedFields(const SetupRecord &source, const SetupRecord &base, quint16 qmxtype,
                        qint16 enable);

bool sameTable(const BreakpointTable &a, const BreakpointTable &b);

// Field names with their texts, for readable failure messages.
QStringList describe(const SetupRecord &record);

} // namespace SetupFixtures
