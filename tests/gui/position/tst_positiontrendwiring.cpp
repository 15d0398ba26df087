#include "gui/app/windowwiring.h"
#include "mainwindow/mainwindowfixture.h"
#include "simtest.h"
#include "transfer/guiprobechannel.h"

#include "gui/position/positioncontroller.h"
#include "core/position/positionhistory.h"
#include "gui/position/positiontrendplot.h"
#include "gui/position/positiontrendwindow.h"
#include "gui/setup/generalpage.h"
#include "gui/transfer/transfercontroller.h"

#include <QMenu>
#include <QValueAxis>
#include <QTemporaryDir>

// The position trend window inside the main window: opened from the View
// menu, fed by the window's own position polling against a simulated unit,
// in the setup's unit.
class PositionTrendWiringTest : public QObject
{
    Q_OBJECT

private slots:
    void menuItemOpensWindow();
    void recordsFromPolling_data();
    void recordsFromPolling();
    void unitFollowsSetup_data();
    void unitFollowsSetup();
    void samplesKeepTheirUnit();
    void limitStates();
};

namespace {

using Limit = PositionHistory::Limit;

// A main window on a simulated unit with its transfer and position
// controllers, as the program attaches them.
struct Window
{
    MainWindowFixture f;
    SimChannel sim;
    GuiProbeChannel probe {sim};
    PositionController *position;

    explicit Window(const char *simArgs)
        : sim(SimTest::options(QString::fromLatin1(simArgs).split(QLatin1Char(' '))))
    {
        f.session.channel = &probe;
        probe.setWindow(f.child.get());
        (WindowWiring::attachTransfer(*f.child))->setSleep([](int) {});
        position = WindowWiring::attachPosition(*f.child);
    }
    bool start()
    {
        const bool started = f.child->start();
        probe.clear();
        return started;
    }
    PositionTrendWindow *trend() const
    {
        // The one the controller made, and a child of the main window.
        auto *found = f.child->findChild<PositionTrendWindow *>();
        if (!found || found != position->trendWindow())
            qFatal("no trend window of the main window");
        return found;
    }
    void tick(int times)
    {
        for (int i = 0; i < times; ++i)
            emit f.child->positionTick();
    }
};

} // namespace

