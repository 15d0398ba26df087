/*
 * Tests the simulated line in memory, with no terminal and no waiting on a clock. Each case builds
 * a line from command-line style options and sends it requests made of "$", a node number and a
 * command, without a CR. ask() turns the answer into text, exchange() also describes how the
 * answer would be sent, and a SimChannel shows what the program's side makes of it. A line keeps
 * its setup, breakpoints and request counts between requests, so the order of requests within a
 * test matters.
 */
#include "simchannel.h"
#include "simline.h"
#include "simtest.h"

#include <QTest>

// The simulated line in-process: identity, the command set per model, the
// stored setup, node addressing, breakpoints, limits, the displayed position
// and the faults, as seen through SimLine and through the program's Channel.
class TestSimLine : public QObject
{
    Q_OBJECT
private slots:
    void versionReply_data();
    void versionReply();
    void commandSet_data();
    void commandSet();
    void setThenRead_data();
    void setThenRead();
    void storedSetupHoldsOnlyTheModelsFields();
    void nodeAddressing();
    void breakpoints();
    void displayedPosition_data();
    void displayedPosition();
    void movingMagnet();
    void limitStates_data();
    void limitStates();
    void faults_data();
    void faults();
    void extrasAfterTheReply_data();
    void extrasAfterTheReply();
    void runawayAndVanish();
    void refusedSetChangesNothing();
    void channelRecordsRequests();

private:
    static QString ask(SimLine &line, const QString &request);
};

// Returns the reply without its closing CR. Silence and a missing CR become marker texts, so a
// comparison that fails shows which of them happened.
QString TestSimLine::ask(SimLine &line, const QString &request)
{
    // No value means that nothing was sent, which differs from an empty reply.
    const std::optional<QByteArray> bytes = line.respond(request.toLatin1());
    if (!bytes)
        return QStringLiteral("<silence>");
    if (!bytes->endsWith('\r'))
        return QStringLiteral("<no CR>") + QString::fromLatin1(*bytes);
    return QString::fromLatin1(bytes->left(bytes->size() - 1));
}

// An empty text gives an empty list. A value with a space inside cannot be written this way and
// needs an explicit list.
static QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void TestSimLine::versionReply_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    // Without arguments the node has every option the R type can carry.
    QTest::newRow("default, every option") << QStringList() << "12/08/04 QMX-RR-LA-MM15-LIN-A16";
    QTest::newRow("RR-LA-LIN") << words("--model RR-LA-LIN") << "12/08/04 QMX-RR-LA-LIN";
    QTest::newRow("S-MM15") << words("--model S-MM15") << "12/08/04 QMX-S-MM15";
    QTest::newRow("Q") << words("--model Q") << "12/08/04 QMX-Q";
    // The prefix takes the place of the date in front of the model name.
    QTest::newRow("R-A16-MST, own prefix") << words("--model R-A16-MST --prefix 2.31-B07") << "2.31-B07 QMX-R-A16-MST";
    // The early reply is the given text alone, with no model name in it.
    QTest::newRow("early format verbatim") << words("--early 1.30_095") << "1.30_095";
}

void TestSimLine::versionReply()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    SimLine line(SimTest::options(args));
    const QString reply = ask(line, QStringLiteral("$1RV"));
    QCOMPARE(reply, expected);
    // Both prefixes used here, 12/08/04 and 2.31-B07, have 8 characters; with the space after them
    // the model name starts at index 9.
    if (!args.contains(QStringLiteral("--early")))
        QCOMPARE(reply.mid(9, 4), QStringLiteral("QMX-"));
}

