#pragma once

#include "cli/cliexit.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class CliSession;

// The commands that find and name a unit: search and identify.
class UnitCommands
{
    Q_DECLARE_TR_FUNCTIONS(UnitCommands)

public:
    explicit UnitCommands(CliSession &session) : m_session(session) {}

    bool search(CliFailure *failure);
    bool identify(CliFailure *failure);

    // "typelimits typessi ..." for the bits set.
    static QStringList typeNames(quint16 qmxtype);
    static QString enableName(qint16 enable);

private:
    CliSession &m_session;
};
