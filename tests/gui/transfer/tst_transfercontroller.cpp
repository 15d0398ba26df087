#include "gui/app/windowwiring.h"
#include "guiprobechannel.h"
#include "lineticker.h"
#include "linkfixture.h"
#include "mainwindow/mainwindowfixture.h"
#include "platform/messageboxanswerer.h"
#include "simtest.h"
#include "threadedlinefixture.h"
#include "widgets/paintcounter.h"

#include "gui/linearity/linearitycontroller.h"
#include "gui/transfer/verifysetting.h"
#include "core/data/devicetype.h"
#include "core/startup/identifier.h"
#include "gui/mainwindow/mainwindowstartup.h"
#include "gui/position/positioncontroller.h"
#include "gui/setup/generalpage.h"
#include "gui/setup/rpmpage.h"
#include "gui/transfer/transfercontroller.h"

#include <QAction>
#include <QLineEdit>
#include <QProgressBar>
#include <QStandardPaths>

// The upload and the download through the main window against a simulated
// unit: what goes on the line, and how the window looks while it does.
class TransferGuiTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startupUpload();
    void upload_data();
    void upload();
    void download_data();
    void download();
    void uploadOnThreadedLine();
    void commandWhileTickWaits_data();
    void commandWhileTickWaits();
    void uploadThatFailsSaysSo_data();
    void uploadThatFailsSaysSo();
    void downloadThatFailsSaysSo();
    void failedReadIsNotSent_data();
    void failedReadIsNotSent();
    void failedReadKnownWhenChosen();
    void linearityDownloadThatFailsSaysSo();
    void cutByTheLineSaysWhatTheUnitHolds_data();
    void cutByTheLineSaysWhatTheUnitHolds();
    void replyWithoutEndStopsTransfer_data();
    void replyWithoutEndStopsTransfer();
    void replyWithoutEndOnRealLine();
};