void TestSimLine::commandSet_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("accepted");
    QTest::addColumn<QStringList>("refused");
    // The refused codes cover those of other types, such as RR and Ra, switch numbers outside 1 to
    // 5, a breakpoint from an empty table and codes that do not exist.
    QTest::newRow("every option") << QStringList()
        << words("Rd Ru RP RS Rz RZ RO RE RG Rm RA Rr Rs RL1L RL5U RI RN RL3V RF Rg Rn RK RM Ro RB Sl St Sb")
        << words("RR RT Re Ra Rk RL6V RL0L RB2 Xy Rq Sq");
    // Without MM, LIN and A16 in the model, their codes are refused for reading and setting alike.
    QTest::newRow("start/stop with limits") << words("--model R-LA")
        << words("RG Rr Rs RA RL1L RL1V") << words("Rm RF RM RB Sl SB1,1 Ro RR");
    QTest::newRow("SSI with multimagnet") << words("--model S-MM15")
        << words("RR RT Re Rm RF Rg Rn RK RM") << words("RG RL1L RL1V RB Sl St Ro Rr Ra");
    QTest::newRow("quadrature") << words("--model Q") << words("Ra Rk RG RZ") << words("RR Rm Rr Rs RF RB");
    QTest::newRow("dual analog only") << words("--model R-A16-MST") << words("Ro Rr Rs") << words("RA RL1L RI Rm");
    // RR is a model name here, not the code RR of the other rows. Sm takes 4, while 0 and 256 are
    // refused.
    QTest::newRow("recirculations") << words("--model RR") << words("Rm Sm4") << words("RF Sm0 Sm256");
    QTest::newRow("no enable input") << words("--enable none") << words("Rd") << words("RE SEPANEL");
    // With letters, B is a valid setting but C is not, and the words of the default form are
    // refused.
    QTest::newRow("letters enable") << words("--model R --enable letters") << words("RE SEB") << words("SEPANEL SEC");
    // The early version text names no model, so separate options say what such a unit can do:
    // --early-limits adds RL1L, and --early-type S swaps RG for RR.
    QTest::newRow("early start/stop") << words("--early 1.30_095") << words("RG") << words("RR RL1L RB");
    QTest::newRow("early start/stop with limits") << words("--early 1.30_095 --early-limits")
        << words("RG RL1L") << words("RR");
    QTest::newRow("early SSI") << words("--early 1.30_095 --early-type S") << words("RR") << words("RG RL1L");
}

void TestSimLine::commandSet()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, accepted);
    QFETCH(QStringList, refused);
    SimLine line(SimTest::options(args));
    // Accepted means no more than a reply other than COMMAND ERROR. The codes run on one line in
    // the order listed, so a set acts on those after it.
    for (const QString &code : accepted)
        QVERIFY2(ask(line, QStringLiteral("$1") + code) != QLatin1String("COMMAND ERROR"), qPrintable(code));
    for (const QString &code : refused)
        QVERIFY2(ask(line, QStringLiteral("$1") + code) == QLatin1String("COMMAND ERROR"), qPrintable(code));
}

void TestSimLine::setThenRead_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("expected");
    // An empty list selects the default model.
    const QStringList all;
    // Rows with an empty set read the factory value.
    QTest::newRow("factory units") << all << QString() << "Ru" << "IN";
    QTest::newRow("factory places") << all << QString() << "RP" << "3";
    QTest::newRow("factory scale") << all << QString() << "RS" << "1.0";
    QTest::newRow("factory direction") << all << QString() << "Rd" << "POS";
    QTest::newRow("units") << all << "SuMM" << "Ru" << "MM";
    QTest::newRow("direction") << all << "SdNEG" << "Rd" << "NEG";
    // The digits come back as sent; 2.50 is not shortened to 2.5.
    QTest::newRow("scale kept as text") << all << "SS2.50" << "RS" << "2.50";
    QTest::newRow("offset") << all << "SO-1.250" << "RO" << "-1.250";
    QTest::newRow("limit bound") << all << "SL3U12.5" << "RL3U" << "12.5";
    QTest::newRow("enable") << all << "SEDISPLAY" << "RE" << "DISPLAY";
    QTest::newRow("shared recirculations and magnet") << all << "Sm7" << "Rm" << "7";
    QTest::newRow("second analog range") << all << "So5.5" << "Ro" << "5.5";
    QTest::newRow("SSI type") << words("--model S") << "ST25G" << "RT" << "25G";
    QTest::newRow("SSI bit 21 error") << words("--model S") << "SeON" << "Re" << "ON";
    QTest::newRow("index flag") << words("--model Q") << "SkZERO" << "Rk" << "ZERO";
    QTest::newRow("quadrature remote zero") << words("--model Q") << "SzON" << "Rz" << "ON";
    // In the refused rows the expected value is the factory one, which must survive.
    QTest::newRow("unknown units refused") << all << "SuFT" << "Ru" << "IN";
    QTest::newRow("empty places refused") << all << "SP" << "RP" << "3";
    QTest::newRow("places out of range refused") << all << "SP9" << "RP" << "3";
    QTest::newRow("scale not a number refused") << all << "SSabc" << "RS" << "1.0";
    QTest::newRow("lower-case token refused") << all << "Sdneg" << "Rd" << "POS";
}

