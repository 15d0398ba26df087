/*
 * Checks how a unit is identified from its replies, first through the parsing helpers one by one,
 * then through Identifier::identify() over a channel. identify() sends RV; a dated reply gives the
 * type at once and is followed by RE, while other replies lead through RR, RG where needed, RL1L,
 * a second RV and RE. ScriptedChannel plays units with contradictory or changing replies,
 * SimChannel units configured by options. Both record the requests, so the order of commands is
 * compared as well as the result. The _data slots fill the tables that Qt Test feeds row by row to
 * the slots of the same name.
 */
#include "core/link/channel.h"
#include "core/data/devicetype.h"
#include "core/startup/identifier.h"
#include "support/simchannel.h"
#include "support/simtest.h"

#include <QHash>
#include <QtTest>

namespace {

// A unit that answers each command from a script; what is not in the
// script times out. Used where the simulated unit cannot misbehave the way
// a row needs (a unit accepting both "RR" and "RG", a vanishing version).
class ScriptedChannel : public Channel
{
public:
    // Replies per command; a command asked more often than it has replies
    // keeps getting its last one.
    QHash<QString, QStringList> script;
    // Whole messages as sent, with "$" and the node digit, so a test can check the addressed node
    // along with the order.
    QStringList requests;

    // Finds the reply by the text after "$" and the node digit: "$7RV" uses the entry RV, and the
    // node has no influence on the answer.
    bool sendmessage(const QString &message, bool) override
    {
        // Recorded before the lookup, so a request that times out is listed too.
        requests << message;
        // operator[] adds an empty list for a command that is not scripted. The reference matters:
        // takeFirst() below must use up the replies in the script itself, not in a copy.
        QStringList &answers = script[message.mid(2)];
        m_reply = answers.isEmpty() ? QStringLiteral("TIMEOUT ERROR")
                                    : (answers.size() > 1 ? answers.takeFirst() : answers.first());
        // Still true after takeFirst(), which runs only with two or more replies and so leaves at
        // least one. An empty text is a reply as well: the second answer of "RV=V 1.0 95|" is ""
        // with success, not a time-out.
        return !answers.isEmpty();
    }
    QString reply() const override { return m_reply; }
    bool isBusy() const override { return false; }
    int writedelay() const override { return m_writedelay; }
    // Stored so that a test can see whether identification changed the delay.
    void setWritedelay(int ms) override { m_writedelay = ms; }

private:
    QString m_reply;
    int m_writedelay = 0;
};

// Empty parts are dropped, so "" gives an empty list and not a list holding one empty string. Rows
// that need an empty token have to build their list by hand.
QStringList list(const char *commaSeparated)
{
    QStringList out;
    for (const QString &s : QString::fromLatin1(commaSeparated).split(u',', Qt::SkipEmptyParts))
        out << s;
    return out;
}

// A refusal is an answer, unlike a time-out, and identification treats the two differently:
// refusing RR marks a start/stop unit, while a silent RR does not.
const char *const commandError = "COMMAND ERROR";

} // namespace

// Keeps no state between tests. A test that needs a channel creates its own, so replies used up or
// a delay set in one row cannot reach the next.
class IdentifierTest : public QObject
{
    Q_OBJECT

private slots:
    void currentFormat_data();
    void currentFormat();
    void typeFromVersion_data();
    void typeFromVersion();
    void captions();
    void earlyWritedelay_data();
    void earlyWritedelay();
    void enableFromReply_data();
    void enableFromReply();
    void messageTexts();
    void moreTokensText_data();
    void moreTokensText();
    void scriptedUnits_data();
    void scriptedUnits();
    void foundUnitSetsChannelDelay();
    void simulatedUnits_data();
    void simulatedUnits();
    void simulatedCaptions();
};

void IdentifierTest::currentFormat_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("current");
    QTest::newRow("model") << QStringLiteral("12/08/04 QMX-RR-LA") << true;
    // Eight characters of date, a blank and "QMX-" make 13, the shortest text accepted. The model
    // may be missing here; that is left to typeFromVersion().
    QTest::newRow("13 characters") << QStringLiteral("12/08/04 QMX-") << true;
    QTest::newRow("12 characters") << QStringLiteral("12/08/04 QMX") << false;
    QTest::newRow("lower case") << QStringLiteral("12/08/04 qmx-R") << false;
    // Also 13 characters long, but the missing digit moves "QMX-" one place to the left, so the
    // length alone does not decide.
    QTest::newRow("shifted") << QStringLiteral("12/08/4 QMX-R") << false;
    QTest::newRow("early text") << QStringLiteral("QMX V1.95 1998") << false;
    // "TIMEOUT ERROR" happens to have 13 characters too and must fail on its content.
    QTest::newRow("time-out") << QStringLiteral("TIMEOUT ERROR") << false;
}

