#include "gui/app/windowwiring.h"
#include "mainwindow/mainwindowfixture.h"
#include "simtest.h"
#include "transfer/guiprobechannel.h"

#include "gui/position/positioncontroller.h"
#include "core/position/zerooperation.h"
#include "gui/setup/generalpage.h"
#include "gui/widgets/limitindicator.h"
#include "gui/widgets/positionreadout.h"
#include "core/shared/numbers.h"
#include "gui/transfer/transfercontroller.h"

#include <QLineEdit>
#include <QPushButton>

// The read-out, the limit indicators and the zero button of the main window
// against a simulated unit.
class PositionGuiTest : public QObject
{
    Q_OBJECT

private slots:
    void readout_data();
    void readout();
    void limitOrder();
    void tabChosenWhilePositionWaits_data();
    void tabChosenWhilePositionWaits();
    void zero_data();
    void zero();
    void zeroFailure_data();
    void zeroFailure();
    void zeroOffsetLost();
    void tickWhileBusy();
    void silentReadout_data();
    void silentReadout();
};

namespace {

const QColor On(238, 0, 0);
const QColor Off(85, 0, 0);
const QColor Black(0, 0, 0);
// In a data row: no scripted reply, the unit answers itself.
const QString Unit = QStringLiteral("(unit)");

QStringList args(const char *line)
{
    return QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A main window on a simulated unit with both controllers attached.
struct Window
{
    MainWindowFixture f;
    SimChannel sim;
    GuiProbeChannel probe {sim};
    QList<int> pauses;
    PositionController *position = nullptr;
    QDateTime now = QDateTime(QDate(2026, 3, 4), QTime(10, 0, 0));

    explicit Window(const QStringList &simArgs) : sim(SimTest::options(simArgs))
    {
        f.session.channel = &probe;
        probe.setWindow(f.child.get());
        (WindowWiring::attachTransfer(*f.child))->setSleep([](int) {});
        position = WindowWiring::attachPosition(*f.child);
        position->setSleep([this](int ms) { pauses << ms; });
        position->setClock([this] { return now; });
    }
    explicit Window(const char *simArgs) : Window(args(simArgs)) {}
    void store(const QStringList &requests)
    {
        for (const QString &request : requests)
            sim.sendmessage(request);
    }
    bool start()
    {
        const bool started = f.child->start();
        probe.clear();
        return started;
    }
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            emit f.child->positionTick();
    }
    QList<QColor> colours() const
    {
        QList<QColor> list;
        for (int k = 0; k < 5; ++k)
            list << f.child->limitIndicator(k)->color();
        return list;
    }
    QLineEdit *offsetEdit() const { return f.child->generalPage()->offsetEdit(); }
    QString storedOffset() { return sim.line().storedSetup(1).value(QStringLiteral("RO")); }
};

} // namespace

void PositionGuiTest::readout_data()
{
    QTest::addColumn<QString>("reply"); // Unit: the unit's own
    QTest::addColumn<QString>("places");
    QTest::addColumn<QString>("shown");
    QTest::newRow("unit's reply, 2 places") << Unit << "2" << "5.00 ";
    QTest::newRow("3 places") << "12.3456" << "3" << "12.346 ";
    QTest::newRow("0 places") << "12.3456" << "0" << "12. ";
    QTest::newRow("no number") << "12.3456" << "" << "12. ";
    QTest::newRow("negative") << "-0.5" << "2" << "-0.50 ";
    QTest::newRow("lone minus") << "-" << "3" << "0.000 ";
    QTest::newRow("negative places") << "12.3456" << "-2" << "12. ";
    QTest::newRow("time-out keeps") << "TIMEOUT ERROR" << "3" << "7.000 ";
    QTest::newRow("refusal keeps") << "COMMAND ERROR" << "3" << "7.000 ";
    QTest::newRow("plus keeps") << "+1.5" << "3" << "7.000 ";
    QTest::newRow("point keeps") << ".5" << "3" << "7.000 ";
    QTest::newRow("empty keeps") << "" << "3" << "7.000 ";
}

// The unit's own Places decides, not the box nor an edit that was not
// downloaded; one request per tick off the limits page.
void PositionGuiTest::readout()
{
    QFETCH(QString, reply);
    QFETCH(QString, places);
    QFETCH(QString, shown);
    Window w("--model R-LA --enable none --position 5");
    QVERIFY(w.start());
    if (reply != Unit)
        w.probe.script(QStringLiteral("RD"), reply);
    SetupRecord unit = w.f.document().record();
    unit.Places = places;
    w.f.load(unit);
    SetupRecord edited = unit;
    edited.Places = QStringLiteral("5");
    w.f.document().applyEdits(edited);
    w.f.child->generalPage()->decimalPlacesEdit()->setText(QStringLiteral("6"));
    w.f.child->positionReadout()->setText(QStringLiteral("7.000 "));
    w.tick();
    QCOMPARE(w.f.child->positionReadout()->text(), shown);
    QCOMPARE(w.probe.codes(), strings({"RD"}));
}

