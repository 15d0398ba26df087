#pragma once

#include "core/startup/connectionsettings.h"

#include <QString>
#include <QStringList>
#include <optional>

// What qmx-tervane's command line asks for, read with QCommandLineParser.
//
// Reading takes two steps, because "--help" and "--version" must work
// without a display while Qt's own options ("-style", "-platform",
// "-reverse"...) are only known once the application has taken them out of
// the arguments: readEarly() on the raw arguments answers help and version,
// read() on what the application left checks everything else.
class CommandLine
{
public:
    enum class Step { Go, Exit };

    CommandLine();

    // The raw arguments (without the program name): prints the help or the
    // version when asked and says Exit; otherwise Go. Qt's options and any
    // error are left for read().
    Step readEarly(const QStringList &arguments);
    // The arguments the application left (with the program name). Exit
    // after a message on standard error for an unknown option or a bad value.
    Step read(const QStringList &arguments);

    // The exit status once a step said Exit: 0 after help or version, 2 for
    // a bad command line.
    int exitCode() const { return m_exitCode; }

    bool simulate() const { return m_simulate; }
    QString simulatedModel() const { return m_model; }
    QString logPath() const { return m_logPath; }
    // Whether --port was given; then port() names it and line() holds the
    // speed and node.
    bool hasPort() const { return !m_port.isEmpty(); }
    QString port() const { return m_port; }
    const ConnectionSettings &line() const { return m_line; }
    // The device or server address COM1 is to lead to; empty when --port
    // named COM1 to COM4.
    QString device() const { return m_device; }

    QString helpText() const;

private:
    static QStringList withoutModel(const QStringList &arguments);
    bool takeLine(const QString &baud, const QString &node);
    Step fail(const QString &message);

    QString m_model;
    QString m_logPath;
    QString m_port;
    QString m_device;
    ConnectionSettings m_line;
    bool m_simulate = false;
    int m_exitCode = 0;
};