namespace {

// The menu's upload over one typed offset.
const QString workQuestion =
    QStringLiteral("The editor holds work that is not in the unit:\n1 edited field: Offset\n\n"
                   "Read the unit's setup over it?");

QStringList args(const char *line)
{
    return QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A main window on a simulated unit with both controllers attached, started
// as the program starts it.
struct Window
{
    MainWindowFixture f;
    SimChannel sim;
    GuiProbeChannel probe {sim};
    TransferController *transfers = nullptr;
    QList<int> pauses;

    explicit Window(const char *simArgs) : sim(SimTest::options(args(simArgs)))
    {
        f.session.channel = &probe;
        probe.setWindow(f.child.get());
        transfers = WindowWiring::attachTransfer(*f.child);
        transfers->setSleep([this](int ms) { pauses << ms; });
        auto *position = WindowWiring::attachPosition(*f.child);
        position->setSleep([](int) {});
        WindowWiring::attachLinearity(*f.child);
    }
    // Sets values in the unit behind the window's back.
    void store(const QStringList &requests)
    {
        for (const QString &request : requests)
            sim.sendmessage(request);
    }
    void trigger(const char *item) { f.child->findChild<QAction *>(QLatin1String(item))->trigger(); }
    QLineEdit *offsetEdit() const { return f.child->generalPage()->offsetEdit(); }
    // Every request waited with the window held still and the bar shown.
    void verifyHeldStill(bool blank = true) const
    {
        for (const GuiProbeChannel::Snapshot &s : probe.snapshots()) {
            QVERIFY2(!s.enabled, qPrintable(s.code));
            QVERIFY2(!s.timer, qPrintable(s.code));
            QVERIFY2(s.bar, qPrintable(s.code));
            if (blank)
                QVERIFY2(s.readout.isEmpty(), qPrintable(s.code));
        }
    }
    void verifyLive() const
    {
        QVERIFY(f.child->isEnabled());
        QVERIFY(f.child->positionTimer()->isActive());
        QCOMPARE(f.child->positionTimer()->interval(), 125);
        QVERIFY(f.child->progressBar()->isHidden());
        QCOMPARE(f.status(), QStringLiteral("Data Current"));
    }
};

// A main window on the program's threaded line to a simulated unit on a
// pseudo-terminal, identified and set up for the unit as start-up does it,
// with both controllers attached.
struct ThreadedWindow
{
    ThreadedLineFixture line;
    MainWindowFixture f;

    bool start(const char *simArgs, QString *error)
    {
        if (!line.start(args(simArgs), error))
            return false;
        f.session.line = line.line.get();
        WindowWiring::attachTransfer(*f.child);
        WindowWiring::attachLinearity(*f.child);
        Identification id;
        const QString nodeid = f.session.connection.nodeid;
        line.runAndWait([&id, nodeid](const LineAccess &access) {
            id = Identifier::identify(*access.channel, nodeid, 1);
        });
        if (!id.found) {
            *error = QStringLiteral("no unit found");
            return false;
        }
        f.session.unit = MainWindowStartup::identityOf(id);
        f.child->adaptToUnit(f.session.unit);
        f.child->show();
        return true;
    }
    ~ThreadedWindow()
    {
        f.child.reset(); // before the line whose jobs it waits for
    }
    SimHost &host() const { return *line.host; }
    // Uploads and starts the timer as start-up does, and waits for the end.
    bool startupUpload()
    {
        f.child->upload();
        f.child->startPositionTimer();
        return QTest::qWaitFor([this] { return line.line->pending() == 0; }, 20000);
    }
};

#define START_THREADED_WINDOW(window, simArgs)                                                     \
    do {                                                                                           \
        QString startError;                                                                        \
        QVERIFY2((window).start((simArgs), &startError), qPrintable(startError));                  \
    } while (false)

} // namespace

// Start-up uploads once, with the timer stopped, and ends with the timer
// running and the editor filled.
void TransferGuiTest::startupUpload()
{
    Window w("--model RR-LA --enable panel");
    w.store(strings({"$1WE", "$1SO2.5", "$1SG9.5", "$1WP"}));
    QVERIFY(w.f.child->start());
    const QStringList codes = w.probe.codes();
    const int first = codes.indexOf(QStringLiteral("Rd"));
    QVERIFY(first > 0);
    QCOMPARE(codes.mid(first, 8),
             strings({"Rd", "Ru", "RP", "RS", "Rz", "RZ", "RO", "RE"}));
    QCOMPARE(codes.count(QStringLiteral("Rd")), 1);
    for (const GuiProbeChannel::Snapshot &s : w.probe.snapshots().mid(first))
        QVERIFY2(!s.timer && !s.enabled && s.bar, qPrintable(s.code));
    w.verifyLive();
    QCOMPARE(w.f.document().record().Offset, QStringLiteral("2.5"));
    QCOMPARE(w.offsetEdit()->text(), QStringLiteral("2.5"));
    QCOMPARE(w.f.child->rpmPage()->gradientEdit()->text(),
             QStringLiteral("9.5"));
    QVERIFY(w.f.child->findChild<QAction *>(QStringLiteral("menudisplaydownload"))->isEnabled());
}

void TransferGuiTest::upload_data()
{
    QTest::addColumn<QString>("sim");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("pauses");
    QTest::addColumn<int>("numpts");

    const QStringList general =
        strings({"Rd@0/2", "Ru@0/2", "RP@0/2", "RS@0/2", "Rz@0/2", "RZ@0/2", "RO@0/2"});
    QStringList limits = strings({"RA@1/2", "Rr@1/2", "Rs@1/2"});
    for (int n = 1; n <= 5; ++n)
        limits << QStringLiteral("RL%1L@1/2").arg(n) << QStringLiteral("RL%1U@1/2").arg(n);
    limits << strings({"RI@1/2", "RN@1/2"});
    QTest::newRow("start/stop, limits, recirculations, enable input")
        << QStringLiteral("--model RR-LA --enable panel")
        << general + strings({"RE@0/2", "RG@1/2", "Rm@1/2"}) + limits << QList<int>{50} << 0;
    // The count reply "5" gives three breakpoints: the bar steps 1, 2, 3 of 3.
    QTest::newRow("linearization, three breakpoints")
        << QStringLiteral("--model R-LIN --enable none --breakpoints 1,1.1;2,2.2;3,3.3")
        << general + strings({"RG@1/2", "RB@2/2", "RB2@1/3", "RB3@2/3", "RB4@3/3"})
        << QList<int>{50, 200} << 3;
    QTest::newRow("linearization, no breakpoints")
        << QStringLiteral("--model R-LIN --enable none") << general + strings({"RG@1/2", "RB@2/2"})
        << QList<int>{50} << 0;
}

// "&Upload from QMX" after the user has typed in the editor: the unit's setup
// comes back into record and editor, and the window comes back live.
void TransferGuiTest::upload()
{
    QFETCH(QString, sim);
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, pauses);
    QFETCH(int, numpts);
    Window w(qPrintable(sim));
    QVERIFY(w.f.child->start());
    w.store(strings({"$1WE", "$1SO-4.25", "$1WP"}));
    w.offsetEdit()->clear();
    QTest::keyClicks(w.offsetEdit(), QStringLiteral("7"));
    QCOMPARE(w.f.status(), QStringLiteral("Data Changed"));
    w.f.child->positionReadout()->setText(QStringLiteral("3.000 "));
    w.probe.clear();
    w.pauses.clear();

