/*
 * Drives a main window against an in-process simulated unit and checks the traffic and the outcome
 * of a download with verification. Window joins the two and must be started before a menu action
 * is triggered; start() also empties the request log, so each assertion sees just what the test
 * caused. Data rows choose simulator options and expected reads, the menu actions run the
 * downloads, and results are read from the request log, the message boxes and the document status.
 * The verify choice lives in QSettings and outlasts a Window, so it is cleared before each test.
 */
#include "gui/app/windowwiring.h"
#include "mainwindow/mainwindowfixture.h"
#include "platform/messageboxanswerer.h"
#include "simchannel.h"
#include "simtest.h"

#include "core/data/devicetype.h"
#include "gui/linearity/linearitycontroller.h"
#include "gui/position/positioncontroller.h"
#include "gui/setup/generalpage.h"
#include "gui/transfer/transfercontroller.h"
#include "gui/transfer/verifysetting.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>

// The read-back after "&Download Setup Data to QMX" and "Download &Linearity
// Data to QMX" against the simulated unit: what it sends, the real "Warning"
// box when the unit holds something else, the state it leaves, and the
// "&Verify After Download" item that turns it off and is remembered.
class VerifyDownloadTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the tests, and init() before each data row as well as each
    // plain test. A slot ending in _data supplies the rows for the slot of the same name.
    void initTestCase();
    void init();
    void readBackAfterWriteProtect_data();
    void readBackAfterWriteProtect();
    void differenceShowsWarning_data();
    void differenceShowsWarning();
    void linearityReadBack_data();
    void linearityReadBack();
    void checkItemRemembered();
};