void TestSimLine::setThenRead()
{
    QFETCH(QStringList, args);
    QFETCH(QString, set);
    QFETCH(QString, read);
    QFETCH(QString, expected);
    SimLine line(SimTest::options(args));
    if (!set.isEmpty()) {
        // A row that expects the value already stored is taken as a refusal: SuFT expects IN, and
        // IN is there from the start, so the reply must be COMMAND ERROR. SuMM expects MM and must
        // get OK. An accepted set therefore has to differ from the factory value, and the lookup
        // has to come before the request is sent.
        const bool refused = expected == line.storedSetup(1).value(read);
        const QString reply = ask(line, QStringLiteral("$1") + set);
        QCOMPARE(reply, refused ? QStringLiteral("COMMAND ERROR") : QStringLiteral("OK"));
    }
    QCOMPARE(ask(line, QStringLiteral("$1") + read), expected);
    // The setup seen from outside must match what the unit reports over the line.
    QCOMPARE(line.storedSetup(1).value(read), expected);
}

void TestSimLine::storedSetupHoldsOnlyTheModelsFields()
{
    SimLine line(SimTest::options(words("--model R-LA --enable none")));
    const QMap<QString, QString> setup = line.storedSetup(1);
    for (const char *key : {"Rd", "Ru", "RP", "RS", "Rz", "RZ", "RO", "RG", "RA", "Rr", "Rs", "RL1L", "RL5U", "RI", "RN"})
        QVERIFY2(setup.contains(QLatin1String(key)), key);
    // What the model lacks has no entry at all, not even an empty one.
    for (const char *key : {"RE", "Rm", "RR", "RT", "Re", "Ra", "Rk", "RF", "Ro"})
        QVERIFY2(!setup.contains(QLatin1String(key)), key);
    // An address without a unit gives an empty map.
    QVERIFY(line.storedSetup(2).isEmpty());
}

void TestSimLine::nodeAddressing()
{
    // --model follows --node 7 and binds to it; node 3 keeps the default model.
    SimLine line(SimTest::options(words("--node 3 --node 7 --model S-MM15")));
    QCOMPARE(ask(line, QStringLiteral("$3RV")), QStringLiteral("12/08/04 QMX-RR-LA-MM15-LIN-A16"));
    QCOMPARE(ask(line, QStringLiteral("$7RV")), QStringLiteral("12/08/04 QMX-S-MM15"));
    QCOMPARE(ask(line, QStringLiteral("$5RV")), QStringLiteral("<silence>"));
    // Without the leading "$" the text addresses nobody, so there is silence rather than an error.
    QCOMPARE(ask(line, QStringLiteral("1RV")), QStringLiteral("<silence>"));
    QCOMPARE(ask(line, QStringLiteral("$3SuMM")), QStringLiteral("OK"));
    QCOMPARE(line.storedSetup(3).value(QStringLiteral("Ru")), QStringLiteral("MM"));
    // Each node has its own setup: the change at node 3 leaves node 7 in inches.
    QCOMPARE(line.storedSetup(7).value(QStringLiteral("Ru")), QStringLiteral("IN"));
    // Unanswered and malformed requests are recorded like the others.
    QCOMPARE(line.requests(), words("$3RV $7RV $5RV 1RV $3SuMM"));
    line.clearRequests();
    QVERIFY(line.requests().isEmpty());
}

