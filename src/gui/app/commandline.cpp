/*
 * Reads the program's arguments in two steps that share one set of options. readEarly() answers
 * only requests for help or the version and passes over what it does not know. read() is strict:
 * it refuses unknown options and stray words, so Qt's own options must be gone from its list by
 * then, and it stores the values in the members. Either step returns Exit when the program should
 * stop, and fail() also sets the exit code.
 */
#include "gui/app/commandline.h"

#include "core/platform/networkserialport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

// Free functions have no tr(); this files their texts under the class's translation context.
QString text(const char *source)
{
    return QCoreApplication::translate("CommandLine", source);
}

// The options, the same for both steps.
void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        text("Sets up and watches a QMX position display unit over a serial line.\n"
             "\n"
             "COMn is the device named by the environment variable QMX_COMn when it is\n"
             "set, otherwise /dev/ttyS(n-1). Qt's own options (-style, -platform,\n"
             "-reverse...) are accepted too."));
    // Qt's options are single-dash words ("-reverse"): never read as a row of
    // short options ("-r -e -v...").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // These two only register the options. parse(), unlike process(), does not act on them, so
    // readEarly() checks for them itself.
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {QStringLiteral("simulate"),
         text("Run a simulated QMX on a pseudo-terminal and point COM1 at it; "
              "--simulate=MODEL picks the model as qmx-sim --model does (default: "
              "every option, RR-LA-MM15-LIN-A16).")},
        {QStringLiteral("log"),
         text("Append every request and reply of the run to <file>, oldest first, "
              "each stamped to the millisecond."),
         text("file")},
        {QStringLiteral("port"),
         text("Open the unit on this port at once, without the connection dialog: "
              "COM1 to COM4, a device path, or a serial device server as "
              "tcp://HOST:PORT or rfc2217://HOST:PORT (COM1 then leads to it)."),
         text("port")},
        {QStringLiteral("baud"), text("Speed for --port in bit/s (default 9600)."), text("N"),
         QStringLiteral("9600")},
        {QStringLiteral("node"), text("Node ID for --port, 0 to 9 (default 1)."), text("N"),
         QStringLiteral("1")},
    });
    // "--simulate=MODEL" arrives as this hidden option (see withoutModel).
    QCommandLineOption model(QStringLiteral("simulate-model"), QString(), QStringLiteral("MODEL"));
    model.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(model);
}

} // namespace

CommandLine::CommandLine() = default;

// QCommandLineParser knows no option with an optional value: "--simulate=M"
// becomes "--simulate --simulate-model M".
QStringList CommandLine::withoutModel(const QStringList &arguments)
{
    QStringList out;
    const QString prefix = QStringLiteral("--simulate=");
    for (const QString &argument : arguments) {
        // Only the form with "=" is rewritten. In "--simulate RR" the second word stays a
        // positional argument, which read() refuses.
        if (argument.startsWith(prefix)) {
            out << QStringLiteral("--simulate") << QStringLiteral("--simulate-model")
                << argument.mid(prefix.size());
        } else {
            out << argument;
        }
    }
    return out;
}

// Expects the arguments without the program's name: the parser skips its first entry, so a name is
// put in front. read() passes its list on as it is and so needs the name in it. The result of
// parse() is not used, since known options are recorded even when others are not.
CommandLine::Step CommandLine::readEarly(const QStringList &arguments)
{
    QCommandLineParser parser;
    describe(parser);
    // Unknown options (Qt's among them) are read() 's business.
    parser.parse(QStringList{QStringLiteral("qmx-tervane")} + withoutModel(arguments));
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        QTextStream(stdout) << helpText();
        return Step::Exit;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        // Both come from QCoreApplication's static properties, so they must be set before this
        // call.
        QTextStream(stdout) << QCoreApplication::applicationName() << ' '
                            << QCoreApplication::applicationVersion() << '\n';
        return Step::Exit;
    }
    return Step::Go;
}

CommandLine::Step CommandLine::read(const QStringList &arguments)
{
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(withoutModel(arguments)))
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(text("Unknown argument: %1").arg(parser.positionalArguments().constFirst()));
    m_simulate = parser.isSet(QStringLiteral("simulate"));
    // Stays empty when --simulate comes without a model.
    m_model = parser.value(QStringLiteral("simulate-model"));
    m_logPath = parser.value(QStringLiteral("log"));
    m_port = parser.value(QStringLiteral("port"));
    // The defaults 9600 and 1 let --port stand alone. Without --port neither value is checked.
    if (hasPort() && !takeLine(parser.value(QStringLiteral("baud")),
                               parser.value(QStringLiteral("node"))))
        return fail(text("Bad --baud or --node"));
    return Step::Go;
}

// Fills m_line before judging the values, so the line is fit for use only when this returns true.
bool CommandLine::takeLine(const QString &baud, const QString &node)
{
    bool speedOk = false;
    m_line.baudrate = baud.toInt(&speedOk);
    m_line.nodeid = node;
    // Exactly one digit: "1" passes, "10" and an empty text do not.
    const bool nodeOk = node.size() == 1 && node.at(0).isDigit();
    m_line.setPort(m_port);
    // A device or a server is opened by its name, and COM1 leads to it too.
    // A server's address is no file.
    if (!m_line.path.isEmpty()) {
        // A relative path is fixed to the current directory now, so a later change of directory
        // does not alter it: "line" given in /tmp becomes /tmp/line.
        m_device = NetworkSerialPort::isNetworkName(m_port)
            ? m_port
            : QFileInfo(m_port).absoluteFilePath();
        m_line.path = m_device;
    }
    // "fast" fails the conversion; "-5" converts but fails the test for a positive speed.
    return speedOk && m_line.baudrate > 0 && nodeOk;
}

CommandLine::Step CommandLine::fail(const QString &message)
{
    QTextStream(stderr) << message << '\n' << helpText();
    // The error and the help go to stderr, and 2 marks a wrong command line.
    m_exitCode = 2;
    return Step::Exit;
}

QString CommandLine::helpText() const
{
    QCommandLineParser parser;
    describe(parser);
    // Without an application object the parser knows no program name.
    QString help = parser.helpText();
    // With an application object Qt prints the real name, and this replaces nothing.
    help.replace(QLatin1String("<executable_name>"), QLatin1String("qmx-tervane"));
    // Qt handles these options itself and the parser does not know them, so they are added by
    // hand.
    return help + text("\nQt's options, among them:\n"
                       "  -platform <name>  the display: xcb, wayland, offscreen...\n"
                       "  -style <name>     the widget style, e.g. Fusion\n"
                       "  -reverse          right-to-left layout\n");
}