namespace {

QStringList args(const QString &line)
{
    // Splits at spaces, so an option value must not contain one: "--answer RB3=2,2.5" stays two
    // arguments.
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

struct Window
{
    MainWindowFixture f;
    SimChannel sim;

    explicit Window(const QString &simArgs, quint16 qmxtype = 0)
        : f(qmxtype), sim(SimTest::options(args(simArgs)))
    {
        f.session.channel = &sim;
        auto *transfers = WindowWiring::attachTransfer(*f.child);
        // A sleep that does nothing keeps the download's pauses from slowing the test.
        transfers->setSleep([](int) {});
        auto *position = WindowWiring::attachPosition(*f.child);
        position->setSleep([](int) {});
        WindowWiring::attachLinearity(*f.child);
    }
    bool start()
    {
        if (!f.child->start())
            return false;
        // The timer is stopped before the log is cleared, so position polling cannot slip requests
        // in among those of a download.
        f.child->stopPositionTimer();
        sim.clearRequests();
        return true;
    }
    void typeOffset(const QString &text)
    {
        QLineEdit *box = f.child->generalPage()->offsetEdit();
        // clear() emits no textEdited; the key clicks that follow do, so the new value arrives as
        // a user's edit would.
        box->clear();
        QTest::keyClicks(box, text);
    }
    // The codes sent after "WP".
    QStringList afterWriteProtect() const
    {
        // Drops the two-character prefix, so "$1WE" becomes "WE". The last "WP" is the one that
        // counts. If it ends the log the result is empty, which is what a download without
        // verification must give; the "no WP" entry keeps a download that never got that far from
        // passing as that case.
        QStringList codes;
        for (const QString &request : sim.requests())
            codes << request.mid(2);
        const qsizetype wp = codes.lastIndexOf(QStringLiteral("WP"));
        return wp < 0 ? QStringList {QStringLiteral("no WP")} : codes.mid(wp + 1);
    }
};

QString settingsOwner()
{
    return QCoreApplication::applicationName();
}

} // namespace

void VerifyDownloadTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// Every test starts as a first run: nothing remembered, verify on.
void VerifyDownloadTest::init()
{
    // Uses the same organization and application name as the check in checkItemRemembered(), so a
    // choice left by an earlier row or test cannot leak into the next.
    QSettings(settingsOwner(), settingsOwner()).clear();
}

void VerifyDownloadTest::readBackAfterWriteProtect_data()
{
    QTest::addColumn<bool>("verify");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("verify on") << true << strings({"Rd", "Ru", "RP", "RS", "Rz", "RZ", "RO", "RG"});
    QTest::newRow("verify off") << false << QStringList();
}

// A unit that holds what it was sent: the reads come after "WP", nothing is
// shown, and the document is current. Off, the download is as without it.
void VerifyDownloadTest::readBackAfterWriteProtect()
{
    QFETCH(bool, verify);
    QFETCH(QStringList, after);
    Window w(QStringLiteral("--model R --enable none"));
    QVERIFY(w.start());
    // init() has left the setting at its default of on, so one trigger turns it off.
    if (!verify)
        w.f.child->findChild<QAction *>(QStringLiteral("menuverify"))->trigger();
    w.typeOffset(QStringLiteral("1.5"));
    w.f.child->findChild<QAction *>(QStringLiteral("menudisplaydownload"))->trigger();
    QCOMPARE(w.afterWriteProtect(), after);
    QCOMPARE(w.sim.requests().first(), QStringLiteral("$1WE"));
    QVERIFY(w.f.messages.isEmpty());
    QCOMPARE(w.f.status(), QStringLiteral("Data Current"));
}

void VerifyDownloadTest::differenceShowsWarning_data()
{
    QTest::addColumn<QString>("sim");
    QTest::addColumn<QString>("line"); // of the box, after its heading

    // RO is the offset's read: 1.5 is typed and sent, but the simulator answers 7, so the box must
    // quote both values.
    QTest::newRow("unit keeps another value")
        << QStringLiteral("--model R --enable none --answer RO=7")
        << QStringLiteral("Offset: sent \"1.5\", read back \"7\"");
    // A refused read has no value to quote, and it must count as a difference rather than be
    // passed over.
    QTest::newRow("read-back refused")
        << QStringLiteral("--model R --enable none --refuse RO")
        << QStringLiteral("Offset: sent \"1.5\", read back refused");
}

// A real modal box, answered as the user would.
void VerifyDownloadTest::differenceShowsWarning()
{
    QFETCH(QString, sim);
    QFETCH(QString, line);
    Window w(sim);
    // With the hook emptied, the warning opens as a message box that MessageBoxAnswerer can record
    // and close. This comes after the Window is built, so no hook set during construction stays in
    // force.
    Dialogs::setHook({});
    MessageBoxAnswerer boxes;
    QVERIFY(w.start());
    // Boxes seen during start() are left out of the count; the download must add exactly one.
    const qsizetype before = boxes.seen().size();
    w.typeOffset(QStringLiteral("1.5"));
    w.f.child->findChild<QAction *>(QStringLiteral("menudisplaydownload"))->trigger();
    QCOMPARE(boxes.seen().size(), before + 1);
    const MessageBoxAnswerer::Seen &box = boxes.seen().last();
    QCOMPARE(box.title, QStringLiteral("Warning"));
    QCOMPARE(box.text,
             QStringLiteral("The QMX does not hold the setup that was sent. Read back after the "
                            "download:\n")
                 + line);
    QCOMPARE(w.f.status(), QStringLiteral("Data Incomplete"));
    // All eight reads still go out. RO is the seventh, so neither a wrong value nor a refusal
    // there may stop RG from following.
    QCOMPARE(w.afterWriteProtect().size(), 8);
    QVERIFY(w.f.child->isEnabled());
}

void VerifyDownloadTest::linearityReadBack_data()
{
    QTest::addColumn<QString>("sim");
    QTest::addColumn<bool>("verify");
    QTest::addColumn<QStringList>("after");
    // Expected title and text joined by "|"; empty means that no box may appear.
    QTest::addColumn<QString>("box");

    const QString unit = QStringLiteral("--model R-LIN --enable none");
    QTest::newRow("unit holds the table") << unit << true << strings({"RB", "RB2", "RB3"})
                                          << QString();
    QTest::newRow("verify off") << unit << false << QStringList() << QString();
    // RB3 answers for the second point, linpoints[1], so the altered 2.5 is reported as
    // "Breakpoint 2" against the 2.2 sent.
    QTest::newRow("unit holds another row")
        << unit + QStringLiteral(" --answer RB3=2,2.5") << true << strings({"RB", "RB2", "RB3"})
        << QStringLiteral("Warning|The QMX does not hold the breakpoints that were sent. Read "
                          "back after the download:\nBreakpoint 2: sent \"2, 2.2\", read back "
                          "\"2, 2.5\"");
}

void VerifyDownloadTest::linearityReadBack()
{
    QFETCH(QString, sim);
    QFETCH(bool, verify);
    QFETCH(QStringList, after);
    QFETCH(QString, box);
    Window w(sim, DeviceType::typelinear);
    Dialogs::setHook({});
    MessageBoxAnswerer boxes;
    QVERIFY(w.start());
    // Set after the window exists, so the "verify off" row also requires a download to heed a
    // change made since construction.
    VerifySetting::set(verify);
    BreakpointTable &table = w.f.document().breakpoints();
    // Two points lead to the three expected reads RB, RB2 and RB3; changing the count means
    // changing the rows.
    table.numpts = 2;
    table.linpoints[0] = {1, 1.1};
    table.linpoints[1] = {2, 2.2};
    // Taken after the table is filled and before the download: a linearity download that verifies
    // must leave the setup document's state as it was.
    const SetupDocument::State state = w.f.document().state();
    w.f.child->findChild<QAction *>(QStringLiteral("menulindown"))->trigger();
    QCOMPARE(w.afterWriteProtect(), after);
    if (box.isEmpty()) {
        QVERIFY(boxes.seen().isEmpty());
        QCOMPARE(w.f.document().state(), state);
    } else {
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen().at(0).title + QLatin1Char('|') + boxes.seen().at(0).text, box);
        QCOMPARE(w.f.status(), QStringLiteral("Data Incomplete"));
    }
}

// On at first; the user's choice holds for the next window (the next run).
void VerifyDownloadTest::checkItemRemembered()
{
    {
        // The inner scopes destroy the first window before the second is built, so the choice can
        // pass between them only through what was stored.
        Window w(QStringLiteral("--model R --enable none"));
        QAction *item = w.f.child->findChild<QAction *>(QStringLiteral("menuverify"));
        QVERIFY(item->isCheckable());
        QCOMPARE(item->text(), QStringLiteral("&Verify After Download"));
        QVERIFY(item->isChecked());
        item->trigger();
        QVERIFY(!item->isChecked());
    }
    QVERIFY(!VerifySetting::isOn());
    {
        Window w(QStringLiteral("--model R --enable none"));
        QAction *item = w.f.child->findChild<QAction *>(QStringLiteral("menuverify"));
        QVERIFY(!item->isChecked());
        // Turns the item back on, so that storing "on" is tested as well as storing "off".
        item->trigger();
    }
    QVERIFY(VerifySetting::isOn());
    const QSettings settings(settingsOwner(), settingsOwner());
    // A missing key would read as false here, so this proves that "on" was written; isOn() alone
    // would also be true by default.
    QCOMPARE(settings.value(QStringLiteral("transfer/verifyAfterDownload")).toBool(), true);
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(VerifyDownloadTest)
#include "tst_verifydownload.moc"