// One switch per tick, 2, 3, 4, 5, 1, only on the limits page, each after that
// tick's position request; another page pauses the cycle.
void PositionGuiTest::limitOrder()
{
    Window w("--model R-LA --enable none --position 5");
    QVERIFY(w.start());
    QCOMPARE(w.colours(), (QList<QColor>{Black, Black, Black, Black, Black}));
    w.f.child->chooseTab(QStringLiteral("limits"));
    w.tick(3);
    QCOMPARE(w.probe.codes(), strings({"RD", "RL2V", "RD", "RL3V", "RD", "RL4V"}));
    // Switch 3 covers 4..6 inches.
    QCOMPARE(w.colours(), (QList<QColor>{Black, Off, On, Off, Black}));
    QCOMPARE(w.f.child->positionReadout()->text(), QStringLiteral("5.000 "));

    w.probe.clear();
    w.f.child->chooseTab(QStringLiteral("general"));
    w.tick(2);
    QCOMPARE(w.probe.codes(), strings({"RD", "RD"}));

    w.probe.clear();
    w.f.child->chooseTab(QStringLiteral("limits"));
    w.probe.script(QStringLiteral("RL2V"), QStringLiteral("on"));
    w.tick(3);
    QCOMPARE(w.probe.codes(), strings({"RD", "RL5V", "RD", "RL1V", "RD", "RL2V"}));
    // "on" is not "ON": switch 2 keeps its colour.
    QCOMPARE(w.colours(), (QList<QColor>{Off, Off, On, Off, Off}));
}

void PositionGuiTest::tabChosenWhilePositionWaits_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("during");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("to the limits tab") << "general" << "limits" << strings({"RD", "RL2V"});
    QTest::newRow("away from the limits tab") << "limits" << "general" << strings({"RD"});
}

// Whether a limit switch is polled depends on the tab shown when the position
// reply is in, not when the tick began.
void PositionGuiTest::tabChosenWhilePositionWaits()
{
    QFETCH(QString, before);
    QFETCH(QString, during);
    QFETCH(QStringList, codes);
    Window w("--model R-LA --enable none --position 5");
    QVERIFY(w.start());
    w.f.child->chooseTab(before);
    w.probe.during(QStringLiteral("RD"), [&] { w.f.child->chooseTab(during); });
    w.tick();
    QCOMPARE(w.f.child->selectedTabKey(), during);
    QCOMPARE(w.probe.codes(), codes);
    QCOMPARE(w.f.child->positionReadout()->text(), QStringLiteral("5.000 "));
}

void PositionGuiTest::zero_data()
{
    QTest::addColumn<QString>("dirsense");
    QTest::addColumn<QString>("magnet");
    QTest::addColumn<QString>("reply"); // Unit: the unit's own
    QTest::addColumn<QString>("offset");
    QTest::newRow("POS keeps the text") << "POS" << "12.5" << Unit << "12.500";
    QTest::newRow("NEG negates") << "NEG" << "3.25" << Unit << "3.25";
    QTest::newRow("NEG short text") << "NEG" << "5" << "0.25" << "-.25";
    QTest::newRow("POS trailing zeros") << "POS" << "5" << "12.500" << "12.500";
}

