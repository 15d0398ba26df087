#include "cli/clioptions.h"

namespace {
const QStringList LineOptions = {QStringLiteral("--port"), QStringLiteral("--baud"),
                                 QStringLiteral("--node"), QStringLiteral("--log"),
                                 QStringLiteral("--simulate")};

bool isWholeNumber(const QString &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && !text.startsWith(u'+') && !text.startsWith(u'-');
}
} // namespace

const QList<int> &CliOptions::speeds()
{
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

bool CliOptionsParser::parse(const QStringList &args, CliOptions *out, QString *error)
{
    bool onlyArguments = false; // after "--"
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (onlyArguments || arg == QStringLiteral("-") || !arg.startsWith(u'-')) {
            if (out->command.isEmpty())
                out->command = arg;
            else
                out->arguments << arg;
            continue;
        }
        if (arg == QStringLiteral("--")) {
            onlyArguments = true;
            continue;
        }
        if (arg == QStringLiteral("-h")) {
            out->help = true;
            continue;
        }
        if (!arg.startsWith(QStringLiteral("--"))) {
            *error = tr("unknown option %1").arg(arg);
            return false;
        }
        if (!takeOption(args, i, out, error))
            return false;
    }
    return check(*out, error);
}

// One "--name", "--name=value" or "--name value" at args[i]; i moves past
// a separate value.
bool CliOptionsParser::takeOption(const QStringList &args, int &i, CliOptions *out,
                                  QString *error)
{
    const QString &arg = args.at(i);
    const QString name = arg.section(u'=', 0, 0);
    const bool inlineValue = arg.contains(u'=');
    QString value = arg.section(u'=', 1);
    if (!inlineValue && needsValue(name)) {
        if (++i >= args.size()) {
            *error = tr("%1 needs a value").arg(name);
            return false;
        }
        value = args.at(i);
    }
    const bool hasValue = inlineValue || needsValue(name);
    if (LineOptions.contains(name))
        return takeLineOption(name, value, out, error);
    return takeCommandOption(name, value, hasValue, out, error);
}

bool CliOptionsParser::needsValue(const QString &name)
{
    return name == QStringLiteral("--port") || name == QStringLiteral("--baud")
        || name == QStringLiteral("--node") || name == QStringLiteral("--log")
        || name == QStringLiteral("--count");
}

bool CliOptionsParser::takeLineOption(const QString &name, const QString &value, CliOptions *out,
                                      QString *error)
{
    int number = 0;
    if (name == QStringLiteral("--port")) {
        out->port = value;
        out->portGiven = true;
    } else if (name == QStringLiteral("--baud")) {
        if (!isWholeNumber(value, &number) || !CliOptions::speeds().contains(number)) {
            *error = tr("--baud must be one of 1200, 2400, 4800, 9600, 19200, 57600");
            return false;
        }
        out->baud = number;
    } else if (name == QStringLiteral("--node")) {
        if (value.size() != 1 || !value.at(0).isDigit() || value.at(0).unicode() > u'9') {
            *error = tr("--node must be one digit, 0 to 9");
            return false;
        }
        out->nodeid = value;
    } else if (name == QStringLiteral("--log")) {
        out->logPath = value;
    } else {
        out->simulate = true;
        out->simulateModel = value;
    }
    if (value.isEmpty() && name != QStringLiteral("--simulate")) {
        *error = tr("%1 needs a value").arg(name);
        return false;
    }
    return true;
}

bool CliOptionsParser::takeCommandOption(const QString &name, const QString &value,
                                         bool hasValue, CliOptions *out, QString *error)
{
    const auto flag = [&](bool *target) {
        if (hasValue) {
            *error = tr("%1 takes no value").arg(name);
            return false;
        }
        *target = true;
        return true;
    };
    if (name == QStringLiteral("--help"))
        return flag(&out->help);
    if (name == QStringLiteral("--version"))
        return flag(&out->version);
    if (name == QStringLiteral("--all-speeds"))
        return flag(&out->allSpeeds);
    if (name == QStringLiteral("--verify"))
        return flag(&out->verify);
    if (name == QStringLiteral("--exact"))
        return flag(&out->exact);
    if (name == QStringLiteral("--limits"))
        return flag(&out->limits);
    if (name == QStringLiteral("--count")) {
        if (!isWholeNumber(value, &out->count) || out->count < 1) {
            *error = tr("--count must be a whole number from 1 up");
            return false;
        }
        return true;
    }
    *error = tr("unknown option %1").arg(name);
    return false;
}

bool CliOptionsParser::check(const CliOptions &o, QString *error)
{
    if (o.help || o.version)
        return o.command.isEmpty() || CliOptions::commands().contains(o.command)
            || (*error = tr("unknown command %1").arg(o.command), false);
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
    return withOne.contains(command) ? 1 : 0;
}