void IdentifierTest::currentFormat()
{
    QFETCH(QString, reply);
    QFETCH(bool, current);
    QCOMPARE(Identifier::isCurrentFormat(reply), current);
}

// The expected types are sums of bits: LA 1, S 2, MM15 4, LIN 8, RR 16, Q 32, A16 64. RR-LA-LIN is
// 16 + 1 + 8 = 25, and R-LA-MM15-LIN-A16 is 1 + 4 + 8 + 64 = 77.
void IdentifierTest::typeFromVersion_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("qmxtype"); // -1: no known unit
    QTest::addColumn<QStringList>("unknown");
    const auto row = [](const char *model, int type, const char *unknown = "") {
        QTest::newRow(model) << QString::fromLatin1(model) << type << list(unknown);
    };
    row("R", 0);
    row("X", 0);
    row("S", 2);
    row("Q", 32);
    row("RR", 16);
    // The second R adds 16 after a first R, but not after X.
    row("XR", 0);
    row("RR-LA-LIN", 25);
    row("S-MM15", 6);
    row("R-A16", 64);
    row("R-LA-MM15-LIN-A16", 77);
    // Tokens that are known but have no bit: the type stays 0 and none of them is reported.
    row("R-MST-SLV-ZRK-VESKOR", 0);
    // An option is recognised by the beginning of its token, so LAX counts as LA and LINEAR as
    // LIN.
    row("R-LAX", 1);
    row("R-LINEAR", 8);
    // Upper and lower case differ. The token is reported as unknown, yet the unit keeps its type.
    row("R-la", 0, "la");
    row("R-Lin-LA", 1, "Lin");
    row("Q-FOO", 32, "FOO");
    // Reading goes on after unknown tokens, which are reported in their order; LA at the end still
    // counts, 32 + 1 = 33.
    row("Q-FOO-BAR-LA", 33, "FOO,BAR");
    // The trailing hyphen leaves one empty token, and that is reported. The helper above cannot
    // express this, since list("") has no entry.
    QTest::newRow("empty token") << QStringLiteral("R-") << 0 << QStringList{QString()};
    // A repeated option sets the same bit again; adding it up would give 2.
    row("R-LA-LA", 1);
    // Long enough for the current format, but without a model letter there is no type.
    row("", -1);
    row("Z-LA", -1);
    row("r-LA", -1);
    row("-LA", -1);
}

void IdentifierTest::typeFromVersion()
{
    QFETCH(QString, model);
    QFETCH(int, qmxtype);
    QFETCH(QStringList, unknown);
    QStringList seen;
    const auto type = Identifier::typeFromVersion(QStringLiteral("12/08/04 QMX-") + model,
                                                  [&seen](const QString &t) { seen << t; });
    // -1 keeps "no type" apart from 0, which is the valid type of a plain R or X unit.
    QCOMPARE(type ? int(*type) : -1, qmxtype);
    // For an unknown model the test leaves open whether tokens were reported.
    if (qmxtype >= 0)
        QCOMPARE(seen, unknown);
    // Without a handler unknown tokens are simply passed over.
    const auto silent = Identifier::typeFromVersion(QStringLiteral("12/08/04 QMX-") + model);
    QCOMPARE(silent ? int(*silent) : -1, qmxtype);
}

// In a current caption the date moves from the front of the reply to the end. An early caption
// takes the model from the type bits, 2 choosing QMX-S instead of QMX-R and 1 adding -LA, and
// appends the version text as it came.
void IdentifierTest::captions()
{
    QCOMPARE(Identifier::currentCaption(2, QStringLiteral("12/08/04 QMX-RR-LA-LIN")),
             QStringLiteral("QMX Tervane - COM2: QMX-RR-LA-LIN 12/08/04"));
    QCOMPARE(Identifier::earlyCaption(1, 0, QStringLiteral("V1.95")),
             QStringLiteral("QMX Tervane - COM1: QMX-R V1.95"));
    QCOMPARE(Identifier::earlyCaption(4, 1, QStringLiteral("V1.95")),
             QStringLiteral("QMX Tervane - COM4: QMX-R-LA V1.95"));
    QCOMPARE(Identifier::earlyCaption(3, 3, QStringLiteral("x")),
             QStringLiteral("QMX Tervane - COM3: QMX-S-LA x"));
    QCOMPARE(Identifier::earlyCaption(3, 2, QStringLiteral("x")),
             QStringLiteral("QMX Tervane - COM3: QMX-S x"));
}

