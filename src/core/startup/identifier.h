#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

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
    Q_DECLARE_TR_FUNCTIONS(Identifier)

public:
    // Called once for each option token that is not known.
    using UnknownTokenHandler = std::function<void(const QString &token)>;

    // Sends "RV" and, depending on the reply, the early-format probes "RR",
    // "RG", "RL1L", "RV"; stops at the first sign that no known unit is
    // there. A found unit is then asked "RE", and its write delay is also
    // set on `channel`.
    static Identification identify(Channel &channel, const QString &nodeid, int commport,
                                   const UnknownTokenHandler &onUnknownToken = {});
    // The same on a port named otherwise ("/dev/ttyUSB0"): the caption names it.
    static Identification identify(Channel &channel, const QString &nodeid, const QString &port,
                                   const UnknownTokenHandler &onUnknownToken = {});

    // The pure steps, for tests and tools.

    // Longer than 12 characters with "QMX-" at characters 10 to 13.
    static bool isCurrentFormat(const QString &versionReply);
    // Device type bits from a current-format version reply; nothing when its
    // model letter is missing or unknown.
    static std::optional<quint16> typeFromVersion(const QString &versionReply,
                                                  const UnknownTokenHandler &onUnknownToken = {});
    static QString currentCaption(int commport, const QString &versionReply);
    static QString currentCaption(const QString &port, const QString &versionReply);
    // Caption of an early-format unit: model name from the probed bits.
    static QString earlyCaption(int commport, quint16 qmxtype, const QString &versionReply);
    static QString earlyCaption(const QString &port, quint16 qmxtype, const QString &versionReply);
    // 200 when characters 7 and 8 of an early version reply read as 91 to
    // 98, otherwise 15.
    static int earlyWritedelay(const QString &versionReply);
    // Kind of enable input from the reply to "RE".
    static qint16 enableFromReply(const QString &reply);

    // The box shown once for each of the first MaxTokenWarnings unknown
    // option tokens (OK button).
    static QString unknownTokenTitle();
    static QString unknownTokenText();
    // One more box, with the same title, names the unknown tokens beyond
    // those: at most MaxTokensNamed of them, then how many more. Empty when
    // there are none.
    static QString moreTokensText(const QStringList &tokens);
    static constexpr int MaxTokenWarnings = 3;
    static constexpr int MaxTokensNamed = 10;
    // The box text when no known unit answered (application title).
    static QString notFoundText(int commport);
    static QString notFoundText(const QString &port);

    static constexpr int currentWritedelay = 25;

private:
    static QString comName(int commport); // "COM2"
    static bool probeEarly(Channel &channel, const QString &nodeid, const QString &port,
                           Identification &id);
    static QString ask(Channel &channel, const QString &nodeid, const char *code);
};