void TestSimLine::breakpoints()
{
    SimLine line(SimTest::options(words("--model R-LIN --position 2.5 --breakpoints 9,9.9")));
    // RB answers with the number of breakpoints plus 2, because they are numbered from 2. One
    // breakpoint gives 3, and RB2 reads it.
    QCOMPARE(ask(line, QStringLiteral("$1RB")), QStringLiteral("3"));
    QCOMPARE(ask(line, QStringLiteral("$1RB2")), QStringLiteral("9,9.9"));
    // A download replaces the table only when closed; the unit keeps the order sent.
    for (const char *request : {"$1WE", "$1St", "$1SB4,4.4", "$1SB.5,.52", "$1SB0,0"})
        QCOMPARE(ask(line, QLatin1String(request)), QStringLiteral("OK"));
    // The second value of the pair is missing. The refusal does not end the download, and the
    // three pairs sent before it still count.
    QCOMPARE(ask(line, QStringLiteral("$1SB1")), QStringLiteral("COMMAND ERROR"));
    // The download is still open, so the old table with its single breakpoint answers.
    QCOMPARE(ask(line, QStringLiteral("$1RB")), QStringLiteral("3"));
    QCOMPARE(ask(line, QStringLiteral("$1Sb")), QStringLiteral("OK"));
    // "Sb" closes the download: three pairs plus 2.
    QCOMPARE(ask(line, QStringLiteral("$1RB")), QStringLiteral("5"));
    // The pair comes back as the text that was sent, without zeros added before the points.
    QCOMPARE(ask(line, QStringLiteral("$1RB3")), QStringLiteral(".5,.52"));
    QCOMPARE(ask(line, QStringLiteral("$1RB4")), QStringLiteral("0,0"));
    // Three pairs occupy the numbers 2 to 4, so 5 and 1 both lie outside.
    QCOMPARE(ask(line, QStringLiteral("$1RB5")), QStringLiteral("COMMAND ERROR"));
    QCOMPARE(ask(line, QStringLiteral("$1RB1")), QStringLiteral("COMMAND ERROR"));
    QVERIFY(!line.linearity(1));
    // Loading a table does not switch linearization on; the position is still the raw one.
    QCOMPARE(ask(line, QStringLiteral("$1RD")), QStringLiteral("2.500"));
    ask(line, QStringLiteral("$1Sl"));
    QVERIFY(line.linearity(1));
    // The pairs were sent as 4, .5 and 0, so the neighbours of 2.5 have to be found by value and
    // not by the order in the table.
    QCOMPARE(ask(line, QStringLiteral("$1RD")), QStringLiteral("2.737")); // .52 + (2.5 - .5) / 3.5 * 3.88
    // "Sb" with no "SB" before it empties the table.
    ask(line, QStringLiteral("$1Sb"));
    // An empty table answers 2.
    QCOMPARE(ask(line, QStringLiteral("$1RB")), QStringLiteral("2"));
    // Linearization is still on, but with no breakpoints the position passes through unchanged.
    QCOMPARE(ask(line, QStringLiteral("$1RD")), QStringLiteral("2.500"));
    // The table holds at most 101 breakpoints.
    for (int i = 0; i < 101; ++i)
        QCOMPARE(ask(line, QStringLiteral("$1SB%1,%1").arg(i)), QStringLiteral("OK"));
    // The loop has filled all 101 places, so one more pair is refused while the download stays
    // valid.
    QCOMPARE(ask(line, QStringLiteral("$1SB200,200")), QStringLiteral("COMMAND ERROR"));
    ask(line, QStringLiteral("$1Sb"));
    // 101 breakpoints plus 2.
    QCOMPARE(ask(line, QStringLiteral("$1RB")), QStringLiteral("103"));
    // Numbering from 2 puts the last pair, sent with i = 100, at 102.
    QCOMPARE(ask(line, QStringLiteral("$1RB102")), QStringLiteral("100,100"));
}

