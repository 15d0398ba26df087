/*
 * Supplies the texts behind --help, COMMAND --help and --version as functions that build a string
 * and print nothing themselves. They share no state and need neither a session nor a port, so they
 * can be called in any order. The help texts go through tr, with the English text itself as the
 * lookup key, while the version line is the same in every language. Each text ends in its own
 * newline and can be written out unchanged. They describe behaviour that other classes carry out,
 * such as LiveCommands for watch, zero and send, so a change there has to be matched here.
 */
#include "cli/cliusage.h"

QString CliUsage::version()
{
    // Each arg call fills the lowest-numbered marker still in the string, so the order of the
    // calls decides which number lands where: 2, 0 and 5 give "qmxctl 2.0.5" and a newline.
    // QStringLiteral instead of tr keeps the line out of the translations, so a script can parse
    // it in any language.
    return QStringLiteral("qmxctl %1.%2.%3\n")
        .arg(QMX_VERSION_MAJOR)
        .arg(QMX_VERSION_MINOR)
        .arg(QMX_VERSION_PATCH);
}

// The adjacent literals are joined into one string before tr sees them, so the whole help is a
// single translation entry. Changing even one space makes a new key: an existing translation no
// longer matches and the English text is shown until it is updated.
QString CliUsage::general()
{
    // A backslash meant for the reader is doubled: "\\xHH" prints as \xHH, whereas a single one
    // would start a hexadecimal escape and not compile. The option column is aligned with spaces
    // inside the literals, and an escaped quote takes two characters in the source but one on the
    // screen, so judge the width by the output. The percent-free text gets no arg call. Status 1
    // is the case LiveCommands reports as CliExit::NoUnit.
    return tr(
        "Usage: qmxctl [--port DEVICE|COMn|URL] [--baud N] [--node N]\n"
        "              [--simulate[=MODEL]] [--log FILE] COMMAND [ARGS]\n"
        "\n"
        "Sets up and watches a QMX display unit over its serial line, with the same\n"
        "requests as QMX Tervane.\n"
        "\n"
        "Commands:\n"
        "  search [--all-speeds]    list the node IDs (1 to 9) that answer\n"
        "  identify                 show the unit's version, model, options and enable input\n"
        "  upload FILE|-            read the unit's setup into a setup file (- : standard output)\n"
        "  download [--verify] FILE write a setup file's values to the unit\n"
        "  lin-download FILE        send a setup file's breakpoint table to the unit\n"
        "  diff FILE [--exact]      list where the unit's setup differs from a setup file\n"
        "  watch [--limits] [--count N]  show the position every 125 ms (Ctrl+C ends)\n"
        "  zero                     make the unit show zero at the magnet's present place\n"
        "  send REQUEST             send one request (the text after \"$\" and the node)\n"
        "\n"
        "Options:\n"
        "  --port DEVICE|COMn|URL\n"
        "                      serial port: a device such as /dev/ttyUSB0 or ./ttyX (a\n"
        "                      relative path is taken from the current directory, but a\n"
        "                      name that /dev has, such as ttyUSB0, is the one there),\n"
        "                      or COMn, which is the device named by the variable\n"
        "                      QMX_COMn, otherwise /dev/ttyS(n-1) (default COM1), or\n"
        "                      a serial device server such as ser2net: tcp://HOST:PORT\n"
        "                      (raw TCP; the server's port keeps its own speed) or\n"
        "                      rfc2217://HOST:PORT (Telnet; --baud is set on the server)\n"
        "  --baud N            1200, 2400, 4800, 9600, 19200 or 57600 (default 9600)\n"
        "  --node N            node ID of the unit, 0 to 9 (default 1)\n"
        "  --simulate[=MODEL]  talk to a simulated unit at the chosen node instead of a\n"
        "                      port; MODEL as in qmx-sim --model (default\n"
        "                      RR-LA-MM15-LIN-A16)\n"
        "  --log FILE          append every request and reply to FILE, oldest first,\n"
        "                      each stamped to the millisecond (control characters\n"
        "                      of replies written as \\xHH); a request that got no\n"
        "                      reply has \"no reply\" in place of its reply, and a\n"
        "                      failure of the line is a line of its own\n"
        "                      (\" *** Line failed: \" and the system's reason). When a\n"
        "                      line cannot be written (a full disk), nothing more is\n"
        "                      written, the command runs to its end and then exits\n"
        "                      with status 3 (1 if it failed as well) and one line\n"
        "                      on standard error\n"
        "  --help              this text; COMMAND --help describes one command\n"
        "  --version           the program's version\n"
        "\n"
        "Exit status: 0 success; 1 the unit did not answer, is not a known QMX or did not\n"
        "take what was sent; 2 wrong command line; 3 a file could not be read or written.\n"
        "Every failure prints one line to standard error. Progress of long transfers is\n"
        "shown on standard error when it is a terminal. On a terminal, control characters\n"
        "of replies are shown as \\xHH.\n"
        "\n"
        "A reply counts only when it is text: one holding NUL, other control characters\n"
        "or bytes above 0x7E, or the text \"TIMEOUT ERROR\", is a failed read like a\n"
        "time-out. A reply that comes late or twice is thrown away, never taken for the\n"
        "next request's.\n");
}