    w.trigger("menudisplayupload");
    QCOMPARE(w.probe.barSteps(), steps);
    w.verifyHeldStill();
    QCOMPARE(w.pauses, pauses);
    w.verifyLive();
    QCOMPARE(w.f.document().record().Offset, QStringLiteral("-4.25"));
    QCOMPARE(w.offsetEdit()->text(), QStringLiteral("-4.25"));
    QCOMPARE(w.f.document().breakpoints().numpts, numpts);
    QVERIFY(w.probe.refused().isEmpty());
}

void TransferGuiTest::download_data()
{
    QTest::addColumn<QString>("sim");
    QTest::addColumn<QStringList>("prepare");
    QTest::addColumn<QStringList>("steps");

    // The SSI example: node 1, millimetres, direction positive, no enable input.
    QTest::newRow("SSI")
        << QStringLiteral("--model S --enable none") << strings({"$1WE", "$1SuMM", "$1WP"})
        << strings({"WE@0/2", "SuMM@0/2", "SdPOS@0/2", "SP3@0/2", "SS1.0@0/2", "SzNONE@0/2",
                    "SZ0@0/2", "SO1.5@0/2", "SR5.0@1/2", "ST24B@1/2", "SeOFF@1/2", "WP@1/2"});
    // The enable input goes after the bar has moved to 1.
    QTest::newRow("start/stop with an enable input")
        << QStringLiteral("--model R --enable panel") << QStringList()
        << strings({"WE@0/2", "SuIN@0/2", "SdPOS@0/2", "SP3@0/2", "SS1.0@0/2", "SzNONE@0/2",
                    "SZ0@0/2", "SO1.5@0/2", "SEPANEL@1/2", "SG9.0000@1/2", "WP@1/2"});
}

// "&Download Setup Data to QMX" sends what the editor shows, typed edits
// included, and marks it current.
void TransferGuiTest::download()
{
    QFETCH(QString, sim);
    QFETCH(QStringList, prepare);
    QFETCH(QStringList, steps);
    Window w(qPrintable(sim));
    w.store(prepare);
    QVERIFY(w.f.child->start());
    w.offsetEdit()->clear();
    QTest::keyClicks(w.offsetEdit(), QStringLiteral("1.5"));
    QCOMPARE(w.f.status(), QStringLiteral("Data Changed"));
    w.f.child->positionReadout()->setText(QStringLiteral("3.000 "));
    w.probe.clear();
    w.pauses.clear();

    w.trigger("menudisplaydownload");
    QCOMPARE(w.probe.barSteps(), steps);
    w.verifyHeldStill();
    QCOMPARE(w.f.child->progressBar()->value(), 2);
    QCOMPARE(w.pauses, (QList<int>{50, 50}));
    w.verifyLive();
    QCOMPARE(w.f.document().record().Offset, QStringLiteral("1.5"));
    QCOMPARE(w.sim.line().storedSetup(1).value(QStringLiteral("RO")), QStringLiteral("1.5"));
    QVERIFY(w.probe.refused().isEmpty());
}

// The start-up's upload on the program's line: the window repaints and its
// timers run while the job reads the unit, the bar follows it, the timer
// started right after upload() waits for the upload's end, and the unit's
// setup lands in the document.
void TransferGuiTest::uploadOnThreadedLine()
{
    ThreadedWindow w;
    START_THREADED_WINDOW(w, "--model R-LIN --enable none --baud 9600 "
                             "--breakpoints 1,1.1;2,2.2;3,3.3");
    w.host().withLine([](SimLine &line) { line.respond("$1SO2.5"); });
    w.host().clearRequests();
    MainWindow &window = *w.f.child;
    PaintCounter painted;
    window.installEventFilter(&painted);
    int firedDuring = 0;
    int paintsDuring = 0;
    QTimer live;
    live.setInterval(10);
    connect(&live, &QTimer::timeout, &live, [&] {
        if (w.line.line->pending() == 0)
            return;
        ++firedDuring;
        paintsDuring = painted.paints;
        window.update();
    });
    live.start();

    window.upload();
    // The steps the job reports, as they reach the bar.
    QStringList bar;
    connect(window.progressBar(), &QProgressBar::valueChanged, &live, [&](int value) {
        bar << QStringLiteral("%1/%2%3").arg(value).arg(window.progressBar()->maximum())
                   .arg(QLatin1String(w.line.line->pending() > 0 ? "" : " after the end"));
    });
    window.startPositionTimer();
    QVERIFY(w.line.line->pending() > 0);
    QVERIFY(!window.positionTimer()->isActive());
    QVERIFY(!window.isEnabled());
    QVERIFY(!window.progressBar()->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(w.f.status(), QStringLiteral("Data Current"), 20000);

    QVERIFY2(firedDuring >= 5, qPrintable(QString::number(firedDuring)));
    QVERIFY2(paintsDuring >= 2, qPrintable(QString::number(paintsDuring)));
    QCOMPARE(bar, strings({"1/2", "2/2", "1/3", "2/3", "3/3"}));
    QCOMPARE(w.host().requests(),
             strings({"$1Rd", "$1Ru", "$1RP", "$1RS", "$1Rz", "$1RZ", "$1RO", "$1RG", "$1RB",
                      "$1RB2", "$1RB3", "$1RB4"}));
    QCOMPARE(w.f.document().record().Offset, QStringLiteral("2.5"));
    QCOMPARE(window.generalPage()->offsetEdit()->text(), QStringLiteral("2.5"));
    QCOMPARE(w.f.document().breakpoints().numpts, 3);
    QVERIFY(window.isEnabled());
    QVERIFY(window.positionTimer()->isActive());
    QVERIFY(window.progressBar()->isHidden());
    QVERIFY(w.f.messages.isEmpty());
}

void TransferGuiTest::commandWhileTickWaits_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("offset"); // the document's afterwards
    QTest::newRow("upload") << QStringLiteral("menudisplayupload")
                            << strings({"Rd", "Ru", "RP", "RS", "Rz", "RZ", "RO", "RG"})
                            << QStringLiteral("2.5");
    QTest::newRow("download") << QStringLiteral("menudisplaydownload")
                              << strings({"WE", "SuIN", "SdPOS", "SP3", "SS1.0", "SzNONE", "SZ0",
                                          "SO1.5", "SG9.0000", "WP"})
                              << QStringLiteral("1.5");
}

