#pragma once

#include <QCoreApplication>
#include <QString>

// The texts of --help and COMMAND --help.
class CliUsage
{
    Q_DECLARE_TR_FUNCTIONS(CliUsage)

public:
    static QString general();
    // Empty for an unknown command.
    static QString command(const QString &name);
    static QString version();
};
