/*
 * Reads the command line in stages: the arguments are rewritten into a form QCommandLineParser
 * accepts, parsed, copied into CliOptions with checks on the values, and finally checked as a
 * whole against the command. The first stage that fails leaves its reason in the error text and
 * ends the run. Option names are kept in two lists, with and without a value, which serve the
 * parser setup, the rewriting and the error messages alike.
 */
#include "cli/clioptions.h"

namespace {
// Options that take a value; given without "=", the next argument is it.
const QStringList ValueOptions = {QStringLiteral("port"), QStringLiteral("baud"),
                                  QStringLiteral("node"), QStringLiteral("log"),
                                  QStringLiteral("count")};
// Options that take none, besides -h and --help.
const QStringList Flags = {QStringLiteral("simulate"), QStringLiteral("version"),
                           QStringLiteral("all-speeds"), QStringLiteral("verify"),
                           QStringLiteral("exact"), QStringLiteral("limits")};
// --simulate takes its model only after "=", which QCommandLineParser has no
// form for: that form is handed to it as this option.
const QString SimulateModel = QStringLiteral("simulate-model");

// toInt() by itself would take "+5" and "-5", so a leading sign is refused separately. An empty
// text fails too. The value is written even when the result is false.
bool isWholeNumber(const QString &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && !text.startsWith(u'+') && !text.startsWith(u'-');
}
} // namespace

const QList<int> &CliOptions::speeds()
{
    // The message for a wrong --baud spells these speeds out again, so both must change together.
    static const QList<int> list {1200, 2400, 4800, 9600, 19200, 57600};
    return list;
}

const QStringList &CliOptions::commands()
{
    static const QStringList list {QStringLiteral("search"), QStringLiteral("identify"),
                                   QStringLiteral("upload"), QStringLiteral("download"),
                                   QStringLiteral("lin-download"), QStringLiteral("diff"),
                                   QStringLiteral("watch"), QStringLiteral("zero"),
                                   QStringLiteral("send")};
    return list;
}

QList<QCommandLineOption> CliOptionsParser::options()
{
    QList<QCommandLineOption> list;
    // The value name is what makes the parser demand a value for the option.
    for (const QString &name : ValueOptions)
        list << QCommandLineOption(name, QString(), QStringLiteral("value"));
    QCommandLineOption model(SimulateModel, QString(), QStringLiteral("model"));
    model.setFlags(QCommandLineOption::HiddenFromHelp);
    // Both names belong to one option, so asking for "help" also finds "-h".
    list << model << QCommandLineOption(QStringList {QStringLiteral("h"), QStringLiteral("help")});
    for (const QString &flag : Flags)
        list << QCommandLineOption(flag);
    return list;
}

bool CliOptionsParser::parse(const QStringList &args, CliOptions *out, QString *error)
{
    QCommandLineParser parser;
    // parse() only reports a mistake, where process() would print it and end the program.
    parser.addOptions(options());
    // The parser skips the first argument, the program's name.
    if (!parser.parse(QStringList {QStringLiteral("qmxctl")} + prepared(args))) {
        *error = parseError(parser, args);
        return false;
    }
    const QStringList positional = parser.positionalArguments();
    out->command = positional.value(0);
    out->arguments = positional.mid(1);
    // The order matters: check() judges the fields that the two steps before it fill in.
    return takeLineOptions(parser, out, error) && takeCommandOptions(parser, out, error)
        && check(*out, error);
}

// "--simulate=MODEL" as the hidden option; the value of an option and
// whatever follows "--" stay as they are.
QStringList CliOptionsParser::prepared(const QStringList &args)
{
    QStringList result;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--")) {
            // Everything after "--" is positional, so even "--simulate=X" must pass unchanged
            // there.
            result << args.mid(i);
            break;
        }
        // mid(10) keeps the equals sign: "--simulate=X" becomes "--simulate-model=X".
        if (arg.startsWith(QLatin1String("--simulate=")))
            result << QStringLiteral("--") + SimulateModel + arg.mid(10);
        else
            result << arg;
        // The argument after a value option is copied at once and skipped, so in "--log
        // --simulate=X" the second word stays the log's name. "--" in that place is a value as
        // well and does not end the options.
        if (arg.startsWith(QLatin1String("--")) && ValueOptions.contains(arg.mid(2))
            && i + 1 < args.size())
            result << args.at(++i);
    }
    return result;
}

// Looks for the likely cause in the user's own arguments, not the rewritten ones, so that a
// message never shows the hidden option. The parser's own text is the last resort.
QString CliOptionsParser::parseError(const QCommandLineParser &parser, const QStringList &args)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString &name = unknown.first();
        // Unknown names come without dashes; a single letter gets one dash back, a longer name
        // two.
        return tr("unknown option %1").arg((name.size() == 1 ? QStringLiteral("-")
                                                             : QStringLiteral("--")) + name);
    }
    for (const QString &arg : args) {
        if (arg == QLatin1String("--"))
            break;
        const QString name = arg.section(u'=', 0, 0);
        // "--simulate" is in Flags but may carry a value, so it is left out; "--help" is not in
        // Flags and is added. "--verify=1" thus gives "--verify takes no value".
        const bool flag = (Flags.contains(name.mid(2)) || name == QLatin1String("--help"))
            && name != QLatin1String("--simulate");
        if (arg.contains(u'=') && flag && name.startsWith(QLatin1String("--")))
            return tr("%1 takes no value").arg(name);
    }
    // Only the last argument can lack its value: anywhere else the next argument would have been
    // taken for it.
    const QString last = args.isEmpty() ? QString() : args.last();
    if (last.startsWith(QLatin1String("--")) && ValueOptions.contains(last.mid(2)))
        return tr("%1 needs a value").arg(last);
    QString text = parser.errorText();
    // run() puts a hint in brackets after the reason, so a closing full stop has to go.
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