// A menu command chosen on the program's line while a position request
// waits for its late reply: the window is held at once, the command's
// requests go out once the tick is over and never between its request and
// reply, the tick keeps its position, and the command does all it should.
void TransferGuiTest::commandWhileTickWaits()
{
    QFETCH(QString, item);
    QFETCH(QStringList, codes);
    QFETCH(QString, offset);
    ThreadedWindow w;
    START_THREADED_WINDOW(w, "--model R --enable none --baud 57600 --position 5 "
                             "--delay 150 --fault-code RD");
    QVERIFY(w.startupUpload());
    MainWindow &window = *w.f.child;
    window.stopPositionTimer();
    w.host().withLine([](SimLine &line) { line.respond("$1SO2.5"); });
    window.generalPage()->offsetEdit()->clear();
    QTest::keyClicks(window.generalPage()->offsetEdit(), QStringLiteral("1.5"));
    QCOMPARE(w.f.status(), QStringLiteral("Data Changed"));
    w.host().clearRequests();
    LineTicker ticker(*w.line.line, QStringLiteral("1"));

    ticker.tick();
    QVERIFY(QTest::qWaitFor([&] { return ticker.waiting(); }, 5000));
    window.findChild<QAction *>(item)->trigger();
    QVERIFY(ticker.waiting());
    QVERIFY(!window.isEnabled());
    QVERIFY(!window.positionTimer()->isActive());
    QCOMPARE(w.line.line->pending(), 2);

    QTRY_COMPARE_WITH_TIMEOUT(w.line.line->pending(), 0, 20000);
    QStringList expected {QStringLiteral("$1RD")};
    for (const QString &code : codes)
        expected << QStringLiteral("$1") + code;
    QCOMPARE(w.host().requests(), expected);
    QCOMPARE(ticker.ticks(), 1);
    // The position with the unit's offset: the tick's own reply.
    QCOMPARE(ticker.lastReply().trimmed(), QStringLiteral("2.500"));
    QCOMPARE(w.f.status(), QStringLiteral("Data Current"));
    QCOMPARE(w.f.document().record().Offset, offset);
    QCOMPARE(window.generalPage()->offsetEdit()->text(), offset);
    QCOMPARE(w.host().storedSetup(1).value(QStringLiteral("RO")), offset);
    QVERIFY(window.isEnabled());
    QVERIFY(window.positionTimer()->isActive());
    // The upload over the typed offset asked first (the fixture says Yes).
    if (item == QLatin1String("menudisplayupload"))
        QCOMPARE(w.f.messages, QStringList {QStringLiteral("Confirm|") + workQuestion});
    else
        QVERIFY(w.f.messages.isEmpty());
}

namespace {

const QString warningTitle = QStringLiteral("Warning|");

QString uploadWarning(const QStringList &lines)
{
    return warningTitle
        + (QStringList {QStringLiteral("The upload from the QMX is incomplete. These values "
                                       "are not the unit's:")}
           + lines)
              .join(u'\n');
}

} // namespace