void TestSimLine::displayedPosition_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QString>("expected");
    const QStringList at = words("--position 2.5");
    QTest::newRow("inches") << at << QStringList() << "2.500";
    // 2.5 in * 25.4 = 63.5 mm.
    QTest::newRow("millimetres") << at << words("SuMM") << "63.500";
    QTest::newRow("centimetres") << at << words("SuCM") << "6.350";
    QTest::newRow("scale") << at << words("SS2") << "5.000";
    QTest::newRow("negative direction") << at << words("SdNEG") << "-2.500";
    // The offset is subtracted: 2.5 - 1.0 = 1.5.
    QTest::newRow("offset") << at << words("SO1.0") << "1.500";
    // The direction turns the sign of the result after the offset: -(2.5 - 1.0) = -1.5, not -3.5.
    QTest::newRow("offset, negative direction") << at << words("SdNEG SO1.0") << "-1.500";
    QTest::newRow("zeroed") << at << words("SO2.5") << "0.000";
    QTest::newRow("zeroed, negative direction") << at << words("SdNEG SO2.5") << "0.000";
    QTest::newRow("one place") << at << words("SP1") << "2.5";
    // 2.5 - 0.4 = 2.1 shows as 2. Without the offset, 2.5 would sit on a rounding tie.
    QTest::newRow("no places") << at << words("SP0 SO0.4") << "2";
    QTest::newRow("six places") << at << words("SP6 SuMM") << "63.500000";
    // 2.5 - 2.5001 = -0.0001 rounds to zero, and the minus sign goes with it.
    QTest::newRow("small negative shows no sign") << at << words("SO2.5001") << "0.000";
    // Halfway from 0 to 5 on the first scale is halfway from 0 to 5.5 on the second.
    QTest::newRow("linearized") << words("--position 2.5 --breakpoints 0,0;5,5.5 --linearity on") << QStringList() << "2.750";
    QTest::newRow("linearization off") << words("--position 2.5 --breakpoints 0,0;5,5.5") << QStringList() << "2.500";
    // The points are negative, so the lookup must use the position after the direction is applied:
    // -2.5 becomes -2.75.
    QTest::newRow("linearized, negative direction")
        << words("--position 2.5 --breakpoints -5,-5.5;0,0 --linearity on") << words("SdNEG") << "-2.750";
    // Past the end the last correction stays constant: 8 + (5.5 - 5) = 8.5. Carrying the slope on
    // would give 8.8.
    QTest::newRow("beyond the last breakpoint") << words("--position 8 --breakpoints 0,0;5,5.5 --linearity on")
        << QStringList() << "8.500";
    // Linearization comes first: 2.75 - 0.75 = 2.000. With the offset first, 1.75 * 1.1 would give
    // 1.925.
    QTest::newRow("linearized then offset") << words("--position 2.5 --breakpoints 0,0;5,5.5 --linearity on")
        << words("SO0.75") << "2.000";
    // Magnet 2 lies 3 in beyond magnet 1, so it stands at 5.5 when --position puts the first at
    // 2.5.
    QTest::newRow("magnet 2 absolute") << at << words("SFABS Sm2") << "5.500";
    // The distance from magnet 1: 5.5 - 2.5 = 3.0.
    QTest::newRow("magnet 2 relative to 1") << at << words("SFREL Sm2 Sn1") << "3.000";
    // The gap of 3.0 less the kerf of 0.5.
    QTest::newRow("gap less kerf") << at << words("SFGAP Sg1 SK0.5") << "2.500";
    // With two magnets present, a request for number 9 falls back to the last one.
    QTest::newRow("magnet beyond count") << at << words("SFABS Sm9 SM2") << "5.500";
}

void TestSimLine::displayedPosition()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, sets);
    QFETCH(QString, expected);
    SimLine line(SimTest::options(args));
    // Each set must be accepted, or a refused one could hide behind an unchanged display.
    for (const QString &set : sets)
        QCOMPARE(ask(line, QStringLiteral("$1") + set), QStringLiteral("OK"));
    QCOMPARE(ask(line, QStringLiteral("$1RD")), expected);
}

void TestSimLine::movingMagnet()
{
    SimLine line(SimTest::options({}));
    // Without --position the magnet travels from 1 to 11 in and back in 40 s. The time is set by
    // hand, so the test does not wait for it.
    const QList<QPair<double, QString>> path = {{0, QStringLiteral("1.000")}, {10000, QStringLiteral("6.000")},
                                                {20000, QStringLiteral("11.000")}, {30000, QStringLiteral("6.000")},
                                                {40000, QStringLiteral("1.000")}};
    for (const auto &step : path) {
        line.setElapsedMs(step.first);
        QCOMPARE(ask(line, QStringLiteral("$1RD")), step.second);
    }
    // A held magnet ignores the elapsed time.
    line.holdMagnet(1, 4.25);
    QCOMPARE(line.displayText(1), QStringLiteral("4.250"));
    line.releaseMagnet(1);
    // After release the position follows the clock again; that still stands at 40000 ms, where the
    // path is back at 1.
    QCOMPARE(line.displayText(1), QStringLiteral("1.000"));
}

