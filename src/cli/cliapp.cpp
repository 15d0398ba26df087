/*
 * Turns the arguments into an exit status: parse, answer help or version, otherwise prepare a
 * session and hand the command to the class that carries it out. Failures come back as a
 * CliFailure, and fail() prints it as one line and returns its code.
 */
#include "cli/cliapp.h"

#include "cli/clioptions.h"
#include "cli/cliout.h"
#include "cli/clisession.h"
#include "cli/cliusage.h"
#include "cli/livecommands.h"
#include "cli/setupcommands.h"
#include "cli/unitcommands.h"

int CliApp::run(const QStringList &args)
{
    CliOptions options;
    QString error;
    if (!CliOptionsParser::parse(args, &options, &error))
        return fail({CliExit::Usage, tr("%1 (see qmxctl --help)").arg(error)});
    if (options.help) {
        CliOut::line(options.command.isEmpty() ? CliUsage::general()
                                               : CliUsage::command(options.command));
        return CliExit::Success;
    }
    if (options.version) {
        CliOut::bytes(CliUsage::version().toLocal8Bit());
        return CliExit::Success;
    }
    // first() needs an argument; the parser has already demanded exactly one for "send". Refusing
    // here comes before a session, log or simulation exists.
    if (options.command == QLatin1String("send") && !LiveCommands::isSendable(options.arguments.first()))
        return fail({CliExit::Usage, tr("the request must be text without control characters")});
    CliSession session(options);
    CliFailure failure;
    // dispatch() runs only on a prepared session.
    const bool done = session.prepare(&failure) && dispatch(options, session, &failure);
    // Asked even after a success, since a log that could not be written turns it into a failure.
    // When both fail, the messages are joined and the command's own code is kept.
    CliFailure logFailure;
    if (!session.logWritten(&logFailure)) {
        // Still one line: the command's own failure first.
        if (done)
            return fail(logFailure);
        failure.message += QStringLiteral("; ") + logFailure.message;
    }
    if (!done)
        return fail(failure);
    return CliExit::Success;
}

bool CliApp::dispatch(const CliOptions &options, CliSession &session, CliFailure *failure)
{
    const QString &command = options.command;
    // Empty for commands that take no argument.
    const QString argument = options.arguments.value(0);
    if (command == QLatin1String("search"))
        return UnitCommands(session).search(failure);
    if (command == QLatin1String("identify"))
        return UnitCommands(session).identify(failure);
    SetupCommands setup(session);
    if (command == QLatin1String("upload"))
        return setup.upload(argument, failure);
    if (command == QLatin1String("download"))
        return setup.download(argument, failure);
    if (command == QLatin1String("lin-download"))
        return setup.linDownload(argument, failure);
    if (command == QLatin1String("diff"))
        return setup.diff(argument, failure);
    LiveCommands live(session);
    if (command == QLatin1String("watch"))
        return live.watch(failure);
    if (command == QLatin1String("zero"))
        return live.zero(failure);
    // What is left can only be "send": the parser lets no unknown command through.
    return live.send(argument, failure);
}

int CliApp::fail(const CliFailure &failure)
{
    // One line, whatever the message was built from.
    QString text = failure.message;
    // The pair goes first, so that it becomes one blank and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    // A reply quoted in the message must not drive the terminal.
    CliOut::error(CliOut::forStderr(text));
    return failure.code;
}