// Characters 7 and 8, counted from 1, are read as a number. Above 90 and below 99 the delay is
// 200; otherwise it is 15, also when they are no number. The rows 90, 91, 98 and 99 pin both
// edges.
void IdentifierTest::earlyWritedelay_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("delay");
    const auto row = [](const char *name, const char *reply, int delay) {
        QTest::newRow(name) << QString::fromLatin1(reply) << delay;
    };
    row("95", "QMX V 95 A", 200);
    row("91", "QMX V 91", 200);
    row("98", "QMX V 98", 200);
    row("90", "QMX V 90", 15);
    row("99", "QMX V 99", 15);
    row("00", "QMX V 00", 15);
    row("only 7 and 8 count", "QMX V 9599", 200);
    // Characters 7 and 8 are "5X", no number. Reading from character 6 would find 95 and give 200.
    row("character 6 not read", "QMX 995X", 15);
    row("blank inside", "QMX V 9 ", 15);
    row("letters", "QMX V AB", 15);
    row("short reply", "QMX", 15);
    row("one digit", "QMX V 9", 15);
}

void IdentifierTest::earlyWritedelay()
{
    QFETCH(QString, reply);
    QFETCH(int, delay);
    QCOMPARE(Identifier::earlyWritedelay(reply), delay);
}

// A reply of one character means letters, and the exact text "COMMAND ERROR" means no enable
// input. What remains counts as panel or display, including an empty reply, a time-out and the
// refusal in lower case.
void IdentifierTest::enableFromReply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("enable");
    QTest::newRow("letter") << QStringLiteral("A") << int(EnableKind::Letters);
    QTest::newRow("digit") << QStringLiteral("1") << int(EnableKind::Letters);
    QTest::newRow("panel") << QStringLiteral("PANEL") << int(EnableKind::PanelDisplay);
    QTest::newRow("display") << QStringLiteral("DISPLAY") << int(EnableKind::PanelDisplay);
    QTest::newRow("time-out") << QStringLiteral("TIMEOUT ERROR") << int(EnableKind::PanelDisplay);
    QTest::newRow("empty") << QString() << int(EnableKind::PanelDisplay);
    QTest::newRow("command error") << QStringLiteral("COMMAND ERROR") << int(EnableKind::None);
    QTest::newRow("command error lower")
        << QStringLiteral("command error") << int(EnableKind::PanelDisplay);
}

void IdentifierTest::enableFromReply()
{
    QFETCH(QString, reply);
    QFETCH(int, enable);
    QCOMPARE(int(Identifier::enableFromReply(reply)), enable);
}

void IdentifierTest::messageTexts()
{
    QCOMPARE(Identifier::notFoundText(3), QStringLiteral("No QMX was found on COM3"));
    QCOMPARE(Identifier::unknownTokenTitle(), QStringLiteral("Warning"));
    QCOMPARE(Identifier::unknownTokenText(),
             QStringLiteral("The complete type of QMX could not be determined.\r\n"
                            "You may need an newer copy of QMX Tervane."));
}

void IdentifierTest::moreTokensText_data()
{
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("one") << list("XYZ") << QStringLiteral("Further unknown options of the QMX: \"XYZ\".");
    // The empty token stays visible as a pair of quotes instead of vanishing from the list.
    QTest::newRow("an empty one") << QStringList {QString(), QStringLiteral("la")}
                                  << QStringLiteral("Further unknown options of the QMX: \"\", \"la\".");
    QStringList twelve;
    QString named;
    // Twelve tokens go in, but only T1 to T10 enter the expected names; the other two appear as
    // "and 2 more".
    for (int n = 1; n <= 12; ++n) {
        twelve << QStringLiteral("T%1").arg(n);
        if (n <= 10)
            named += QStringLiteral("%1\"T%2\"").arg(n > 1 ? QStringLiteral(", ") : QString()).arg(n);
    }
    QTest::newRow("twelve: ten named")
        << twelve << QStringLiteral("Further unknown options of the QMX: %1 and 2 more.").arg(named);
}

