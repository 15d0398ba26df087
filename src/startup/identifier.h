#pragma once

#include <QString>
#include <functional>

class Channel;

// What identification found out about the unit on the line.
struct Identification
{
    bool found = false;    // false: "No QMX was found on COM" + n
    quint16 qmxtype = 0;   // device type bits
    qint16 enable = 0;     // kind of enable input (0, 1, 2)
    int writedelay = 0;    // ms after each set request
    QString caption;       // the main window's caption
    QString versionReply;  // the version reply the caption was made from
};

// Identifies the unit at `nodeid` through the version reply or, for units
// with an early version text, by probing; then asks for the enable input.
// The window's own adaptations (tabs, lists, linearization on) are not here.
class Identifier
{
public:
    // Called once for each option token that is not known.
    using UnknownTokenHandler = std::function<void(const QString &token)>;

    static Identification identify(Channel &channel, const QString &nodeid, int commport,
                                   const UnknownTokenHandler &onUnknownToken = {});
};
