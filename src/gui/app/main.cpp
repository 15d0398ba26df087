#include "sim/simhost.h"
#include "gui/app/application.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

QString usage()
{
    return QCoreApplication::translate(
        "main",
        "Usage: qmx-tervane [--simulate[=MODEL]] [--log FILE]\n"
        "\n"
        "  --simulate[=MODEL]  run a simulated QMX on a pseudo-terminal and point COM1\n"
        "                      at it; MODEL as in qmx-sim --model (default: every\n"
        "                      option, RR-LA-MM15-LIN-A16)\n"
        "  --log FILE          append every request and reply of the run to FILE,\n"
        "                      oldest first, each stamped to the millisecond\n"
        "  --help              this text\n"
        "\n"
        "COMn is the device named by the environment variable QMX_COMn when it is set,\n"
        "otherwise /dev/ttyS(n-1).\n");
}

// Starts the simulated unit and makes COM1 lead to it; null on failure.
std::unique_ptr<SimHost> startSimulation(const QString &model, QString *error)
{
    SimOptions options;
    QStringList args;
    if (!model.isEmpty())
        args << QStringLiteral("--model") << model;
    if (!SimOptions::parse(args, &options, error))
        return nullptr;
    std::unique_ptr<SimHost> host = SimHost::start(options, error);
    if (host)
        qputenv("QMX_COM1", host->devicePath().toLocal8Bit());
    return host;
}

// What the command line asks for beyond the windows.
struct Arguments
{
    std::unique_ptr<SimHost> simulation; // serves until the program ends
    QString logPath;
};

int unknownArgument(const QString &arg)
{
    QTextStream(stderr) << QCoreApplication::translate("main", "Unknown argument: %1\n").arg(arg)
                        << usage();
    return 2;
}

int simulate(const QString &arg, Arguments *parsed)
{
    QString error;
    parsed->simulation = startSimulation(arg.section(QLatin1Char('='), 1), &error);
    if (parsed->simulation)
        return -1;
    QTextStream(stderr) << QCoreApplication::translate("main", "Cannot start the simulation: %1\n")
                               .arg(error);
    return 1;
}

// Handles the command line. Returns -1 to go on, else the exit code.
int handleArguments(const QStringList &args, Arguments *parsed)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h")) {
            QTextStream(stdout) << usage();
            return 0;
        }
        if (arg == QStringLiteral("--log") && i + 1 < args.size())
            parsed->logPath = args.at(++i);
        else if (arg.startsWith(QStringLiteral("--log=")) && arg.size() > 6)
            parsed->logPath = arg.mid(6);
        else if (arg != QStringLiteral("--simulate") && !arg.startsWith(QStringLiteral("--simulate=")))
            return unknownArgument(arg);
        else if (const int code = simulate(arg, parsed); code >= 0)
            return code;
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    // Read before the application exists, so that --help needs no display.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    Arguments parsed;
    const int code = handleArguments(args, &parsed);
    if (code >= 0)
        return code;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QMX Tervane"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(QMX_VERSION_MAJOR)
                                            .arg(QMX_VERSION_MINOR)
                                            .arg(QMX_VERSION_PATCH));
    Application module1;
    // Without its file the run goes on; the record can still be saved from
    // the log window.
    if (!parsed.logPath.isEmpty())
        module1.logTo(parsed.logPath);
    module1.start();
    return app.exec();
}