void TransferGuiTest::uploadThatFailsSaysSo_data()
{
    QTest::addColumn<QString>("sim");
    QTest::addColumn<QStringList>("failing"); // codes answered "reply" below
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("a value timed out")
        << QStringLiteral("--model R --enable none") << strings({"RS"})
        << QStringLiteral("TIMEOUT ERROR") << strings({"SCALE (RS): no reply"});
    QTest::newRow("a value refused")
        << QStringLiteral("--model R --enable none") << strings({"RO"})
        << QStringLiteral("COMMAND ERROR") << strings({"OFFSET (RO): refused (COMMAND ERROR)"});
    QStringList limits;
    QStringList listed;
    for (int n = 1; n <= 5; ++n) {
        limits << QStringLiteral("RL%1L").arg(n) << QStringLiteral("RL%1U").arg(n);
        listed << QStringLiteral("LIMIT LO %1 (RL%1L): no reply").arg(n)
               << QStringLiteral("LIMIT HI %1 (RL%1U): no reply").arg(n);
    }
    QTest::newRow("twelve values: ten listed")
        << QStringLiteral("--model R-LA --enable none") << strings({"RA", "RI"}) + limits
        << QStringLiteral("TIMEOUT ERROR")
        << strings({"ANALOG MODE (RA): no reply"}) + listed.mid(0, 9) + strings({"and 2 more"});
}

// The upload still runs to its end and shows what came back, but says it is
// not the unit's whole setup.
void TransferGuiTest::uploadThatFailsSaysSo()
{
    QFETCH(QString, sim);
    QFETCH(QStringList, failing);
    QFETCH(QString, reply);
    QFETCH(QStringList, listed);
    Window w(qPrintable(sim));
    QVERIFY(w.f.child->start());
    for (const QString &code : failing)
        w.probe.script(code, reply);
    w.probe.clear();
    w.f.messages.clear();

    w.trigger("menudisplayupload");
    QCOMPARE(w.f.messages, QStringList {uploadWarning(listed)});
    QCOMPARE(w.f.status(), QStringLiteral("Data Incomplete"));
    QVERIFY(w.f.child->isEnabled());
    QVERIFY(w.f.child->positionTimer()->isActive());
    QVERIFY(w.probe.codes().contains(QStringLiteral("RG"))); // ran to its end
    if (failing.contains(QStringLiteral("RO")))
        QCOMPARE(w.offsetEdit()->text(), reply);
}

// Fields holding error words stay off the line; they and the refused
// values are named, and the record is not called current.
void TransferGuiTest::downloadThatFailsSaysSo()
{
    Window w("--model R --enable none");
    QVERIFY(w.f.child->start());
    w.offsetEdit()->clear();
    QTest::keyClicks(w.offsetEdit(), QStringLiteral("TIMEOUT ERROR"));
    w.probe.script(QStringLiteral("SG9.0000"), QStringLiteral("COMMAND ERROR"));
    w.probe.clear();
    w.f.messages.clear();

    w.trigger("menudisplaydownload");
    QCOMPARE(w.probe.codes().filter(QRegularExpression(QStringLiteral("^SO"))), QStringList());
    QCOMPARE(w.probe.codes().last(), QStringLiteral("WP"));
    QCOMPARE(w.f.messages,
             QStringList {warningTitle
                          + strings({"The download to the QMX is incomplete. The unit did not "
                                     "take these values:",
                                     "OFFSET (SO): not sent, it holds \"TIMEOUT ERROR\"",
                                     "GRADIENT (SG): refused (COMMAND ERROR)"})
                                .join(u'\n')});
    QCOMPARE(w.f.status(), QStringLiteral("Data Incomplete"));
    QVERIFY(w.f.child->isEnabled());
}

void TransferGuiTest::failedReadIsNotSent_data()
{
    QTest::addColumn<QString>("fault");  // qmx-sim options making the read fail
    QTest::addColumn<QString>("read");   // the read request's code
    QTest::addColumn<QString>("set");    // the set request's code
    QTest::addColumn<QString>("held");   // what the unit holds
    QTest::addColumn<QString>("listed"); // the download's Warning line
    const auto row = [](const char *tag, const char *fault, const char *read, const char *set,
                        const char *held, const char *key, const char *word) {
        QTest::newRow(tag) << QString::fromLatin1(fault) << QString::fromLatin1(read)
                           << QString::fromLatin1(set) << QString::fromLatin1(held)
                           << QStringLiteral("%1 (%2): not sent, it holds \"%3\"")
                                  .arg(QLatin1String(key), QLatin1String(set), QLatin1String(word));
    };
    // A silent unit: the reply comes after the exchange gave up.
    const char *silent = "TIMEOUT ERROR";
    row("direction silent", "--delay 400 --fault-code Rd", "Rd", "Sd", "NEG", "DIR SENSE", silent);
    row("units silent", "--delay 400 --fault-code Ru", "Ru", "Su", "MM", "UNITS", silent);
    row("zero mode silent", "--delay 400 --fault-code RZ", "RZ", "SZ", "3", "ZERO MODE", silent);
    row("remote zero silent", "--delay 400 --fault-code Rz", "Rz", "Sz", "OFFSET", "REMOTE ZERO",
        silent);
    row("analog type silent", "--delay 400 --fault-code RA", "RA", "SA", "VEL", "ANALOG MODE",
        silent);
    // A unit that refuses the read.
    const char *refused = "COMMAND ERROR";
    row("units refused", "--refuse Ru", "Ru", "Su", "MM", "UNITS", refused);
    row("direction refused", "--refuse Rd", "Rd", "Sd", "NEG", "DIR SENSE", refused);
}

