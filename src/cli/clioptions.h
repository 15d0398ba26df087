#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// What the command line asks for. Options that concern the line go anywhere
// on it; options of a command are accepted only with that command.
struct CliOptions
{
    QString port = QStringLiteral("COM1"); // COMn, or a device path
    bool portGiven = false;
    int baud = 9600;
    QString nodeid = QStringLiteral("1");
    bool simulate = false;
    QString simulateModel;                 // empty: qmx-sim's default model
    QString logPath;

    QString command;
    QStringList arguments;                 // the command's own (FILE, REQUEST)
    bool allSpeeds = false;                // search
    bool verify = false;                   // download
    bool exact = false;                    // diff: texts exactly, not by value
    bool limits = false;                   // watch
    int count = 0;                         // watch; 0: until interrupted

    bool help = false;                     // --help; with a command: its help
    bool version = false;

    // The speeds the connection dialog offers, slowest first.
    static const QList<int> &speeds();
    static const QStringList &commands();
};

// The command line read by QCommandLineParser, with the checks of its own
// that qmxctl makes: values in range, the command and its arguments, and
// options only with the command they belong to.
class CliOptionsParser
{
    Q_DECLARE_TR_FUNCTIONS(CliOptionsParser)

public:
    // False with a one-line reason when the command line is wrong.
    static bool parse(const QStringList &args, CliOptions *out, QString *error);

private:
    static QList<QCommandLineOption> options();
    static QStringList prepared(const QStringList &args);
    static QString parseError(const QCommandLineParser &parser, const QStringList &args);
    static bool takeLineOptions(const QCommandLineParser &parser, CliOptions *out,
                                QString *error);
    static bool takeSpeedAndNode(const QCommandLineParser &parser, CliOptions *out,
                                 QString *error);
    static bool takeCommandOptions(const QCommandLineParser &parser, CliOptions *out,
                                   QString *error);
    static bool check(const CliOptions &options, QString *error);
    static int positionalCount(const QString &command);
};
