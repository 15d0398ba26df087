#include "gui/app/windowwiring.h"
#include "mainwindow/mainwindowfixture.h"
#include "platform/messageboxanswerer.h"
#include "threadedlinefixture.h"

#include "core/link/exchangerecorder.h"
#include "core/position/zerooperation.h"
#include "gui/position/positioncontroller.h"
#include "gui/setup/generalpage.h"
#include "gui/widgets/limitindicator.h"
#include "gui/widgets/positionreadout.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// The read-out, the limit indicators and the zero button of the main window
// on the program's own threaded line to a simulated unit on a pty: the
// ticks and the zero run as jobs on the line's thread while the window
// stays live.
class PositionLineTest : public QObject
{
    Q_OBJECT

private slots:
    void ticksUpdateTheWindow();
    void ticksNeverPileUp();
    void zero_data();
    void zero();
    void boxFromTheZeroLetsTicksRun();
    void zeroSaysWhatTheUnitHolds_data();
    void zeroSaysWhatTheUnitHolds();
};

namespace {

const QColor Off(85, 0, 0);

QStringList args(const char *line)
{
    return QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The session's record, line by line.
struct Record : ExchangeRecorder
{
    void record(const QString &line) override { lines << line; }
    QStringList lines;
};

// A main window with its position controller on the threaded line.
struct LineWindow
{
    ThreadedLineFixture line;
    Record record;
    MainWindowFixture f;
    PositionController *position = nullptr;

    bool start(const QStringList &simArgs)
    {
        QString error;
        if (!line.start(simArgs, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        f.session.line = line.line.get();
        line.line->setRecorder(&record);
        position = WindowWiring::attachPosition(*f.child);
        SetupRecord unit = f.document().record();
        unit.Places = QStringLiteral("3");
        f.load(unit);
        return true;
    }
    QStringList requests() const { return line.host->requests(); }
    QString readoutText() const { return f.child->positionReadout()->text(); }
    PositionReadout *readout() const
    {
        return qobject_cast<PositionReadout *>(f.child->positionReadout());
    }
    void tick() { emit f.child->positionTick(); }
};

} // namespace

// A tick's answers reach the read-out and the indicator of its switch once
// its job is done; the limits tab is looked at by the job.
void PositionLineTest::ticksUpdateTheWindow()
{
    LineWindow w;
    QVERIFY(w.start(args("--model R-LA --enable none --position 5")));
    w.f.child->chooseTab(QStringLiteral("limits"));
    w.tick();
    QCOMPARE(w.line.line->pending(), 1);
    QTRY_COMPARE(w.readoutText(), QStringLiteral("5.000 "));
    QTRY_COMPARE(w.f.child->limitIndicator(1)->color(), Off);
    QVERIFY(w.line.waitIdle());
    QCOMPARE(w.requests(), strings({"$1RD", "$1RL2V"}));
    QVERIFY(!w.readout()->isSilent());

    w.line.host->clearRequests();
    w.f.child->chooseTab(QStringLiteral("general"));
    w.line.host->withLine([](SimLine &line) { line.holdMagnet(1, 7.25); });
    w.tick();
    QTRY_COMPARE(w.readoutText(), QStringLiteral("7.250 "));
    QVERIFY(w.line.waitIdle());
    QCOMPARE(w.requests(), strings({"$1RD"}));
}

// A tick that falls due while the last tick or another job is still pending
// is dropped, not queued: the line never carries a backlog of ticks.
void PositionLineTest::ticksNeverPileUp()
{
    LineWindow w;
    QVERIFY(w.start(args("--model R-LA --enable none --position 5 --delay 100")));
    w.f.child->chooseTab(QStringLiteral("limits"));
    for (int i = 0; i < 5; ++i)
        w.tick();
    QCOMPARE(w.line.line->pending(), 1);
    QVERIFY(w.line.waitIdle());
    QCOMPARE(w.requests(), strings({"$1RD", "$1RL2V"}));

    // Another job holds the line: ticks meanwhile send nothing.
    w.line.host->clearRequests();
    bool done = false;
    w.line.line->run([](const LineAccess &) { QThread::msleep(300); }, [&done] { done = true; });
    for (int i = 0; i < 5; ++i) {
        w.tick();
        QTest::qWait(20);
    }
    QTRY_VERIFY(done);
    QVERIFY(w.line.waitIdle());
    QVERIFY(w.requests().isEmpty());
    // The cycle goes on where it was.
    w.tick();
    QVERIFY(w.line.waitIdle());
    QCOMPARE(w.requests(), strings({"$1RD", "$1RL3V"}));
}

void PositionLineTest::zero_data()
{
    QTest::addColumn<bool>("tickRunning"); // a tick's job holds the line at the click
    QTest::newRow("line free") << false;
    QTest::newRow("while a tick runs") << true;
}

// The zero runs as a job after whatever the line is doing; the window is
// held until it is done, then shows the new offset. A tick that was running
// at the click ends first, and no request of either is lost or refused.
void PositionLineTest::zero()
{
    QFETCH(bool, tickRunning);
    LineWindow w;
    QVERIFY(w.start(args("--model R --enable none --position 5 --delay 50")));
    if (tickRunning)
        w.tick();
    w.f.child->startPositionTimer();
    w.f.child->zeroButton()->click();
    QCOMPARE(w.line.line->pending(), tickRunning ? 2 : 1);
    QVERIFY(!w.f.child->isEnabled());
    QVERIFY(!w.f.child->positionTimer()->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(w.f.child->isEnabled(), 10000);
    QVERIFY(w.f.child->positionTimer()->isActive());
    w.f.child->stopPositionTimer();
    QVERIFY(w.line.waitIdle());

    QStringList expected = strings({"$1RO", "$1WE", "$1SO0.0", "$1RD", "$1SO5.000", "$1WP"});
    if (tickRunning)
        expected.prepend(QStringLiteral("$1RD"));
    QCOMPARE(w.requests().mid(0, expected.size()), expected);
    QCOMPARE(w.line.host->storedSetup(1).value(QStringLiteral("RO")), QStringLiteral("5.000"));
    QCOMPARE(w.f.document().unitRecord().Offset, QStringLiteral("5.000"));
    QCOMPARE(w.f.child->generalPage()->offsetEdit()->text(), QStringLiteral("5.000"));
    QVERIFY(w.f.messages.isEmpty());
    QCOMPARE(w.record.lines.filter(QStringLiteral("no reply")), QStringList());
}

// The zero's box is shown once its job is done, as a real box that blocks:
// the position timer runs again under it and the read-out follows the
// magnet while nobody answers.
void PositionLineTest::boxFromTheZeroLetsTicksRun()
{
    LineWindow w;
    QVERIFY(w.start(args("--model R --enable none --position 5 --refuse RO")));
    Dialogs::setHook({});
    bool followed = false;
    QString boxText;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (boxText.isEmpty()) {
            boxText = box->text();
            w.line.host->withLine([](SimLine &line) { line.holdMagnet(1, 6.5); });
        }
        if (w.readoutText() == QLatin1String("6.500 ")) {
            followed = true;
            QTest::keyClick(box, Qt::Key_Enter);
        }
    });
    look.start();
    // Nobody answers: a box still open after this long gets its Enter anyway.
    QTimer::singleShot(10000, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Enter);
    });
    w.f.child->zeroButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!boxText.isEmpty() && !QApplication::activeModalWidget(), 15000);
    QCOMPARE(boxText, ZeroOperation::offsetMissingMessage());
    QVERIFY(followed);
    w.f.child->stopPositionTimer();
    QVERIFY(w.line.waitIdle());
}