void TestSimLine::limitStates_data()
{
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QString>("expected"); // switches 1..5
    QTest::newRow("factory bands") << QStringList() << "OFF ON OFF OFF OFF";
    QTest::newRow("wider switch 1") << words("SL1U5") << "ON ON OFF OFF OFF";
    // 3 in shows as 76.2 mm while the bounds keep their numbers, so the position leaves every
    // band.
    QTest::newRow("millimetres move the position") << words("SuMM") << "OFF OFF OFF OFF OFF";
    // 3 - (-4) = 7 falls in the band of switch 4: the switches compare the displayed position, not
    // the raw one.
    QTest::newRow("offset moves the position") << words("SO-4") << "OFF OFF OFF ON OFF";
    // Lower and upper bound are both 3, equal to the position, so both bounds belong to the band.
    QTest::newRow("bound on the edge") << words("SL5L3 SL5U3") << "OFF ON OFF OFF ON";
}

void TestSimLine::limitStates()
{
    QFETCH(QStringList, sets);
    QFETCH(QString, expected);
    SimLine line(SimTest::options(words("--model R-LA --position 3")));
    for (const QString &set : sets)
        QCOMPARE(ask(line, QStringLiteral("$1") + set), QStringLiteral("OK"));
    QStringList states;
    for (int n = 1; n <= 5; ++n)
        states << ask(line, QStringLiteral("$1RL%1V").arg(n));
    QCOMPARE(states.join(QLatin1Char(' ')), expected);
}

void TestSimLine::faults_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("bytes");    // what the line sends, or "<silence>"
    QTest::addColumn<QString>("reply");       // what the program's exchange makes of it
    QTest::addColumn<int>("pieces");
    const QByteArray version = "12/08/04 QMX-R";
    QTest::newRow("plain") << words("--model R") << "$1RV" << version + '\r' << QString::fromLatin1(version) << 1;
    // The star is sent ahead of the reply, and the program's exchange takes it off.
    QTest::newRow("star") << words("--model R --star") << "$1RV" << '*' + version + '\r'
                          << QString::fromLatin1(version) << 1;
    QTest::newRow("pieces") << words("--model R --pieces 3") << "$1RV" << version + '\r'
                            << QString::fromLatin1(version) << 3;
    // The bytes all arrive, but without a CR the exchange does not count the reply as finished.
    QTest::newRow("no CR") << words("--model R --no-cr") << "$1RV" << version << "TIMEOUT ERROR" << 1;
    // Printable garbage has no mark of its own, so it stays in the reply.
    QTest::newRow("garbage") << words("--model R --garbage ~#") << "$1RV" << "~#" + version + '\r'
                             << QStringLiteral("~#") + QString::fromLatin1(version) << 1;
    QTest::newRow("slow but in time") << words("--model R --delay 100") << "$1RV" << version + '\r'
                                      << QString::fromLatin1(version) << 1;
    // The bytes are the same as in the row before; only the time differs. The limit of the
    // exchange lies between 100 and 400 ms.
    QTest::newRow("too slow") << words("--model R --delay 400") << "$1RV" << version + '\r' << "TIMEOUT ERROR" << 1;
    // With --fault-code the fault applies to requests with that code only: RV is whole here, and
    // RD loses its CR in the next row.
    QTest::newRow("fault code spares others") << words("--model R --no-cr --fault-code RD") << "$1RV"
                                              << version + '\r' << QString::fromLatin1(version) << 1;
    QTest::newRow("fault code hits its own") << words("--model R --position 1 --no-cr --fault-code RD") << "$1RD"
                                             << QByteArray("1.000") << "TIMEOUT ERROR" << 1;
    QTest::newRow("muted from the start") << words("--model R --mute-after 0") << "$1RV" << QByteArray("<silence>")
                                          << "TIMEOUT ERROR" << 1;
    // The star goes before refusals as well. A refusal is still a completed exchange, unlike a
    // timeout.
    QTest::newRow("refused") << words("--model R --refuse RV --star") << "$1RV"
                             << QByteArray("*COMMAND ERROR\r") << "COMMAND ERROR" << 1;
    QTest::newRow("refusal spares others") << words("--model R --refuse RD") << "$1RV"
                                           << version + '\r' << QString::fromLatin1(version) << 1;
    // The answer arrives in time and ends in a CR, yet the control byte 0x01 in it makes the
    // exchange report a timeout.
    QTest::newRow("answer of choice") << words("--model R --star --answer RV=4.2#\\x01junk") << "$1RV"
                                      << QByteArray("*4.2#\x01junk\r") << "TIMEOUT ERROR" << 1;
    QTest::newRow("answer spares others") << words("--model R --answer RD=-x") << "$1RV"
                                          << version + '\r' << QString::fromLatin1(version) << 1;
    // The value contains a space, so words() would tear it apart. The exchange cannot tell this
    // text from its own error word and reports failure.
    QTest::newRow("answer that is the error word")
        << QStringList{QStringLiteral("--answer"), QStringLiteral("RV=TIMEOUT ERROR")} << "$1RV"
        << QByteArray("TIMEOUT ERROR\r") << "TIMEOUT ERROR" << 1;
    // The length is given because the second byte is zero and would otherwise end the string.
    QTest::newRow("8-bit garbage") << words("--model R --garbage \\xb0\\x00") << "$1RV"
                                   << QByteArray("\xb0\0", 2) + version + '\r' << "TIMEOUT ERROR" << 1;
    // The LF is part of the bytes sent, but the exchange leaves it out of the reply.
    QTest::newRow("CR LF") << words("--model R --crlf") << "$1RV" << version + "\r\n"
                           << QString::fromLatin1(version) << 1;
    QTest::newRow("CR LF spares others") << words("--model R --crlf --fault-code RD") << "$1RV"
                                         << version + '\r' << QString::fromLatin1(version) << 1;
}