// The one box after the first three warnings names the tokens left over.
void IdentifierTest::moreTokensText()
{
    QFETCH(QStringList, tokens);
    QFETCH(QString, text);
    QCOMPARE(Identifier::moreTokensText(tokens), text);
    QCOMPARE(Identifier::MaxTokenWarnings, 3);
}

// Rows: replies per command ("CMD=reply|reply;..."), what was sent, result.
void IdentifierTest::scriptedUnits_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("qmxtype");
    QTest::addColumn<int>("writedelay");
    QTest::addColumn<QString>("caption");
    // Rows for units that are not found leave out the last three values, because scriptedUnits()
    // returns before comparing them.
    const auto row = [](const char *name, const char *script, const char *sent, bool found,
                        int type = 0, int delay = 0, const char *caption = "") {
        QTest::newRow(name) << QString::fromLatin1(script) << list(sent) << found << type << delay
                            << QString::fromLatin1(caption);
    };
    // Time-outs to both RR and RG leave nothing to tell the kind of unit by, so the search ends
    // there.
    row("silent unit", "", "RV,RR,RG", false);
    // Neither reading is refused, so no kind can be chosen. RL1L and RE have replies ready but are
    // not asked.
    row("accepts RR and RG", "RV=V 1.0 95;RR=12;RG=9.1;RL1L=1;RE=A", "RV,RR,RG", false);
    // A dated reply with an unknown model ends the search at once; the unit is not tried as an
    // early one.
    row("unknown model letter", "RV=12/08/04 QMX-Z-LA;RE=A", "RV", false);
    row("13-character version", "RV=12/08/04 QMX-;RE=A", "RV", false);
    // The first RV starts the early questions, but the repeated one must answer too, or the unit
    // is not found.
    row("version vanishes", "RV=V 1.0 95|TIMEOUT ERROR;RR=COMMAND ERROR", "RV,RR,RL1L,RV", false);
    row("version empty later", "RV=V 1.0 95|;RR=COMMAND ERROR", "RV,RR,RL1L,RV", false);
    // Refusing RR means start/stop, so RG is skipped. A value for RL1L sets the limits bit, 1.
    // Characters 7 and 8 of the version are 95, hence the delay of 200.
    row("early start/stop with limits",
        "RV=V 1.0 95 X;RR=COMMAND ERROR;RL1L=12.5;RE=PANEL", "RV,RR,RL1L,RV,RE", true, 1, 200,
        "QMX Tervane - COM2: QMX-R-LA V 1.0 95 X");
    // Refusing RL1L leaves the limits bit clear, and 90 lies just outside the range for the long
    // delay.
    row("early start/stop plain",
        "RV=OLDQMX90;RR=COMMAND ERROR;RL1L=COMMAND ERROR;RE=A", "RV,RR,RL1L,RV,RE", true, 0, 15,
        "QMX Tervane - COM2: QMX-R OLDQMX90");
    // RR answered and RG refused makes an SSI unit, 2. RL1L is not scripted and times out; only a
    // refusal rules limits out, so the type is 2 + 1 = 3.
    row("early SSI, limits time out",
        "RV=OLDQMX91;RR=24;RG=COMMAND ERROR;RE=COMMAND ERROR", "RV,RR,RG,RL1L,RV,RE", true, 3, 200,
        "QMX Tervane - COM2: QMX-S-LA OLDQMX91");
    row("current format", "RV=12/08/04 QMX-RR-LA-LIN;RE=PANEL", "RV,RE", true, 25, 25,
        "QMX Tervane - COM2: QMX-RR-LA-LIN 12/08/04");
}

