// The breakpoint editor against a simulated unit on a real pseudo-terminal,
// through the real exchange: opened, clicked and toggled while a position
// request actually waits for its reply.
#include "gui/linearity/linearitycontroller.h"
#include "gui/linearity/breakpointeditor.h"
#include "linkfixture.h"
#include "gui/position/positioncontroller.h"
#include "mainwindow/mainwindowfixture.h"
#include "core/setup/devicetype.h"
#include "gui/setup/linearpage.h"
#include "sim/simline.h"
#include "sim/simunit.h"
#include "simtest.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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
// 9600 bit/s, with the real exchange between them.
struct EditorLine
{
    LinkFixture link;
    MainWindowFixture f { DeviceType::typelinear };

    explicit EditorLine(const char *simArgs)
    {
        QString error;
        if (!link.start(args("--model R-LIN --enable none --baud 9600") + args(simArgs), &error))
            return;
        f.session.port = link.port.get();
        f.session.channel = link.exchange.get();
        SetupRecord record;
        record.Places = QStringLiteral("3");
        f.load(record);
        f.child->chooseTab(QStringLiteral("linear"));
    }
    ~EditorLine()
    {
        f.child.reset(); // before the exchange it uses
    }
    bool ready() const { return link.exchange && link.port && link.port->isOpen(); }
    int requestCount(const QString &request) const { return link.host->requests().count(request); }
    void holdMagnet(double inches)
    {
        link.host->withLine([inches](SimLine &line) { line.unit(1)->magnet().hold(inches); });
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
    void toggleGivesUpOnBusyLine();

private:
    static void checkOpenEditor(EditorLine &line, BreakpointEditor &editor);
};

// "Edit Breakpoints" clicked while the position timer's request waits: the
// request ends first, the editor opens after it, and the polling goes on
// while the editor is open.
void BreakpointEditorLineTest::openedWhilePositionWaits()
{
    EditorLine line("--position 5");
    QVERIFY(line.ready());
    MainWindow &window = *line.f.child;
    new LinearityController(window);
    new PositionController(window);
    window.show();
    window.startPositionTimer();

    bool tickOver = false;
    bool openedInsideTick = false;
    bool checked = false;
    QTimer watcher;
    watcher.setInterval(10);
    connect(&watcher, &QTimer::timeout, &watcher, [&] {
        auto *editor = window.findChild<BreakpointEditor *>();
        if (!editor || !editor->isVisible())
            return;
        watcher.stop();
        openedInsideTick = !tickOver;
        checkOpenEditor(line, *editor);
        checked = true;
        editor->done(QDialog::Rejected);
    });
    watcher.start();

    bool busyAtClick = false;
    // Runs at the first event the exchange lets through while it waits.
    QTimer::singleShot(0, &window, [&] {
        busyAtClick = line.link.exchange->isBusy();
        window.linearPage()->editBreakpointsButton()->click();
    });
    emit window.positionTick();
    tickOver = true;
    QVERIFY(busyAtClick);
    QCOMPARE(window.positionReadout()->text(), QStringLiteral("5.000 "));

    QTRY_VERIFY_WITH_TIMEOUT(checked, 20000);
    QVERIFY(!openedInsideTick);
    QTRY_VERIFY(!window.findChild<BreakpointEditor *>());
    QVERIFY(window.isEnabled());
    QVERIFY(window.positionTimer()->isActive());
}

// Runs inside the open editor.
void BreakpointEditorLineTest::checkOpenEditor(EditorLine &line, BreakpointEditor &editor)
{
    const QString position = QStringLiteral("$1RD");
    const int polled = line.requestCount(position);
    QTRY_VERIFY_WITH_TIMEOUT(line.requestCount(position) >= polled + 2, 3000);

    // "Use current position" follows the magnet.
    line.holdMagnet(7.25);
    control<QCheckBox>(editor, "useCurrentCheck")->click();
    QTRY_COMPARE_WITH_TIMEOUT(control<QLineEdit>(editor, "rawPositionEdit")->text(),
                              QStringLiteral("7.25000"), 3000);

    // The toggle clicked while a position request waits goes out once the
    // line is free.
    auto *linearityButton = control<QPushButton>(editor, "linearityButton");
    bool clickedWhileBusy = false;
    QTimer clicker;
    clicker.setInterval(1);
    connect(&clicker, &QTimer::timeout, &clicker, [&] {
        if (!line.link.exchange->isBusy())
            return;
        clicker.stop();
        clickedWhileBusy = true;
        linearityButton->click();
    });
    clicker.start();
    QTRY_VERIFY_WITH_TIMEOUT(clickedWhileBusy, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(editor, "linearityLabel")->text(), QStringLiteral("On"),
                              3000);
    QTRY_VERIFY(linearityButton->isEnabled());
    const QStringList requests = line.link.host->requests();
    const int on = requests.indexOf(QStringLiteral("$1Sl"));
    QVERIFY(on > 0 && on + 1 < requests.size());
    QCOMPARE(requests.mid(on - 1, 3), strings({ "$1WE", "$1Sl", "$1WP" }));
    QCOMPARE(line.f.document().breakpoints().linearity, 1);
    QCOMPARE(line.f.child->linearPage()->linearityLabel()->text(), QStringLiteral("On"));
    QVERIFY(line.f.messages.isEmpty());

    const int afterToggle = line.requestCount(position);
    QTRY_VERIFY_WITH_TIMEOUT(line.requestCount(position) >= afterToggle + 2, 3000);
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

// A box of the editor waits for the position request on the line: opened
// inside its wait, it would keep that request and the polling from going on
// until the user closed it.
void BreakpointEditorLineTest::boxWhilePositionWaits()
{
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(int, pointsAfter);
    EditorLine line("--position 5");
    QVERIFY(line.ready());
    line.f.document().breakpoints().numpts = 1;
    line.f.document().breakpoints().linpoints[0] = { 1, 1.5 };
    BreakpointEditor editor(*line.f.child);
    editor.show();
    QStringList boxes;
    Dialogs::setHook([&](Dialogs::Kind, const QString &text, const QString &title) {
        boxes << title + QLatin1Char('|') + text
                + QLatin1String(line.link.exchange->isBusy() ? " (line busy)" : "");
        return true;
    });

    bool busyAtClick = false;
    QTimer::singleShot(0, &editor, [&] {
        busyAtClick = line.link.exchange->isBusy();
        editor.findChild<QPushButton *>(button)->click();
    });
    QVERIFY(line.link.exchange->sendmessage(QStringLiteral("$1RD")));
    QVERIFY(busyAtClick);
    QTRY_COMPARE(boxes, QStringList(box));
    QCOMPARE(editor.editedCount(), pointsAfter);
    QCOMPARE(control<QListWidget>(editor, "pointList")->count(), pointsAfter);
    QVERIFY(!editor.isHeld());
}

// A line held longer than the exchange's time-out (a unit that talks without
// end) does not keep the editor's toggle waiting: it gives up, says so, and
// the editor is usable again while the line is still busy.
void BreakpointEditorLineTest::toggleGivesUpOnBusyLine()
{
    EditorLine line("--position 5 --runaway-after 0 --runaway-for 1500");
    QVERIFY(line.ready());
    BreakpointEditor editor(*line.f.child);
    editor.show();
    auto *linearityButton = control<QPushButton>(editor, "linearityButton");
    auto *okButton = control<QPushButton>(editor, "okButton");

    bool clickedWhileBusy = false;
    bool heldAfterClick = false;
    bool busyAtRelease = false;
    bool released = false;
    QTimer poll;
    poll.setInterval(1);
    connect(&poll, &QTimer::timeout, &poll, [&] {
        if (okButton->isEnabled()) {
            poll.stop();
            released = true;
            busyAtRelease = line.link.exchange->isBusy();
        }
    });
    QTimer::singleShot(0, &editor, [&] {
        clickedWhileBusy = line.link.exchange->isBusy();
        linearityButton->click();
        heldAfterClick = !okButton->isEnabled() && editor.isHeld();
        poll.start();
    });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!line.link.exchange->sendmessage(QStringLiteral("$1RD")));
    QVERIFY2(clock.elapsed() >= 1500, "the unit stopped talking early");
    QVERIFY(clickedWhileBusy);
    QVERIFY(heldAfterClick);
    QVERIFY(released);
    QVERIFY(busyAtRelease);
    QCOMPARE(line.f.messages,
             strings({ "Warning|The line to the QMX stayed busy. Linearity was not changed." }));
    QTest::qWait(100);
    QCOMPARE(line.link.host->requests(), strings({ "$1RD" }));
    QCOMPARE(line.f.document().breakpoints().linearity, 0);
    QCOMPARE(control<QLabel>(editor, "linearityLabel")->text(), QStringLiteral("Off"));
    editor.reject();
    QVERIFY(!editor.isVisible());
}

QTEST_MAIN(BreakpointEditorLineTest)
#include "tst_breakpointeditorline.moc"