// The new offset reaches the unit, the record and the box; the setup is not
// marked changed, and the unit then shows zero.
void PositionGuiTest::zero()
{
    QFETCH(QString, dirsense);
    QFETCH(QString, magnet);
    QFETCH(QString, reply);
    QFETCH(QString, offset);
    Window w(args("--model R --enable none") << QStringLiteral("--position") << magnet);
    w.store({QStringLiteral("$1WE"), QStringLiteral("$1Sd") + dirsense, QStringLiteral("$1SO1.0"),
             QStringLiteral("$1WP")});
    QVERIFY(w.start());
    QCOMPARE(w.f.document().record().dirsense, dirsense);
    if (reply != Unit)
        w.probe.script(QStringLiteral("RD"), reply);

    w.f.child->zeroButton()->click();
    QCOMPARE(w.probe.codes(),
             QStringList({QStringLiteral("RO"), QStringLiteral("WE"), QStringLiteral("SO0.0"),
                          QStringLiteral("RD"), QStringLiteral("SO") + offset,
                          QStringLiteral("WP")}));
    for (const GuiProbeChannel::Snapshot &s : w.probe.snapshots())
        QVERIFY2(!s.enabled && !s.timer && !s.bar, qPrintable(s.code));
    QCOMPARE(w.pauses, (QList<int>{50, 250, 20}));
    QVERIFY(w.f.child->isEnabled());
    QVERIFY(w.f.child->positionTimer()->isActive());
    QCOMPARE(w.f.document().record().Offset, offset);
    QCOMPARE(w.f.document().unitRecord().Offset, offset);
    QCOMPARE(w.offsetEdit()->text(), offset);
    QCOMPARE(w.f.status(), QStringLiteral("Data Current"));
    QCOMPARE(w.storedOffset(), offset);
    QVERIFY(w.f.messages.isEmpty());
    if (reply == Unit) {
        QVERIFY(w.sim.sendmessage(QStringLiteral("$1RD")));
        QCOMPARE(Numbers::leadingNumber(w.sim.reply()), 0.0);
    }
}

void PositionGuiTest::zeroFailure_data()
{
    QTest::addColumn<QString>("record"); // the record's Offset at the click
    QTest::addColumn<QString>("offsetReply"); // Unit: the unit's own
    QTest::addColumn<QString>("positionReply");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("message");

    const QStringList restored = strings({"RO", "WE", "SO0.0", "RD", "SO2.5", "WP"});
    const QString noPosition = ZeroOperation::failureMessage();
    const QString noOffset = ZeroOperation::offsetMissingMessage();
    // The unit's offset is 2.5 in every row.
    QTest::newRow("position time-out") << "2.5" << Unit << "TIMEOUT ERROR" << restored
                                       << noPosition;
    QTest::newRow("position refused") << "2.5" << Unit << "COMMAND ERROR" << restored
                                      << noPosition;
    QTest::newRow("position not a number") << "2.5" << Unit << "+2.5" << restored << noPosition;
    QTest::newRow("position empty") << "2.5" << Unit << "" << restored << noPosition;
    // A file opened since the upload, or an upload whose offset read failed:
    // the unit gets its own offset back, not the record's.
    QTest::newRow("record from a file") << "7.5" << Unit << "TIMEOUT ERROR" << restored
                                        << noPosition;
    QTest::newRow("record holds an error word") << "TIMEOUT ERROR" << Unit << "TIMEOUT ERROR"
                                                << restored << noPosition;
    // Without the unit's offset nothing is zeroed.
    QTest::newRow("offset time-out") << "7.5" << "TIMEOUT ERROR" << Unit << strings({"RO"})
                                     << noOffset;
    QTest::newRow("offset refused") << "7.5" << "COMMAND ERROR" << Unit << strings({"RO"})
                                    << noOffset;
    QTest::newRow("offset not a number") << "7.5" << "OK" << Unit << strings({"RO"}) << noOffset;
}

// A zero that fails leaves the unit with the offset it had before the click,
// read from the unit itself, and says so; record and box stay as they were.
void PositionGuiTest::zeroFailure()
{
    QFETCH(QString, record);
    QFETCH(QString, offsetReply);
    QFETCH(QString, positionReply);
    QFETCH(QStringList, codes);
    QFETCH(QString, message);
    Window w("--model R --enable none --position 5");
    w.store(strings({"$1WE", "$1SO2.5", "$1WP"}));
    QVERIFY(w.start());
    SetupRecord edited = w.f.document().record();
    edited.Offset = record;
    w.f.document().applyEdits(edited);
    w.offsetEdit()->setText(record);
    const QString status = w.f.status();
    if (offsetReply != Unit)
        w.probe.script(QStringLiteral("RO"), offsetReply);
    if (positionReply != Unit)
        w.probe.script(QStringLiteral("RD"), positionReply);

    w.f.child->zeroButton()->click();
    QCOMPARE(w.probe.codes(), codes);
    QCOMPARE(w.f.messages, QStringList(Dialogs::applicationTitle() + QLatin1Char('|') + message));
    QCOMPARE(w.storedOffset(), QStringLiteral("2.5"));
    QCOMPARE(w.f.document().record().Offset, record);
    QCOMPARE(w.f.document().unitRecord().Offset, QStringLiteral("2.5"));
    QCOMPARE(w.offsetEdit()->text(), record);
    QCOMPARE(w.f.status(), status);
    QVERIFY(w.f.child->isEnabled());
    QVERIFY(w.f.child->positionTimer()->isActive());
}

