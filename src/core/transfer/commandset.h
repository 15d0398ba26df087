#pragma once

#include "core/transfer/setupvalue.h"

#include <QString>
#include <array>
#include <vector>

// The unit's request vocabulary: how requests are built and how replies are
// read. The setup values are one table, walked by the upload, the download
// and the setup file reader and writer alike, so that they cannot drift
// apart.
class CommandSet
{
public:
    // Write control: every group of set requests sits between these two.
    static inline const QString WriteEnable = QStringLiteral("WE");
    static inline const QString WriteProtect = QStringLiteral("WP");
    // Linearization.
    static inline const QString Breakpoints = QStringLiteral("RB");      // count, or + k
    static inline const QString SetBreakpoint = QStringLiteral("SB");    // + raw "," corrected
    static inline const QString EndBreakpoints = QStringLiteral("Sb");
    static inline const QString LinearityOn = QStringLiteral("Sl");
    static inline const QString LinearityOff = QStringLiteral("St");
    // Live position and zero.
    static inline const QString Position = QStringLiteral("RD");
    static inline const QString SetOffset = QStringLiteral("SO");
    static inline const QString ZeroOffset = QStringLiteral("SO0.0");
    // Replies with a meaning of their own.
    static inline const QString On = QStringLiteral("ON");
    static inline const QString Off = QStringLiteral("OFF");
    static inline const QString CommandError = QStringLiteral("COMMAND ERROR");
    static inline const QString TimeoutError = QStringLiteral("TIMEOUT ERROR");

    // Rows 1..31 in table order; the limit rows are expanded switch by
    // switch (lower bound of n, upper bound of n, then n + 1).
    static const std::vector<SetupValue> &setupValues();
    // The rows of one stage that a unit has, in table order.
    static std::vector<const SetupValue *> setupValues(SetupStage stage, quint16 qmxtype,
                                                       qint16 enable);
    // The fields a unit's model has, each once, in table order, with its
    // file key: the walk every comparison of two setups goes by. The dual
    // analog rows repeat two fields; the first row stands for each.
    static std::vector<const SetupValue *> fields(quint16 qmxtype, qint16 enable);

    // "$" + node + code + argument; nothing is quoted or escaped. Every
    // request of the program is built here.
    static QString request(const QString &nodeid, const QString &code,
                           const QString &argument = QString());
    // A code with a number of its own: ("RL", 3, "U") gives "RL3U".
    static QString numbered(const QString &code, int number, const QString &letter = QString());
    static QString readRequest(const QString &nodeid, const SetupValue &value);
    static QString limitStateRequest(const QString &nodeid, int limit); // "RL" + n + "V"

    // Breakpoints in the unit from the reply to "RB": its leading number
    // minus 2, limited to what the local table holds (0..101).
    static int breakpointCount(const QString &reply);
    // Raw and corrected position from the reply to "RB" + k.
    static std::array<double, 2> breakpoint(const QString &reply);
    // raw "," corrected, each as its short number text.
    static QString breakpointArgument(double raw, double corrected);

    // The setup file's key of a value ("DEC PLACES", "LIMIT LO 3"): how
    // tools and messages name a field to the user.
    static QString fileKey(const SetupValue &value) { return value.fileKey; }
    // In a setup file a key is followed by this and then the value.
    static inline const QString FileKeyEnd = QStringLiteral(" = ");
    // The setup file's key of a breakpoint row; with the row's number (from
    // 1) it names the row in messages: "LINEARITY POINT 3".
    static inline const QString BreakpointKey = QStringLiteral("LINEARITY POINT");
    static QString breakpointKey(int n)
    {
        return BreakpointKey + QLatin1Char(' ') + QString::number(n);
    }
    // The name of the breakpoint count in messages.
    static QString breakpointCountKey() { return QStringLiteral("LINEARITY POINTS"); }

    // Exact, case-sensitive comparisons.
    static bool isOn(const QString &reply) { return reply == On; }
    static bool isOff(const QString &reply) { return reply == Off; }
};
