// The breakpoint editor on the program's threaded line to a simulated unit
// on a real pseudo-terminal: opened, clicked and toggled while a position
// request waits for its reply on the line's thread.
#include "gui/app/windowwiring.h"
#include "gui/linearity/linearitycontroller.h"
#include "gui/linearity/breakpointeditor.h"
#include "lineticker.h"
#include "mainwindow/mainwindowfixture.h"
#include "core/data/devicetype.h"
#include "gui/setup/linearpage.h"
#include "sim/simline.h"
#include "sim/simunit.h"
#include "threadedlinefixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

QStringList args(const char *line)
{
    return QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

template<class T>
T *control(const QWidget &editor, const char *name)
{
    T *widget = editor.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// A main window of a linearization unit on node 1 of a simulated line at
// 9600 bit/s whose position replies come 100 ms late, on the program's
// threaded line, and a stand-in for the position timer that shows each
// reply in the read-out.
struct EditorLine
{
    ThreadedLineFixture link;
    MainWindowFixture f { DeviceType::typelinear };
    std::unique_ptr<LineTicker> ticker;

    explicit EditorLine(const char *simArgs)
    {
        QString error;
        if (!link.start(args("--model R-LIN --enable none --baud 9600 --delay 100 --fault-code RD")
                            + args(simArgs),
                        &error))
            return;
        f.session.line = link.line.get();
        SetupRecord record;
        record.Places = QStringLiteral("3");
        f.load(record);
        f.child->chooseTab(QStringLiteral("linear"));
        ticker = std::make_unique<LineTicker>(*link.line, QStringLiteral("1"), [this](const QString &reply) {
            f.child->positionReadout()->setText(reply);
        });
        link.host->clearRequests();
    }
    ~EditorLine()
    {
        ticker.reset();
        f.child.reset(); // before the line
    }
    bool ready() const { return link.line && link.line->isOpen(); }
    int requestCount(const QString &request) const { return link.host->requests().count(request); }
    void holdMagnet(double inches)
    {
        link.host->withLine([inches](SimLine &line) { line.unit(1)->magnet().hold(inches); });
    }
    // Gives a tick and waits until its request waits for the reply.
    bool tickWaiting()
    {
        ticker->tick();
        return QTest::qWaitFor([this] { return ticker->waiting(); }, 5000);
    }
};

} // namespace

class BreakpointEditorLineTest : public QObject
{
    Q_OBJECT

private slots:
    void openedWhilePositionWaits();
    void boxWhilePositionWaits_data();
    void boxWhilePositionWaits();
    void toggleWaitsOutALongJob();

private:
    static void checkOpenEditor(EditorLine &line, BreakpointEditor &editor);
};

// "Edit Breakpoints" clicked while a position request waits: the editor
// opens at once, the request ends while it is open and the polling goes on.
void BreakpointEditorLineTest::openedWhilePositionWaits()
{
    EditorLine line("--position 5");
    QVERIFY(line.ready());
    MainWindow &window = *line.f.child;
    WindowWiring::attachLinearity(window);
    window.show();

    bool tickWasWaiting = false;
    bool checked = false;
    QTimer watcher;
    watcher.setInterval(10);
    connect(&watcher, &QTimer::timeout, &watcher, [&] {
        auto *editor = window.findChild<BreakpointEditor *>();
        if (!editor || !editor->isVisible())
            return;
        watcher.stop();
        tickWasWaiting = line.ticker->ticks() == 0;
        checkOpenEditor(line, *editor);
        checked = true;
        editor->done(QDialog::Rejected);
    });
    watcher.start();

    QVERIFY(line.tickWaiting());
    window.linearPage()->editBreakpointsButton()->click();
    QVERIFY(checked);
    QVERIFY(tickWasWaiting);
    QVERIFY(!window.findChild<BreakpointEditor *>());
    QVERIFY(window.isEnabled());
    QVERIFY(line.f.messages.isEmpty());
}

// Runs inside the open editor.
void BreakpointEditorLineTest::checkOpenEditor(EditorLine &line, BreakpointEditor &editor)
{
    QTRY_COMPARE_WITH_TIMEOUT(line.ticker->ticks(), 1, 3000);
    QCOMPARE(line.f.child->positionReadout()->text().trimmed(), QStringLiteral("5.000"));
    line.ticker->start();
    const QString position = QStringLiteral("$1RD");
    const int polled = line.requestCount(position);
    QTRY_VERIFY_WITH_TIMEOUT(line.requestCount(position) >= polled + 2, 3000);

    // "Use current position" follows the magnet.
    line.holdMagnet(7.25);
    control<QCheckBox>(editor, "useCurrentCheck")->click();
    QTRY_COMPARE_WITH_TIMEOUT(control<QLineEdit>(editor, "rawPositionEdit")->text(),
                              QStringLiteral("7.25000"), 3000);

    // The toggle clicked while a position request waits goes out after it.
    auto *linearityButton = control<QPushButton>(editor, "linearityButton");
    QVERIFY(QTest::qWaitFor([&] { return line.ticker->waiting(); }, 3000));
    linearityButton->click();
    QVERIFY(!linearityButton->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(linearityButton->isEnabled(), 3000);
    QCOMPARE(control<QLabel>(editor, "linearityLabel")->text(), QStringLiteral("On"));
    const QStringList requests = line.link.host->requests();
    const int on = requests.indexOf(QStringLiteral("$1Sl"));
    QVERIFY(on > 1 && on + 1 < requests.size());
    QCOMPARE(requests.mid(on - 2, 4), strings({ "$1RD", "$1WE", "$1Sl", "$1WP" }));
    QCOMPARE(line.f.document().breakpoints().linearity, 1);
    QCOMPARE(line.f.child->linearPage()->linearityLabel()->text(), QStringLiteral("On"));
    bool unitOn = false;
    line.link.host->withLine([&unitOn](SimLine &l) { unitOn = l.unit(1)->breakpoints().isOn(); });
    QVERIFY(unitOn);

    const int afterToggle = line.requestCount(position);
    QTRY_VERIFY_WITH_TIMEOUT(line.requestCount(position) >= afterToggle + 2, 3000);
    line.ticker->stop();
}

void BreakpointEditorLineTest::boxWhilePositionWaits_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("pointsAfter");
    QTest::newRow("Add refused") << QStringLiteral("addPointButton")
                                 << QStringLiteral("Error|Raw position must not be zero.") << 1;
    QTest::newRow("Remove All") << QStringLiteral("removeAllPointsButton")
                                << QStringLiteral("Confirm|Remove all linearity points?") << 0;
}

// A box of the editor opened while a position request waits is a real
// modal box that blocks: the request ends and the polling goes on while it
// is open, and the box is answered as usual.
void BreakpointEditorLineTest::boxWhilePositionWaits()
{
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(int, pointsAfter);
    EditorLine line("--position 5");
    QVERIFY(line.ready());
    Dialogs::setHook({});
    line.f.document().breakpoints().numpts = 1;
    line.f.document().breakpoints().linpoints[0] = { 1, 1.5 };
    BreakpointEditor editor(WindowWiring::contextOf(*line.f.child), line.f.child->positionView());
    editor.show();

    QString seen;
    int ticksWhenOpened = -1;
    int ticksWhenAnswered = -1;
    QTimer answerer;
    answerer.setInterval(10);
    connect(&answerer, &QTimer::timeout, &answerer, [&] {
        auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!shown)
            return;
        if (ticksWhenOpened < 0) {
            ticksWhenOpened = line.ticker->ticks();
            seen = shown->windowTitle() + QLatin1Char('|') + shown->text();
            line.ticker->start();
        }
        // Answered once the line has gone on for two more ticks.
        if (line.ticker->ticks() < ticksWhenOpened + 3)
            return;
        answerer.stop();
        ticksWhenAnswered = line.ticker->ticks();
        QTest::keyClick(shown, Qt::Key_Enter);
    });
    answerer.start();

    QVERIFY(line.tickWaiting());
    editor.findChild<QPushButton *>(button)->click();
    QCOMPARE(seen, box);
    QCOMPARE(ticksWhenOpened, 0);
    QVERIFY(ticksWhenAnswered >= 3);
    QCOMPARE(editor.editedCount(), pointsAfter);
    QCOMPARE(control<QListWidget>(editor, "pointList")->count(), pointsAfter);
    QVERIFY(!editor.isHeld());
    line.ticker->stop();
}