// The position is no number and the unit's own offset cannot be written
// back: the box says the unit may now run with 0, and the editor no longer
// passes for the unit's setup.
void PositionGuiTest::zeroOffsetLost()
{
    Window w("--model R --enable none --position 5");
    w.store(strings({"$1WE", "$1SO2.5", "$1WP"}));
    QVERIFY(w.start());
    QCOMPARE(w.f.status(), QStringLiteral("Data Current"));
    w.probe.script(QStringLiteral("RD"), QStringLiteral("-x"));
    w.probe.script(QStringLiteral("SO2.5"), QStringLiteral("TIMEOUT ERROR"));
    w.f.child->zeroButton()->click();
    QCOMPARE(w.f.messages, QStringList(Dialogs::applicationTitle() + QLatin1Char('|')
                                       + ZeroOperation::offsetLostMessage()));
    QCOMPARE(w.f.status(), QStringLiteral("Data Incomplete"));
    QVERIFY(w.f.child->positionTimer()->isActive());
}

// A tick never starts a second exchange inside its own: a tick that falls
// due while one is on the line is dropped, and the limit cycle goes on where
// it was.
void PositionGuiTest::tickWhileBusy()
{
    Window w("--model R-LA --enable none --position 5");
    QVERIFY(w.start());
    w.f.child->chooseTab(QStringLiteral("limits"));
    w.probe.during(QStringLiteral("RD"), [&] { w.tick(); });
    w.tick();
    QCOMPARE(w.probe.codes(), strings({"RD", "RL2V"}));
    QVERIFY(w.probe.refused().isEmpty());

    w.probe.clear();
    w.tick();
    QCOMPARE(w.probe.codes(), strings({"RD", "RL3V"}));
    QCOMPARE(w.f.child->positionReadout()->text(), QStringLiteral("5.000 "));
}

namespace {
// Pixels of the read-out's text drawn in `colour`.
int pixelsOf(QWidget *readout, const QColor &colour)
{
    const QImage image = readout->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    }
    return count;
}
} // namespace

void PositionGuiTest::silentReadout_data()
{
    QTest::addColumn<int>("stepMs"); // clock between silent ticks
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("grey");
    QTest::newRow("just under a second") << 125 << 7 << false;
    QTest::newRow("a second") << 125 << 8 << true;
    QTest::newRow("five seconds") << 125 << 40 << true;
    // A timer stopped for a transfer is no silence of the unit.
    QTest::newRow("first tick after a pause") << 5000 << 1 << false;
}

// A second without a valid reply greys the read-out, still readable on its
// dark red, with the time of the last reply in its tooltip; the next reply
// brings the colour and the usual tooltip back.
void PositionGuiTest::silentReadout()
{
    QFETCH(int, stepMs);
    QFETCH(int, steps);
    QFETCH(bool, grey);
    Window w("--model R-LA --enable none --position 5");
    QVERIFY(w.start());
    auto *readout = qobject_cast<PositionReadout *>(w.f.child->positionReadout());
    const QString usualTip = readout->toolTip();
    const QColor red(192, 0, 0);
    w.tick();
    QVERIFY(!readout->isSilent());
    // The frame stays red; the text's pixels go grey.
    const int redText = pixelsOf(readout, red);
    w.probe.script(QStringLiteral("RD"), QStringLiteral("TIMEOUT ERROR"));
    for (int i = 0; i < steps; ++i) {
        w.now = w.now.addMSecs(stepMs);
        w.tick();
    }
    QCOMPARE(readout->isSilent(), grey);
    QCOMPARE(readout->text(), QStringLiteral("5.000 ")); // the last position stays
    QCOMPARE(readout->toolTip(), grey ? QStringLiteral("No reply from the QMX since 10:00:00") : usualTip);
    QCOMPARE(pixelsOf(readout, PositionReadout::silentColor()) > 20, grey);
    QCOMPARE(pixelsOf(readout, red) == redText, !grey);

    w.probe.script(QStringLiteral("RD"), QStringLiteral("6.5"));
    w.now = w.now.addMSecs(125);
    w.tick();
    QVERIFY(!readout->isSilent());
    QCOMPARE(readout->toolTip(), usualTip);
    QVERIFY(pixelsOf(readout, red) > 0);
    QCOMPARE(pixelsOf(readout, PositionReadout::silentColor()), 0);
}

QTEST_MAIN(PositionGuiTest)
#include "tst_positioncontroller.moc"