// A list or option whose read failed shows a fallback entry, which is not
// the unit's value: the next downloads leave the field out, name it in
// their Warning, and end "Data Incomplete". What the user did edit goes out.
void TransferGuiTest::failedReadIsNotSent()
{
    QFETCH(QString, fault);
    QFETCH(QString, read);
    QFETCH(QString, set);
    QFETCH(QString, held);
    QFETCH(QString, listed);
    Window w(qPrintable(QStringLiteral("--model R-LA --enable none ") + fault));
    w.store(strings({"$1WE", "$1SdNEG", "$1SuMM", "$1SZ3", "$1SzOFFSET", "$1SAVEL", "$1WP"}));
    QVERIFY(w.f.child->start());
    QCOMPARE(w.f.status(), QStringLiteral("Data Incomplete"));
    QCOMPARE(w.f.messages.size(), 1);
    QVERIFY2(w.f.messages.at(0).startsWith(uploadWarning({}).left(40)), qPrintable(w.f.messages.at(0)));
    QTest::keyClicks(w.offsetEdit(), QStringLiteral("7"));
    QCOMPARE(w.f.status(), QStringLiteral("Data Changed"));

    for (int round = 0; round < 2; ++round) {
        w.probe.clear();
        w.f.messages.clear();
        w.trigger("menudisplaydownload");
        const QStringList codes = w.probe.codes();
        QVERIFY2(codes.filter(QRegularExpression(QStringLiteral("^") + set)).isEmpty(),
                 qPrintable(codes.join(u' ')));
        QVERIFY(codes.contains(QStringLiteral("SO") + w.offsetEdit()->text()));
        QCOMPARE(codes.last(), QStringLiteral("WP"));
        QCOMPARE(w.f.messages,
                 QStringList {warningTitle
                              + strings({"The download to the QMX is incomplete. The unit did not "
                                         "take these values:"})
                                    .join(u'\n')
                              + QLatin1Char('\n') + listed});
        QCOMPARE(w.f.status(), QStringLiteral("Data Incomplete"));
        QCOMPARE(w.sim.line().storedSetup(1).value(read), held);
    }
}

// Choosing a unit in the list is the user's value: the units are known
// again and go out with the next download, which can then end current.
void TransferGuiTest::failedReadKnownWhenChosen()
{
    Window w("--model R --enable none --refuse Ru");
    w.store(strings({"$1WE", "$1SuCM", "$1WP"}));
    QVERIFY(w.f.child->start());
    QCOMPARE(w.f.status(), QStringLiteral("Data Incomplete"));
    MainWindowFixture::choose(w.f.child->generalPage()->unitCombo(), 1);
    w.probe.clear();
    w.f.messages.clear();
    w.trigger("menudisplaydownload");
    QVERIFY(w.probe.codes().contains(QStringLiteral("SuMM")));
    QVERIFY(w.f.messages.isEmpty());
    QCOMPARE(w.f.status(), QStringLiteral("Data Current"));
    QCOMPARE(w.sim.line().storedSetup(1).value(QStringLiteral("Ru")), QStringLiteral("MM"));
}

// The linearity download names what the unit took, what it may have taken
// (no reply) and what it did not take; the status label is the setup's and
// stays as it was.
void TransferGuiTest::linearityDownloadThatFailsSaysSo()
{
    Window w("--model R-LIN --enable none");
    QVERIFY(w.f.child->start());
    BreakpointTable &table = w.f.document().breakpoints();
    table.numpts = 2;
    table.linpoints[0] = {1, 1.5};
    table.linpoints[1] = {2, 2.5};
    w.probe.script(QStringLiteral("SB1,1.5"), QStringLiteral("TIMEOUT ERROR"));
    w.probe.script(QStringLiteral("Sb"), QStringLiteral("COMMAND ERROR"));
    w.probe.clear();
    w.f.messages.clear();

    w.trigger("menulindown");
    QCOMPARE(w.probe.codes(), strings({"WE", "St", "SB1,1.5", "SB2,2.5", "Sb", "Sl", "WP"}));
    QCOMPARE(w.f.messages,
             QStringList {warningTitle
                          + strings({"The linearity download to the QMX is incomplete: no "
                                     "reply from the unit to LINEARITY POINT 1 (SB).",
                                     "The unit took these requests:", "WE", "St",
                                     "LINEARITY POINT 2 (SB)", "Sl", "WP",
                                     "The unit may have taken these requests (sent, no reply):",
                                     "LINEARITY POINT 1 (SB)",
                                     "The unit did not take these requests:",
                                     "Sb: refused (COMMAND ERROR)"})
                                .join(u'\n')});
    QCOMPARE(w.f.status(), QStringLiteral("Data Current"));
    QVERIFY(w.f.child->isEnabled());
}