void TestSimLine::faults()
{
    QFETCH(QStringList, args);
    QFETCH(QString, request);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reply);
    QFETCH(int, pieces);
    SimLine line(SimTest::options(args));
    const SimReply answer = line.exchange(request.toLatin1());
    QCOMPARE(answer.answered ? answer.bytes : QByteArray("<silence>"), bytes);
    QCOMPARE(answer.pieces, pieces);
    // A second line from the same options, so the request is the first for both and the counting
    // faults act alike.
    SimChannel channel(SimTest::options(args));
    // Only a timeout makes sendmessage() return false; COMMAND ERROR counts as an answer.
    QCOMPARE(channel.sendmessage(request), reply != QLatin1String("TIMEOUT ERROR"));
    QCOMPARE(channel.reply(), reply);
}

void TestSimLine::extrasAfterTheReply_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("trailer");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("afterGapMs");
    QTest::newRow("LF after the CR") << words("--model R --trailer \\n --after-gap 5") << "$1RV" << QByteArray("\n")
                                     << 1 << 5;
    QTest::newRow("twice") << words("--model R --twice") << "$1RV" << QByteArray() << 2 << 0;
    // For other codes the reply has no trailer and is sent once, as if neither option were given.
    QTest::newRow("fault code spares others") << words("--model R --trailer \\n --twice --fault-code RD") << "$1RV"
                                              << QByteArray() << 1 << 0;
    QTest::newRow("fault code hits its own") << words("--model R --position 1 --trailer \\n --twice --fault-code RD")
                                             << "$1RD" << QByteArray("\n") << 2 << 0;
}

// The reply's own bytes stay as they are; what follows them is described
// beside them, and the in-process channel takes only the reply.
void TestSimLine::extrasAfterTheReply()
{
    QFETCH(QStringList, args);
    QFETCH(QString, request);
    SimLine line(SimTest::options(args));
    const SimReply answer = line.exchange(request.toLatin1());
    QVERIFY(answer.answered);
    QVERIFY(answer.bytes.endsWith('\r'));
    // The trailer is held in its own field, unlike the LF of --crlf, which is among the bytes.
    QVERIFY(!answer.bytes.contains('\n'));
    QTEST(answer.trailer, "trailer");
    QTEST(answer.copies, "copies");
    QTEST(answer.afterGapMs, "afterGapMs");
    SimChannel channel(SimTest::options(args));
    QVERIFY(channel.sendmessage(request));
    // One copy, ending at its CR.
    QCOMPARE(channel.lastReceived(), answer.bytes);
}

