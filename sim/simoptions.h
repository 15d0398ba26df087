#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// Faults one simulated unit can be told to show, for tests of the program's
// error paths. Counts are requests addressed to that unit; -1 means never.
struct SimFaults
{
    int muteAfter = -1;      // answers this many requests, then stays silent
    int pieces = 1;          // each reply goes out in this many pieces
    int pieceGapMs = 20;     // pause between two pieces
    bool dropCr = false;     // replies lack their final CR
    QByteArray garbage;      // noise sent in front of each reply
    int delayMs = 0;         // extra time before each reply
    int runawayAfter = -1;   // after this many answers: endless text, no CR
    int runawayForMs = 0;    // how long the runaway lasts on a line; 0: for good
    QByteArray trailer;      // sent after each reply's CR, as a piece of its own
    bool twice = false;      // each reply (with its trailer) goes out a second time
    int afterGapMs = 0;      // pause before the trailer and before the second copy
    QString faultCode;       // when set, the reply faults (pieces, no CR, garbage,
                             // delay, trailer, twice, CR LF) hit only requests
                             // whose command begins with this code
    int faultTimes = -1;     // the reply faults hit only this many requests
                             // (those faultCode picks); -1: every one
    QString refuseCode;      // requests whose command begins with this code
                             // get "COMMAND ERROR" and change nothing
    QString answerCode;      // requests whose command begins with this code
    QByteArray answerText;   // get this reply text (any bytes) and change nothing
    bool crlf = false;       // replies end in CR LF, sent together
};

// Enable input kinds as the unit reports them to "RE".
enum class SimEnable { None, Panel, Letters };

// One simulated unit: identity, options, initial state and faults.
struct SimUnitOptions
{
    int node = 1;
    QString model = QStringLiteral("RR-LA-MM15-LIN-A16");
    QString prefix = QStringLiteral("12/08/04"); // 8 characters before the model
    QString early;            // not empty: early-format unit, this is its version text
    QChar earlyType = QLatin1Char('R');
    bool earlyLimits = false;
    SimEnable enable = SimEnable::Panel;
    bool star = false;        // "*" in front of every reply
    std::optional<double> position; // magnet held here (inches); empty: it moves
    QVector<QPair<QString, QString>> breakpoints; // initial table (raw, corrected)
    bool linearity = false;   // linearization on at power-up
    SimFaults faults;
};

// Everything one line of simulated units needs.
struct SimOptions
{
    QVector<SimUnitOptions> units{SimUnitOptions()};
    int baud = 9600;
    int replyTimeMs = 1;      // a unit's own time between request and reply
    int vanishAfter = -1;     // the line disappears when request N+1 arrives
    bool verbose = false;     // trace requests and replies on stderr
    bool ignoreStdin = false; // qmx-sim: serve until a signal only
    bool help = false;        // --help was given

    // Time one character takes on the wire (start, 8 data, stop bits).
    double wireMs(int chars) const { return chars * 10000.0 / baud; }
    // Least time from writing a request to having its whole reply.
    double exchangeFloorMs(int requestChars, int replyChars) const
    {
        return wireMs(requestChars) + replyTimeMs + wireMs(replyChars);
    }

    // Parse a command line (arguments without the program name).
    // False + message on bad input.
    static bool parse(const QStringList &args, SimOptions *out, QString *error);
    // The --help text.
    static QString usage();
};