void PositionLineTest::zeroSaysWhatTheUnitHolds_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("offset"); // the document's unit offset afterwards
    QTest::addColumn<SetupDocument::State>("state");
    using O = ZeroOperation::Outcome;
    // The unit's requests: 1 "RO", 2 "WE", 3 "SO0.0", 4 "RD", 5 "SO5.000", 6 "WP".
    QTest::newRow("no reply to WP") << "--mute-after 5" << int(O::WriteEnabled) << "5.000"
                                    << SetupDocument::State::Current;
    QTest::newRow("no reply to the new offset") << "--mute-after 4" << int(O::OffsetUnconfirmed)
                                                << "1.5" << SetupDocument::State::Incomplete;
}

// The box says what the unit may hold, in a real box that blocks; the
// document takes the new offset only where the unit took it.
void PositionLineTest::zeroSaysWhatTheUnitHolds()
{
    QFETCH(QString, fault);
    QFETCH(int, outcome);
    QFETCH(QString, offset);
    QFETCH(SetupDocument::State, state);
    LineWindow w;
    QVERIFY(w.start(args("--model R --enable none --position 5") + args(qPrintable(fault))));
    SetupRecord unit = w.f.document().record();
    unit.Offset = QStringLiteral("1.5");
    w.f.load(unit);
    QCOMPARE(w.f.document().state(), SetupDocument::State::Current);
    const QString boxBefore = w.f.child->generalPage()->offsetEdit()->text();
    Dialogs::setHook({});
    MessageBoxAnswerer answerer;
    w.f.child->zeroButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(answerer.seen().size() == 1 && !QApplication::activeModalWidget(),
                             15000);
    w.f.child->stopPositionTimer();
    QVERIFY(w.line.waitIdle());
    QCOMPARE(answerer.seen().constFirst().text,
             ZeroOperation::message(ZeroOperation::Outcome(outcome), QStringLiteral("5.000"),
                                    QStringLiteral("0.0")));
    QCOMPARE(w.f.document().unitRecord().Offset, offset);
    QCOMPARE(w.f.child->generalPage()->offsetEdit()->text(),
             offset == QLatin1String("5.000") ? offset : boxBefore);
    QCOMPARE(w.f.document().state(), state);
}

QTEST_MAIN(PositionLineTest)
#include "tst_positionline.moc"