void TestSimLine::runawayAndVanish()
{
    // Options after a --node belong to it: node 1 falls silent after two requests, and node 2 runs
    // away after one.
    SimChannel channel(SimTest::options(words("--model R --node 1 --mute-after 2 --node 2 --runaway-after 1")));
    QVERIFY(channel.sendmessage(QStringLiteral("$1RV")));
    QVERIFY(channel.sendmessage(QStringLiteral("$1Ru")));
    QVERIFY(!channel.sendmessage(QStringLiteral("$1RV")));     // muted after two
    QCOMPARE(channel.reply(), QStringLiteral("TIMEOUT ERROR"));
    // Requests are counted per node, so those to node 1 have not used up the one that node 2
    // answers normally.
    QVERIFY(channel.sendmessage(QStringLiteral("$2RV")));
    // Goes to the line directly, since the runaway flag is in the SimReply and not in the text
    // that the channel returns.
    const SimReply runaway = channel.line().exchange("$2RV");  // the second request to node 2
    QVERIFY(runaway.runaway);
    QVERIFY(!runaway.bytes.contains('\r'));
    QVERIFY(channel.sendmessage(QStringLiteral("$2RV")));       // answers again afterwards

    // This limit belongs to the line as a whole and counts requests to any node.
    SimChannel vanishing(SimTest::options(words("--vanish-after 2")));
    QVERIFY(vanishing.sendmessage(QStringLiteral("$1RV")));
    QVERIFY(!vanishing.sendmessage(QStringLiteral("$5RV")));    // nobody at node 5, still counts
    // The third request is the first past the limit and carries the flag.
    QVERIFY(vanishing.line().exchange("$1RV").vanish);
    QVERIFY(!vanishing.sendmessage(QStringLiteral("$1RV")));    // gone for good
}

void TestSimLine::refusedSetChangesNothing()
{
    SimLine line(SimTest::options(words("--model R --refuse SO")));
    // The refusal matches on the code SO, whatever value follows it.
    QCOMPARE(ask(line, QStringLiteral("$1SO5")), QStringLiteral("COMMAND ERROR"));
    // The factory offset is still there.
    QCOMPARE(ask(line, QStringLiteral("$1RO")), QStringLiteral("0.0"));
    // Codes other than the refused one work as before.
    QCOMPARE(ask(line, QStringLiteral("$1SP2")), QStringLiteral("OK"));
}

void TestSimLine::channelRecordsRequests()
{
    // Built without options, the channel has a line of its own with a unit at node 1.
    SimChannel channel;
    channel.setWritedelay(200);
    QCOMPARE(channel.writedelay(), 200);
    QVERIFY(!channel.isBusy());
    QVERIFY(channel.sendmessage(QStringLiteral("$1WE")));
    QVERIFY(channel.sendmessage(QStringLiteral("$1Sl")));
    // There is no unit at node 4, so the exchange fails, but the request is recorded below with
    // the rest.
    QVERIFY(!channel.sendmessage(QStringLiteral("$4RV")));
    QCOMPARE(channel.requests(), words("$1WE $1Sl $4RV"));
    QCOMPARE(channel.line().requests(), channel.requests());
    QVERIFY(channel.line().linearity(1));
    channel.clearRequests();
    QVERIFY(channel.requests().isEmpty());
    // The channel gets a pointer to this line. Declared first, the line is destroyed last and
    // outlives it.
    SimLine shared(SimTest::options(words("--star")));
    SimChannel onShared(&shared);
    QVERIFY(onShared.sendmessage(QStringLiteral("$1Ru")));
    QCOMPARE(onShared.reply(), QStringLiteral("IN"));
    // lastReceived() keeps the bytes as they came, with star and CR, while reply() has both
    // removed.
    QCOMPARE(onShared.lastReceived(), QByteArray("*IN\r"));
    // What the channel sends shows up in the line it was given.
    QCOMPARE(shared.requests(), words("$1Ru"));
}

// The line and the channel work in-process, so these tests run without an application object.
QTEST_APPLESS_MAIN(TestSimLine)
#include "tst_simline.moc"