bool CliOptionsParser::takeLineOptions(const QCommandLineParser &parser, CliOptions *out,
                                       QString *error)
{
    for (const QString &name : {QStringLiteral("port"), QStringLiteral("baud"),
                                QStringLiteral("node"), QStringLiteral("log")}) {
        // "--port=" gets through the parser with an empty value and is stopped here. "count" needs
        // no such test, as an empty text is no whole number.
        if (parser.isSet(name) && parser.value(name).isEmpty()) {
            *error = tr("--%1 needs a value").arg(name);
            return false;
        }
    }
    if (!takeSpeedAndNode(parser, out, error))
        return false;
    // The port keeps its default when none is given, so this flag is what lets check() tell a
    // chosen port from the default.
    out->portGiven = parser.isSet(QStringLiteral("port"));
    if (out->portGiven)
        out->port = parser.value(QStringLiteral("port"));
    out->logPath = parser.value(QStringLiteral("log"));
    // Bare "--simulate" and the form with a model both switch the simulation on; only the second
    // sets a model.
    out->simulate = parser.isSet(QStringLiteral("simulate")) || parser.isSet(SimulateModel);
    out->simulateModel = parser.value(SimulateModel);
    return true;
}

bool CliOptionsParser::takeSpeedAndNode(const QCommandLineParser &parser, CliOptions *out,
                                        QString *error)
{
    int number = 0;
    if (parser.isSet(QStringLiteral("baud"))) {
        if (!isWholeNumber(parser.value(QStringLiteral("baud")), &number)
            || !CliOptions::speeds().contains(number)) {
            *error = tr("--baud must be one of 1200, 2400, 4800, 9600, 19200, 57600");
            return false;
        }
        out->baud = number;
    }
    if (!parser.isSet(QStringLiteral("node")))
        return true;
    const QString node = parser.value(QStringLiteral("node"));
    // Comparing with '0' and '9' keeps out digits of other scripts. The node stays text, as
    // requests use it.
    if (node.size() != 1 || node.at(0) < u'0' || node.at(0) > u'9') {
        *error = tr("--node must be one digit, 0 to 9");
        return false;
    }
    out->nodeid = node;
    return true;
}

bool CliOptionsParser::takeCommandOptions(const QCommandLineParser &parser, CliOptions *out,
                                          QString *error)
{
    out->help = parser.isSet(QStringLiteral("help"));
    out->version = parser.isSet(QStringLiteral("version"));
    out->allSpeeds = parser.isSet(QStringLiteral("all-speeds"));
    out->verify = parser.isSet(QStringLiteral("verify"));
    out->exact = parser.isSet(QStringLiteral("exact"));
    out->limits = parser.isSet(QStringLiteral("limits"));
    // Without the option count stays 0. As a given count is at least 1, check() can take any other
    // value than 0 as "was given".
    if (!parser.isSet(QStringLiteral("count")))
        return true;
    if (!isWholeNumber(parser.value(QStringLiteral("count")), &out->count) || out->count < 1) {
        *error = tr("--count must be a whole number from 1 up");
        return false;
    }
    return true;
}

// True only if the error text is still empty at the end, so the caller must pass it in empty.
bool CliOptionsParser::check(const CliOptions &o, QString *error)
{
    // Help and version need no arguments and skip the remaining checks, but a command named with
    // them must exist. The comma expression sets the message and then yields false.
    if (o.help || o.version)
        return o.command.isEmpty() || CliOptions::commands().contains(o.command)
            || (*error = tr("unknown command %1").arg(o.command), false);
    // The first match decides the message, so the command is known to exist before its arguments
    // are counted: "upload" without a file has 0 where 1 is needed and gives "upload needs exactly
    // one file".
    if (o.command.isEmpty())
        *error = tr("no command given");
    else if (!CliOptions::commands().contains(o.command))
        *error = tr("unknown command %1").arg(o.command);
    else if (o.arguments.size() != positionalCount(o.command))
        *error = positionalCount(o.command) == 0
            ? tr("%1 takes no arguments").arg(o.command)
            : tr("%1 needs exactly one %2").arg(o.command,
                                                  o.command == QStringLiteral("send")
                                                      ? tr("request") : tr("file"));
    else if (o.simulate && o.portGiven)
        *error = tr("--simulate and --port cannot be used together");
    else if ((o.allSpeeds && o.command != QStringLiteral("search"))
             || (o.verify && o.command != QStringLiteral("download"))
             || (o.exact && o.command != QStringLiteral("diff"))
             || ((o.limits || o.count) && o.command != QStringLiteral("watch")))
        *error = tr("that option does not belong to %1").arg(o.command);
    return error->isEmpty();
}

int CliOptionsParser::positionalCount(const QString &command)
{
    static const QStringList withOne {QStringLiteral("upload"), QStringLiteral("download"),
                                      QStringLiteral("lin-download"), QStringLiteral("diff"),
                                      QStringLiteral("send")};
    // A new command that takes an argument must be added here, or it is refused as taking none.
    return withOne.contains(command) ? 1 : 0;
}