void IdentifierTest::scriptedUnits()
{
    QFETCH(QString, script);
    QFETCH(QStringList, sent);
    QFETCH(bool, found);
    QFETCH(int, qmxtype);
    QFETCH(int, writedelay);
    QFETCH(QString, caption);
    ScriptedChannel channel;
    // An entry is cut at its first "=", with the replies behind it separated by "|". This inner
    // split keeps empty parts, which is how a trailing "|" scripts an empty last reply.
    for (const QString &entry : script.split(u';', Qt::SkipEmptyParts))
        channel.script.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1).split(u'|'));
    // Node 7 and port 2 differ, so mixing them up would show in the requests or the caption.
    const Identification id = Identifier::identify(channel, QStringLiteral("7"), 2);
    QStringList expected;
    for (const QString &code : sent)
        expected << QStringLiteral("$7") + code;
    // Compared before the result, so the units that are not found have their order of questions
    // checked too.
    QCOMPARE(channel.requests, expected);
    QCOMPARE(id.found, found);
    if (!found)
        return;
    QCOMPARE(int(id.qmxtype), qmxtype);
    QCOMPARE(id.writedelay, writedelay);
    QCOMPARE(id.caption, caption);
}

// A successful search sets the delay on the channel itself as well as in the result; a failed one
// must leave the channel's delay alone.
void IdentifierTest::foundUnitSetsChannelDelay()
{
    ScriptedChannel channel;
    channel.script.insert(QStringLiteral("RV"), {QStringLiteral("OLD V 95"), QStringLiteral("OLD V 96")});
    channel.script.insert(QStringLiteral("RR"), {QString::fromLatin1(commandError)});
    channel.script.insert(QStringLiteral("RE"), {QStringLiteral("D")});
    const Identification id = Identifier::identify(channel, QStringLiteral("1"), 1);
    QVERIFY(id.found);
    QCOMPARE(id.versionReply, QStringLiteral("OLD V 96")); // the second version reply counts
    QCOMPARE(id.enable, qint16(EnableKind::Letters));
    QCOMPARE(channel.writedelay(), 200);

    ScriptedChannel silent;
    silent.setWritedelay(0);
    QVERIFY(!Identifier::identify(silent, QStringLiteral("1"), 1).found);
    QCOMPARE(silent.writedelay(), 0);
}

// Rows: simulator options, then what identification must find and send.
void IdentifierTest::simulatedUnits_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("qmxtype"); // -1: no known unit
    QTest::addColumn<int>("writedelay");
    QTest::addColumn<int>("enable");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<QStringList>("sent");
    const auto row = [](const char *name, QStringList args, int type, int delay, int enable,
                        int warnings, const char *sent) {
        QTest::newRow(name) << args << type << delay << enable << warnings << list(sent);
    };
    const auto model = [](const char *m, const char *enable = "panel") {
        return QStringList{QStringLiteral("--model"), QString::fromLatin1(m),
                           QStringLiteral("--enable"), QString::fromLatin1(enable)};
    };
    const auto early = [](const char *version, const char *type) {
        return QStringList{QStringLiteral("--early"), QString::fromLatin1(version),
                           QStringLiteral("--early-type"), QString::fromLatin1(type)};
    };
    const QStringList limits{QStringLiteral("--early-limits")};
    const QStringList star{QStringLiteral("--star")};
    // The unit falls silent after n answers: mute(0) gives none, mute(1) answers RV and lets RE
    // time out, and mute(3) is lost at the second RV of a start/stop unit.
    const auto mute = [](int n) { return QStringList{QStringLiteral("--mute-after"), QString::number(n)}; };

    row("recirc, limits, linear", model("RR-LA-LIN"), 25, 25, 1, 0, "RV,RE");
    row("enable letters", model("RR-LA-LIN", "letters"), 25, 25, 2, 0, "RV,RE");
    row("no enable input", model("RR-LA-LIN", "none"), 25, 25, 0, 0, "RV,RE");
    row("quadrature", model("Q"), 32, 25, 1, 0, "RV,RE");
    row("SSI multimagnet", model("S-MM15"), 6, 25, 1, 0, "RV,RE");
    row("every option", model("X-LA-MM15-LIN-A16"), 77, 25, 1, 0, "RV,RE");
    row("tokens without bits", model("R-MST-SLV-ZRK-VESKOR"), 0, 25, 1, 0, "RV,RE");
    row("one unknown token", model("R-FOO-LA"), 1, 25, 1, 1, "RV,RE");
    row("two unknown tokens", model("RR-FOO-LIN-BAR"), 24, 25, 1, 2, "RV,RE");
    row("LA with more letters", model("R-LAX"), 1, 25, 1, 0, "RV,RE");
    row("lower case tokens", model("R-la-lin"), 0, 25, 1, 2, "RV,RE");
    row("star before replies", model("S-LA") + star, 3, 25, 1, 0, "RV,RE");
    row("unknown model letter", model("Z-LA"), -1, 0, 0, 0, "RV");
    row("13-character version", model(""), -1, 0, 0, 0, "RV");
    // The type is already known from RV, so a silent RE does not lose the unit; the enable kind
    // becomes 1, as for a panel.
    row("enable times out", model("Q") + mute(1), 32, 25, 1, 0, "RV,RE");
    row("early start/stop", early("QMX V 95 1999", "R"), 0, 200, 1, 0, "RV,RR,RL1L,RV,RE");
    row("early start/stop limits", early("QMX V 95 1999", "R") + limits, 1, 200, 1, 0,
        "RV,RR,RL1L,RV,RE");
    row("early SSI", early("QMX V 91", "S"), 2, 200, 1, 0, "RV,RR,RG,RL1L,RV,RE");
    row("early SSI limits", early("QMX V 98", "S") + limits, 3, 200, 1, 0, "RV,RR,RG,RL1L,RV,RE");
    row("early 90", early("QMX V 90", "R"), 0, 15, 1, 0, "RV,RR,RL1L,RV,RE");
    row("early 99", early("QMX V 99", "R"), 0, 15, 1, 0, "RV,RR,RL1L,RV,RE");
    row("early 00", early("QMX V 00", "R"), 0, 15, 1, 0, "RV,RR,RL1L,RV,RE");
    row("early letters enable", early("QMX V 95", "R") + QStringList{QStringLiteral("--enable"),
        QStringLiteral("letters")}, 0, 200, 2, 0, "RV,RR,RL1L,RV,RE");
    row("silent unit", mute(0), -1, 0, 0, 0, "RV,RR,RG");
    row("early falls silent", early("QMX V 95", "R") + mute(3), -1, 0, 0, 0, "RV,RR,RL1L,RV");
    // The simulated unit sits at node 2 while the test asks node 1, which looks the same as a
    // silent unit.
    row("wrong node", QStringList{QStringLiteral("--node"), QStringLiteral("2")}, -1, 0, 0, 0,
        "RV,RR,RG");
}

