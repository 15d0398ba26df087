#include "sim/simhost.h"
#include "gui/app/application.h"
#include "gui/app/commandline.h"
#include "core/platform/terminationsignals.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

void nameProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("QMX Tervane"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(QMX_VERSION_MAJOR)
                                                .arg(QMX_VERSION_MINOR)
                                                .arg(QMX_VERSION_PATCH));
}

// Starts the simulated unit and makes COM1 lead to it; null after a message.
std::unique_ptr<SimHost> startSimulation(const QString &model)
{
    SimOptions options;
    QStringList args;
    if (!model.isEmpty())
        args << QStringLiteral("--model") << model;
    QString error;
    std::unique_ptr<SimHost> host;
    if (SimOptions::parse(args, &options, &error))
        host = SimHost::start(options, &error);
    if (host) {
        qputenv("QMX_COM1", host->devicePath().toLocal8Bit());
    } else {
        QTextStream(stderr) << QCoreApplication::translate("main",
                                                           "Cannot start the simulation: %1\n")
                                   .arg(error);
    }
    return host;
}

} // namespace

int main(int argc, char *argv[])
{
    // Help and version are answered before the application exists, so that
    // they need no display.
    nameProgram();
    CommandLine commandLine;
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    if (commandLine.readEarly(raw) == CommandLine::Step::Exit)
        return commandLine.exitCode();

    // Takes Qt's own options out of the arguments; the rest are ours.
    QApplication app(argc, argv);
    if (commandLine.read(QCoreApplication::arguments()) == CommandLine::Step::Exit)
        return commandLine.exitCode();
    std::unique_ptr<SimHost> simulation; // serves until the program ends
    if (commandLine.simulate() && !(simulation = startSimulation(commandLine.simulatedModel())))
        return 1;
    if (!commandLine.device().isEmpty())
        qputenv("QMX_COM1", commandLine.device().toLocal8Bit());

    Application application;
    // A stop from outside ends the program as its window's close box does.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &application,
                     &Application::endProgram);
    // Without its file the run goes on; the record can still be saved from
    // the log window.
    if (!commandLine.logPath().isEmpty())
        application.logTo(commandLine.logPath());
    if (commandLine.hasPort())
        application.startOn(commandLine.line());
    else
        application.start();
    return app.exec();
}