// Compares the name with one command after another and returns at the first match. The comparison
// is exact and case-sensitive, so "Watch" or "lin_download" falls through to the empty result at
// the end. A new command needs its branch here as well as its line in general(), since neither
// text is derived from the other.
QString CliUsage::command(const QString &name)
{
    // The speeds are the six that general() lists for --baud, so --all-speeds means 6 x 9 = 54
    // first questions before any repeats. At one speed with a single unit on the line it is nine
    // questions and one repeat. A unit at node 0 stays unlisted here, although --node 0 can
    // address it.
    if (name == QLatin1String("search"))
        return tr("Usage: qmxctl [--port P] [--baud N] search [--all-speeds]\n\n"
                  "Asks node IDs 1 to 9 for their version, as the connection dialog's Search\n"
                  "does, and prints each node ID that answers on a line of its own. Node 0 is\n"
                  "not asked. Each node that answered is asked once more after the nine and\n"
                  "printed only if it answers again, so a unit that answers late cannot make\n"
                  "the next node look present. --all-speeds tries every speed from 1200 to\n"
                  "57600 bit/s and prints \"SPEED NODE\" for each answer. Exit status 1 when no\n"
                  "unit answers.\n");
    // The three causes of status 1 follow what CliSession::identify reports as failure, so both
    // have to change together. The pause it prints is the write delay that identification sets on
    // the channel; send, which skips identification, uses a fixed 200 ms instead.
    if (name == QLatin1String("identify"))
        return tr("Usage: qmxctl [options] identify\n\n"
                  "Identifies the unit as QMX Tervane does at start-up and prints its version\n"
                  "reply, the model text of the window caption, the device type bits (number and\n"
                  "names), the kind of enable input and the pause after each set request (ms).\n"
                  "Exit status 1 when no known QMX answers, when a request of the identification\n"
                  "gets no complete reply, or when the version reply is an error word.\n"
                  "Unknown options are warned about three times at most; one more line names\n"
                  "the rest.\n");
    // The all-or-nothing rule is that of CliSession::upload when it is called without a `read`
    // report: one refused value out of a whole setup is enough to fail. With -, this means that a
    // program reading the pipe gets either a complete file or no data at all.
    if (name == QLatin1String("upload"))
        return tr("Usage: qmxctl [options] upload FILE|-\n\n"
                  "Reads the unit's whole setup and, on units with linearization, its\n"
                  "breakpoints, and writes a setup file exactly as QMX Tervane's \"Save as...\"\n"
                  "writes it after an upload. - writes the file to standard output. The file is\n"
                  "replaced only once it is complete. Nothing is written (and with - nothing is\n"
                  "printed) unless every read got a valid reply: a read that times out, is\n"
                  "refused (COMMAND ERROR) or gets a reply without end gives exit status 1 and\n"
                  "names the first such value.\n");
    // The breakpoints are left out on purpose, so bringing a linearization unit fully to the state
    // of a file takes both download and lin-download. Since --verify compares by value, a unit
    // that returns 1.0 for a sent 1.00 is not listed. A refused value is listed instead of ending
    // the read-back, which is what the `read` report of CliSession::upload makes possible.
    if (name == QLatin1String("download"))
        return tr("Usage: qmxctl [options] download [--verify] FILE\n\n"
                  "Reads the unit's setup, applies the setup file to it as \"Open...\" does and\n"
                  "writes the result to the unit as \"Download Setup Data to QMX\" does: the same\n"
                  "requests in the same order, between \"WE\" and \"WP\". The breakpoints are not\n"
                  "sent (see lin-download). A value that is an error word (\"TIMEOUT ERROR\",\n"
                  "\"COMMAND ERROR\") is not sent. Exit status 1 when the unit does not answer,\n"
                  "refuses a value, or a value was not sent. --verify reads the setup back\n"
                  "afterwards and lists every field the unit does not hold as sent, compared\n"
                  "by value as diff compares (exit status 1 if any); a value the unit refuses\n"
                  "to give back is listed as refused.\n");
    // The order is part of what is promised: the table is sent while linearization is off, and it
    // is switched on again only after the last breakpoint. The unit's other setup values are not
    // mentioned because this command leaves them to download.
    if (name == QLatin1String("lin-download"))
        return tr("Usage: qmxctl [options] lin-download FILE\n\n"
                  "Sends the setup file's breakpoint table to a unit with linearization as\n"
                  "\"Download Linearity Data to QMX\" does: linearization off, the breakpoints\n"
                  "in the order of the direction sense, then linearization on again (as after\n"
                  "QMX Tervane's start-up). Exit status 1 on a unit without linearization, and\n"
                  "when a request gets no reply or is refused.\n");
    // The line format given here is the one ComparisonLines builds, so the two have to stay alike.
    // A length in other units reads, for example, KEY: unit "50.8" (2.0 in), file "25.4": first
    // the unit's value taken into the file's units, then its own text. A refused value stands
    // there as the bare word refused, without quotes, so it can't be mistaken for a text the unit
    // holds.
    if (name == QLatin1String("diff"))
        return tr("Usage: qmxctl [options] diff [--exact] FILE\n\n"
                  "Reads the unit's setup and lists, one field a line, where the unit differs\n"
                  "from what downloading FILE would send, and on units with linearization where\n"
                  "its breakpoints differ from the file's: KEY: unit \"VALUE\", file \"VALUE\".\n"
                  "Values are compared as the window's Compare compares them: numbers by value\n"
                  "(1.00 equals 1.0), a length in the file's units when the unit has other\n"
                  "units (the unit's own text follows in brackets), list entries by their token\n"
                  "(MM, not Millimeters), and the breakpoints by their count and then row by\n"
                  "row, each table taken by rising raw position. A value the unit refuses to\n"
                  "give (COMMAND ERROR) always differs and is shown as refused. --exact\n"
                  "compares every text exactly as the unit and the file hold it (1.00 differs\n"
                  "from 1.0) and converts no units. Prints nothing and exits with 0 when they\n"
                  "agree; exits with 1 when they differ.\n");
    // The 125 ms is LiveCommands::TickMs, written out here as plain text, so changing the constant
    // does not change the help. Stopping to answer means SilentTicks, eight ticks in a row with a
    // time-out. With --limits and one of five switches asked per tick, it takes at least five
    // ticks, about half a second, before no ? is left.
    if (name == QLatin1String("watch"))
        return tr("Usage: qmxctl [options] watch [--limits] [--count N]\n\n"
                  "Asks for the position every 125 ms and prints it with the unit's number of\n"
                  "decimal places, one line per position. --limits adds the five limit switch\n"
                  "states (one switch is asked per tick; ? until asked). --count N stops after N\n"
                  "ticks, whatever the replies; otherwise Ctrl+C ends it. Only the reply to the\n"
                  "tick's own request is shown: one that comes late or twice is thrown away.\n"
                  "Exit status 1 when the unit stops answering or gave no position at all.\n");
    // The long list of outcomes exists because a missing reply doesn't tell whether the unit took
    // the request, so each point of failure leaves a different offset possible. The unit's own
    // offset is read before anything is set, as it is the value to write back. Quadrature units
    // are turned down before any of these requests is sent.
    if (name == QLatin1String("zero"))
        return tr("Usage: qmxctl [options] zero\n\n"
                  "Sets the offset so that the unit shows zero at the magnet's present place, as\n"
                  "the \"Zero Position\" button does, and prints the new offset. The unit's own\n"
                  "offset is read first; without it nothing is changed. Then the offset is set\n"
                  "to 0 and the position asked. A position reply that is not a whole number text\n"
                  "(an optional minus, digits, an optional point and digits), or none at all, is\n"
                  "a failed read: the unit's own offset is written back and the exit status is 1.\n"
                  "If that cannot reach the unit either, the message says that the unit's offset\n"
                  "may now be 0 (see it with: qmxctl send RO). A request that went out without a\n"
                  "reply may still have been taken: when the new offset was answered but \"WP\"\n"
                  "was not, the unit holds the new offset and may still be write-enabled; when\n"
                  "the new offset got no reply, the unit may hold it or the old one; when the line\n"
                  "failed before it, the message says it was not sent. Each of these exits 1.\n"
                  "Not offered for quadrature units.\n");
    // A refusal counts as success here, unlike in the other commands, because it is the unit's
    // answer to a raw request. The user types RV, not "$1RV": the "$" and the node are put in
    // front by the program.
    if (name == QLatin1String("send"))
        return tr("Usage: qmxctl [options] send REQUEST\n\n"
                  "Sends \"$\", the node ID and REQUEST (for example RV or RL3U) as one exchange\n"
                  "and prints the reply; a refusal is printed as it came (COMMAND ERROR). Set\n"
                  "requests are sent as given, without \"WE\" and \"WP\". Exit status 1, with one\n"
                  "line on standard error, when no reply arrives, when the reply is not text\n"
                  "(NUL, other control characters or bytes above 0x7E, or \"TIMEOUT ERROR\"), or\n"
                  "when it has no end.\n");
    // A null string, for which isEmpty() is true; the caller can tell an unknown command by it,
    // since every known one has a text.
    return QString();
}
