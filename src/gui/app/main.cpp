#include "sim/simhost.h"
#include "gui/app/application.h"
#include "core/platform/networkserialport.h"
#include "core/platform/terminationsignals.h"

#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <optional>

#include <cstdio>
#include <memory>

namespace {

QString usage()
{
    return QCoreApplication::translate(
        "main",
        "Usage: qmx-tervane [--simulate[=MODEL]] [--log FILE]\n"
        "                   [--port COMn|DEVICE|URL [--baud N] [--node N]]\n"
        "\n"
        "  --simulate[=MODEL]  run a simulated QMX on a pseudo-terminal and point COM1\n"
        "                      at it; MODEL as in qmx-sim --model (default: every\n"
        "                      option, RR-LA-MM15-LIN-A16)\n"
        "  --log FILE          append every request and reply of the run to FILE,\n"
        "                      oldest first, each stamped to the millisecond\n"
        "  --port COMn|DEVICE|URL\n"
        "                      open the unit on this port at once, without the\n"
        "                      connection dialog; a device path, or a serial device\n"
        "                      server as tcp://HOST:PORT or rfc2217://HOST:PORT,\n"
        "                      makes COM1 lead to it\n"
        "  --baud N            speed for --port (default 9600)\n"
        "  --node N            node ID for --port (default 1)\n"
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
    QString port;
    QString baud = QStringLiteral("9600");
    QString node = QStringLiteral("1");
};

// "--name VALUE" or "--name=VALUE" at args[*i]: the value (moving *i past
// it), or a null string.
QString valueOf(const QString &name, const QStringList &args, int *i)
{
    const QString &arg = args.at(*i);
    if (arg == name && *i + 1 < args.size())
        return args.at(++*i);
    if (arg.startsWith(name + QLatin1Char('=')) && arg.size() > name.size() + 1)
        return arg.mid(name.size() + 1);
    return QString();
}

bool takeValue(const QStringList &args, int *i, Arguments *parsed)
{
    const std::pair<const char *, QString *> options[] = {
        {"--log", &parsed->logPath}, {"--port", &parsed->port},
        {"--baud", &parsed->baud},   {"--node", &parsed->node}};
    for (const auto &[name, target] : options) {
        const QString value = valueOf(QLatin1String(name), args, i);
        if (!value.isNull()) {
            *target = value;
            return true;
        }
    }
    return false;
}

// The line --port names, or nullopt (after a message) when it is not one.
std::optional<ConnectionSettings> lineOf(const Arguments &parsed)
{
    ConnectionSettings line;
    bool speedOk = false;
    line.baudrate = parsed.baud.toInt(&speedOk);
    line.nodeid = parsed.node;
    const bool nodeOk = parsed.node.size() == 1 && parsed.node.at(0).isDigit();
    if (!speedOk || line.baudrate <= 0 || !nodeOk) {
        QTextStream(stderr) << QCoreApplication::translate("main", "Bad --baud or --node\n");
        return std::nullopt;
    }
    static const QRegularExpression com(QStringLiteral("^COM([1-4])$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = com.match(parsed.port);
    line.commport = match.hasMatch() ? match.captured(1).toInt() : 1;
    // A serial device server's address is no file.
    const QString device = NetworkSerialPort::isNetworkName(parsed.port)
        ? parsed.port
        : QFileInfo(parsed.port).absoluteFilePath();
    if (!match.hasMatch())
        qputenv("QMX_COM1", device.toLocal8Bit());
    return line;
}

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
        if (takeValue(args, &i, parsed))
            continue;
        if (arg != QStringLiteral("--simulate") && !arg.startsWith(QStringLiteral("--simulate=")))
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
    // A stop from outside ends the program as its window's close box does.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &module1,
                     &Application::endProgram);
    // Without its file the run goes on; the record can still be saved from
    // the log window.
    if (!parsed.logPath.isEmpty())
        module1.logTo(parsed.logPath);
    if (parsed.port.isEmpty()) {
        module1.start();
    } else if (const std::optional<ConnectionSettings> line = lineOf(parsed)) {
        module1.startOn(*line);
    } else {
        return 2;
    }
    return app.exec();
}