// A job that holds the line long (a unit that talks without end for 1.5 s
// after a position request) does not make the editor's toggle give up: the
// editor stays held, and the toggle goes out once the job is over.
void BreakpointEditorLineTest::toggleWaitsOutALongJob()
{
    EditorLine line("--position 5 --runaway-after 0 --runaway-for 1500");
    QVERIFY(line.ready());
    BreakpointEditor editor(WindowWiring::contextOf(*line.f.child), line.f.child->positionView());
    editor.show();
    auto *linearityButton = control<QPushButton>(editor, "linearityButton");
    auto *okButton = control<QPushButton>(editor, "okButton");

    QVERIFY(line.tickWaiting());
    linearityButton->click();
    QVERIFY(!okButton->isEnabled());
    QVERIFY(editor.isHeld());
    editor.reject();
    QVERIFY(editor.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(okButton->isEnabled(), 20000);
    QCOMPARE(line.ticker->ticks(), 1);
    QVERIFY(line.f.messages.isEmpty());
    // The position reply that never ended puts the line out of step: the
    // version request brings it back before the toggle goes out.
    QCOMPARE(line.link.host->requests(), strings({ "$1RD", "$1RV", "$1WE", "$1Sl", "$1WP" }));
    QCOMPARE(line.f.document().breakpoints().linearity, 1);
    QCOMPARE(control<QLabel>(editor, "linearityLabel")->text(), QStringLiteral("On"));
    editor.reject();
    QVERIFY(!editor.isVisible());
}

QTEST_MAIN(BreakpointEditorLineTest)
#include "tst_breakpointeditorline.moc"