void TransferGuiTest::cutByTheLineSaysWhatTheUnitHolds_data()
{
    QTest::addColumn<QString>("sim");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("verify");
    QTest::addColumn<QStringList>("sent"); // every request that reached the unit
    QTest::addColumn<QStringList>("box");
    QTest::addColumn<QString>("status");

    const QStringList setup {
        QStringLiteral("The download to the QMX is incomplete: the line to the unit failed at "
                       "SCALE (SS)."),
        QStringLiteral("The unit took these values:"), QStringLiteral("WE"),
        QStringLiteral("UNITS (Su)"), QStringLiteral("DIR SENSE (Sd)"),
        QStringLiteral("DEC PLACES (SP)"),
        QStringLiteral("The unit may have taken these values (sent, no reply):"),
        QStringLiteral("SCALE (SS)"),
        QStringLiteral("These values were not sent:"), QStringLiteral("REMOTE ZERO (Sz)"),
        QStringLiteral("ZERO MODE (SZ)"), QStringLiteral("OFFSET (SO)"),
        QStringLiteral("GRADIENT (SG)"), QStringLiteral("WP")};
    const QStringList sent = strings({"$1WE", "$1SuMM", "$1SdNEG", "$1SP4", "$1SS1.5"});
    // The fifth request goes out and the line is gone before its reply.
    const QString unit = QStringLiteral("--model R --enable none --vanish-after 4");
    QTest::newRow("download") << unit << QStringLiteral("menudisplaydownload") << false << sent
                              << setup << QStringLiteral("Data Incomplete");
    // Over a failed line there is nothing to read back.
    QTest::newRow("download with verify") << unit << QStringLiteral("menudisplaydownload")
                                          << true << sent << setup
                                          << QStringLiteral("Data Incomplete");
    // The linearity download leaves the setup's status as it was; with
    // direction "NEG" the rows go out last first.
    QTest::newRow("linearity download")
        << QStringLiteral("--model R-LIN --enable none --vanish-after 3")
        << QStringLiteral("menulindown") << false
        << strings({"$1WE", "$1St", "$1SB3,3.5", "$1SB2,2.5"})
        << QStringList {QStringLiteral("The linearity download to the QMX is incomplete: the "
                                       "line to the unit failed at LINEARITY POINT 2 (SB)."),
                        QStringLiteral("The unit took these requests:"), QStringLiteral("WE"),
                        QStringLiteral("St"), QStringLiteral("LINEARITY POINT 3 (SB)"),
                        QStringLiteral("The unit may have taken these requests (sent, no "
                                       "reply):"),
                        QStringLiteral("LINEARITY POINT 2 (SB)"),
                        QStringLiteral("These requests were not sent:"),
                        QStringLiteral("LINEARITY POINT 1 (SB)"), QStringLiteral("Sb"),
                        QStringLiteral("Sl"), QStringLiteral("WP")}
        << QStringLiteral("Data Current");
}

// A download cut by an unplugged line, on the program's own line to a unit
// on a pseudo-terminal, through the real "Warning" box: it names what the
// unit took, what it may have taken and what it never got, not all of it
// as not taken.
void TransferGuiTest::cutByTheLineSaysWhatTheUnitHolds()
{
    QFETCH(QString, sim);
    QFETCH(QString, item);
    QFETCH(bool, verify);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, box);
    QFETCH(QString, status);
    ThreadedLineFixture line;
    START_THREADED_LINE(line, args(qPrintable(sim)));
    const bool linear = sim.contains(QLatin1String("LIN"));
    MainWindowFixture f(linear ? DeviceType::typelinear : 0, 0);
    f.session.line = line.line.get();
    f.session.unit = f.document().identity();
    f.child->adaptToUnit(f.session.unit);
    WindowWiring::attachTransfer(*f.child);
    WindowWiring::attachLinearity(*f.child);
    SetupRecord record;
    record.Units = QStringLiteral("MM");
    record.dirsense = QStringLiteral("NEG");
    record.Places = QStringLiteral("4");
    record.QmxScale = QStringLiteral("1.5");
    record.RemoteZero = QStringLiteral("USER");
    record.ZeroMode = QStringLiteral("2");
    record.Offset = QStringLiteral("7.25");
    record.Gradient = QStringLiteral("9.5");
    f.load(record);
    BreakpointTable &table = f.document().breakpoints();
    table.numpts = 3;
    table.linpoints[0] = {1, 1.5};
    table.linpoints[1] = {2, 2.5};
    table.linpoints[2] = {3, 3.5};
    table.linearity = 1;
    f.child->updateBoxes();
    f.child->show();
    VerifySetting::set(verify);
    Dialogs::setHook({});
    MessageBoxAnswerer boxes;

    f.child->findChild<QAction *>(item)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(boxes.seen().size(), 1, 20000);
    VerifySetting::set(false);
    QVERIFY(line.waitIdle());
    QCOMPARE(line.host->requests(), sent);
    QCOMPARE(boxes.seen().at(0).title, QStringLiteral("Warning"));
    QCOMPARE(boxes.seen().at(0).text.split(u'\n'), box);
    QCOMPARE(f.status(), status);
    QTRY_VERIFY(f.child->isEnabled());
    QTest::qWait(100);
    QCOMPARE(boxes.seen().size(), 1);
}

