#pragma once

#include "cli/cliexit.h"

#include <QCoreApplication>
#include <QStringList>

struct CliOptions;
class CliSession;

// qmxctl: reads the command line, runs the command and gives the exit status.
class CliApp
{
    Q_DECLARE_TR_FUNCTIONS(CliApp)

public:
    // `args` without the program name.
    static int run(const QStringList &args);

private:
    static bool dispatch(const CliOptions &options, CliSession &session, CliFailure *failure);
    static int fail(const CliFailure &failure);
};
