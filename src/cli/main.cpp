/*
 * Sets up Qt without a GUI and returns the result of CliApp::run() as exit status.
 */
#include "cli/cliapp.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qmxctl"));
    QStringList args = QCoreApplication::arguments();
    // The first argument is the program's own name.
    args.removeFirst();
    return CliApp::run(args);
}