void TransferGuiTest::replyWithoutEndStopsTransfer_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("status");
    const QString changed = QStringLiteral("Data Changed");
    QTest::newRow("upload") << QStringLiteral("menudisplayupload") << QStringLiteral("RP")
                            << QStringLiteral("The reply to $1RP did not end. The upload was stopped.")
                            << changed;
    // Part of the setup went out: neither changed nor current.
    QTest::newRow("download") << QStringLiteral("menudisplaydownload") << QStringLiteral("SP3")
                              << QStringLiteral("The reply to $1SP3 did not end. The download was "
                                                "stopped.")
                              << QStringLiteral("Data Incomplete");
    QTest::newRow("linearity download")
        << QStringLiteral("menulindown") << QStringLiteral("St")
        << QStringLiteral("The reply to $1St did not end. The linearity download was stopped.")
        << changed;
}

// A unit that sends without end stops the transfer at that request, with an
// "Error" box naming it; nothing is marked current and the editor keeps what
// the user typed.
void TransferGuiTest::replyWithoutEndStopsTransfer()
{
    QFETCH(QString, item);
    QFETCH(QString, code);
    QFETCH(QString, text);
    QFETCH(QString, status);
    Window w("--model R-LIN --enable none");
    QVERIFY(w.f.child->start());
    w.offsetEdit()->clear();
    QTest::keyClicks(w.offsetEdit(), QStringLiteral("7"));
    QCOMPARE(w.f.status(), QStringLiteral("Data Changed"));
    w.probe.runaway(code);
    w.probe.clear();
    w.f.messages.clear();

    w.f.child->findChild<QAction *>(item)->trigger();
    QCOMPARE(w.probe.codes().last(), code);
    // The upload over the typed offset asks first (the fixture says Yes).
    QStringList expected {QStringLiteral("Error|") + text};
    if (item == QLatin1String("menudisplayupload"))
        expected.prepend(QStringLiteral("Confirm|") + workQuestion);
    QCOMPARE(w.f.messages, expected);
    QCOMPARE(w.f.status(), status);
    QCOMPARE(w.offsetEdit()->text(), QStringLiteral("7"));
    QVERIFY(w.f.child->isEnabled());
    QVERIFY(w.f.child->positionTimer()->isActive());
    QVERIFY(w.f.child->progressBar()->isHidden());
}

// The same through the real exchange: a unit that starts sending without end
// during the start-up's upload. The reply is cut at the exchange's cap and
// the upload goes no further.
void TransferGuiTest::replyWithoutEndOnRealLine()
{
    LinkFixture line;
    START_LINE(line, args("--model R --enable none --baud 57600 --runaway-after 5 --runaway-for 3000"));
    MainWindowFixture f;
    f.session.port = line.port.get();
    f.session.channel = line.exchange.get();
    WindowWiring::attachTransfer(*f.child);
    WindowWiring::attachPosition(*f.child);
    QVERIFY(f.child->start());
    QCOMPARE(f.messages,
             strings({"Error|The reply to $1RS did not end. The upload was stopped."}));
    QCOMPARE(line.host->requests().mid(0, 6), strings({"$1RV", "$1RE", "$1Rd", "$1Ru", "$1RP", "$1RS"}));
    QVERIFY(!line.host->requests().contains(QStringLiteral("$1Rz")));
    QVERIFY(f.status() != QStringLiteral("Data Current"));
    QVERIFY(!f.child->findChild<QAction *>(QStringLiteral("menudisplaydownload"))->isEnabled());
}

// These sequences are the download as it is without the read-back; the
// read-back has tests of its own.
void TransferGuiTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    VerifySetting::set(false);
}

QTEST_MAIN(TransferGuiTest)
#include "tst_transfercontroller.moc"