// "Position &Trend" ends the View menu and shows the window, which exists
// hidden from the start.
void PositionTrendWiringTest::menuItemOpensWindow()
{
    Window w("--model R-LA --enable none --position 5");
    QVERIFY(w.start());
    QAction *item = w.f.child->findChild<QAction *>(QStringLiteral("menutrend"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("Position &Trend"));
    const QList<QAction *> view = w.f.find<QMenu>("menuview")->actions();
    QCOMPARE(view.last(), item);
    QCOMPARE(view.first(), w.f.child->findChild<QAction *>(QStringLiteral("menucomm")));

    PositionTrendWindow *trend = w.trend();
    QVERIFY(!trend->isVisible());
    item->trigger();
    QVERIFY(trend->isVisible());
    QVERIFY(trend->isWindow());
    QCOMPARE(trend->windowTitle(), QStringLiteral("Position Trend"));
    QVERIFY(w.f.messages.isEmpty());
}

void PositionTrendWiringTest::recordsFromPolling_data()
{
    QTest::addColumn<bool>("open");
    QTest::newRow("window hidden") << false;
    QTest::newRow("window open") << true;
}

// The position timer's own requests feed the window: one sample per position
// reply, and not one request more whether the window is shown or not.
void PositionTrendWiringTest::recordsFromPolling()
{
    QFETCH(bool, open);
    Window w("--model R-LA --enable none --position 5");
    QVERIFY(w.start());
    QVERIFY(w.f.child->positionTimer()->isActive());
    if (open)
        w.f.child->findChild<QAction *>(QStringLiteral("menutrend"))->trigger();
    const int before = w.trend()->history().size();
    QTRY_VERIFY_WITH_TIMEOUT(w.trend()->history().size() - before >= 4, 5000);
    w.f.child->stopPositionTimer();

    const PositionHistory &history = w.trend()->history();
    const int samples = history.size() - before;
    QCOMPARE(w.probe.codes(), QStringList(samples, QStringLiteral("RD")));
    QVERIFY(w.probe.refused().isEmpty());
    for (int i = before; i < history.size(); ++i)
        QCOMPARE(history.at(i).position, 5.0);
    QVERIFY(history.latest().ms > history.at(before).ms);
}

void PositionTrendWiringTest::unitFollowsSetup_data()
{
    QTest::addColumn<QString>("stored"); // the unit's Units before the upload
    QTest::addColumn<int>("chosen"); // entry chosen afterwards; -1 none
    QTest::addColumn<QString>("unit");
    QTest::newRow("inches from the unit") << "IN" << -1 << "Inches";
    QTest::newRow("millimeters from the unit") << "MM" << -1 << "Millimeters";
    QTest::newRow("centimeters from the unit") << "CM" << -1 << "Centimeters";
    // A choice in the editor is not the unit's until it is downloaded.
    QTest::newRow("millimeters chosen") << "IN" << 1 << "Inches";
    QTest::newRow("centimeters chosen") << "MM" << 2 << "Millimeters";
    QTest::newRow("inches chosen") << "CM" << 0 << "Centimeters";
}

// The unit on the axis and in the table is the unit's own: after the
// start-up upload and after "&Upload from QMX", not the editor's choice.
void PositionTrendWiringTest::unitFollowsSetup()
{
    QFETCH(QString, stored);
    QFETCH(int, chosen);
    QFETCH(QString, unit);
    Window w("--model R --enable none --position 5");
    for (const QString &request : {QStringLiteral("$1WE"), QStringLiteral("$1Su") + stored,
                                   QStringLiteral("$1WP")})
        w.sim.sendmessage(request);
    QVERIFY(w.start());
    if (chosen >= 0)
        MainWindowFixture::choose(w.f.child->generalPage()->unitCombo(), chosen);
    QCOMPARE(w.trend()->unitText(), unit);

    // A later upload brings back the unit's own.
    w.f.child->upload();
    QCOMPARE(w.f.document().record().Units, stored);
    QCOMPARE(w.trend()->unitText(), w.f.child->generalPage()->unitCombo()->currentText());
}

// Millimeters chosen in the editor is not what the unit reads in: the samples
// stay in inches until the download, and those read before it keep their
// inches afterwards, on the axis and in the exported table.
void PositionTrendWiringTest::samplesKeepTheirUnit()
{
    Window w("--model R --enable none --position 5");
    QVERIFY(w.start());
    w.f.child->stopPositionTimer();
    PositionTrendWindow *trend = w.trend();
    w.f.child->findChild<QAction *>(QStringLiteral("menutrend"))->trigger();
    const PositionHistory &history = trend->history();
    const auto unitOf = [&history](int i) { return history.units().value(history.at(i).unit); };
    w.tick(2);
    MainWindowFixture::choose(w.f.child->generalPage()->unitCombo(), 1);
    QCOMPARE(w.f.status(), QStringLiteral("Data Changed"));
    w.tick(2);
    QCOMPARE(history.size(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(unitOf(i), QStringLiteral("Inches"));
    QTRY_COMPARE(trend->plot()->positionAxis()->titleText(), QStringLiteral("Position (Inches)"));

    w.f.child->findChild<QAction *>(QStringLiteral("menudisplaydownload"))->trigger();
    QCOMPARE(w.f.status(), QStringLiteral("Data Current"));
    w.f.child->stopPositionTimer();
    w.tick(2);
    QCOMPARE(history.size(), 6);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(unitOf(i), QStringLiteral("Inches"));
    QCOMPARE(unitOf(4), QStringLiteral("Millimeters"));
    QCOMPARE(history.at(4).position, 127.0); // the unit now reads in millimetres
    QTRY_COMPARE(trend->plot()->positionAxis()->titleText(),
                 QStringLiteral("Position (Inches, Millimeters)"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trend.csv"));
    QVERIFY(trend->exportCsv(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.value(0), QByteArray("Time (s),Position,Limit 1,Limit 2,Limit 3,Limit 4,Limit 5,Unit"));
    QVERIFY2(lines.value(1).endsWith(",5,,,,,,Inches"), lines.value(1).constData());
    QVERIFY2(lines.value(6).endsWith(",127,,,,,,Millimeters"), lines.value(6).constData());
}

// On the limits page each tick's switch answer reaches the trend, and the
// samples after it carry the states (switch 3 covers 4..6 inches).
void PositionTrendWiringTest::limitStates()
{
    Window w("--model R-LA --enable none --position 5");
    QVERIFY(w.start());
    w.f.child->stopPositionTimer();
    w.f.child->chooseTab(QStringLiteral("limits"));
    const int before = w.trend()->history().size();
    w.tick(4);
    QCOMPARE(w.probe.codes(), strings({"RD", "RL2V", "RD", "RL3V", "RD", "RL4V", "RD", "RL5V"}));
    const PositionHistory &history = w.trend()->history();
    QCOMPARE(history.size(), before + 4);
    const PositionHistory::Limits none {};
    QCOMPARE(history.at(before).limits, none);
    const PositionHistory::Limits known {Limit::Unknown, Limit::Off, Limit::On, Limit::Off,
                                         Limit::Unknown};
    QCOMPARE(history.latest().limits, known);
}

QTEST_MAIN(PositionTrendWiringTest)
#include "tst_positiontrendwiring.moc"
