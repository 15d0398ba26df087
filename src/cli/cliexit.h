#pragma once

#include <QString>

// Exit status of qmxctl, and a failure on its way out.
namespace CliExit {
enum Code : int {
    Success = 0,
    NoUnit = 1,   // the unit did not answer, is not a known QMX, or did not take the setup
    Usage = 2,    // the command line is wrong
    FileError = 3 // a file could not be read or written
};
} // namespace CliExit

// Why a command ended early: the exit status and the one line for stderr.
struct CliFailure
{
    int code = CliExit::NoUnit;
    QString message;
};
