#pragma once

#include "core/setup/setupcomparison.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// What qmxctl prints of a comparison of the unit (the other side) with a
// file or with what was sent: one line per row that differs, in the order
// of the rows, each named by its setup file key:
// KEY: unit "..", <mineName> "..".
class ComparisonLines
{
    Q_DECLARE_TR_FUNCTIONS(ComparisonLines)

public:
    static QStringList of(const QList<SetupComparison::Row> &rows, const QString &mineName);

private:
    // The unit's value as the row holds it: quoted, "refused", or the
    // length taken into the other side's units followed by its own text.
    static QString unitValue(const SetupComparison::Row &row);
};