void IdentifierTest::simulatedUnits()
{
    QFETCH(QStringList, args);
    QFETCH(int, qmxtype);
    QFETCH(int, writedelay);
    QFETCH(int, enable);
    QFETCH(int, warnings);
    QFETCH(QStringList, sent);
    SimChannel channel(SimTest::options(args));
    int warned = 0;
    const Identification id = Identifier::identify(channel, QStringLiteral("1"), 1,
                                                   [&warned](const QString &) { ++warned; });
    QStringList expected;
    for (const QString &code : sent)
        expected << QStringLiteral("$1") + code;
    QCOMPARE(channel.requests(), expected);
    QCOMPARE(id.found, qmxtype >= 0);
    QCOMPARE(warned, warnings);
    if (!id.found)
        return;
    QCOMPARE(int(id.qmxtype), qmxtype);
    QCOMPARE(id.writedelay, writedelay);
    // The channel must have been switched to the same delay that the result reports.
    QCOMPARE(channel.writedelay(), writedelay);
    QCOMPARE(int(id.enable), enable);
}

// Node 4 on port 3 shows that the caption names the port. The early caption carries the whole
// version reply behind the model, so "QMX" appears in it twice after the title.
void IdentifierTest::simulatedCaptions()
{
    SimChannel current(SimTest::options({QStringLiteral("--node"), QStringLiteral("4"),
                                         QStringLiteral("--model"), QStringLiteral("RR-LA-LIN")}));
    Identification id = Identifier::identify(current, QStringLiteral("4"), 3);
    QCOMPARE(id.caption, QStringLiteral("QMX Tervane - COM3: QMX-RR-LA-LIN 12/08/04"));
    QCOMPARE(id.versionReply, QStringLiteral("12/08/04 QMX-RR-LA-LIN"));

    SimChannel early(SimTest::options({QStringLiteral("--early"), QStringLiteral("QMX V 95 1999"),
                                       QStringLiteral("--early-limits")}));
    id = Identifier::identify(early, QStringLiteral("1"), 2);
    QCOMPARE(id.caption, QStringLiteral("QMX Tervane - COM2: QMX-R-LA QMX V 95 1999"));
}

// Runs with a QCoreApplication but no GUI. The moc file has to be included because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(IdentifierTest)
#include "tst_identifier.moc"
