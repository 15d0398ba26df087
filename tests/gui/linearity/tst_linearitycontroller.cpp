// The main window's linearity toggle and linearity download, and the
// editor's toggle, against a simulated unit: requests in order, the window's
// state while they wait, labels and the unit's state afterwards.
#include "gui/app/windowwiring.h"
#include "gui/linearity/linearitycontroller.h"
#include "gui/transfer/verifysetting.h"
#include "gui/linearity/breakpointeditor.h"
#include "linearityguifixture.h"
#include "lineticker.h"
#include "threadedlinefixture.h"
#include "gui/setup/linearpage.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStandardPaths>
#include <QPushButton>
#include <QTimer>

using TextRows = QVector<QPair<QString, QString>>;

namespace {
// What the main window looked like when a request went out.
struct Seen
{
    // The fields are copied when the request goes out, so a failed comparison shows the window as
    // it was then and not as it ended.
    bool enabled;
    bool timer;
    QString readout;
    bool bar;
    // Printed only when bar is true; the value of a hidden bar is left out of the text.
    int value;
    QString toString() const
    {
        // The read-out is put in quotes so that an empty one still shows. A disabled window with
        // its timer stopped, a blank read-out and the bar at 1 gives "disabled no-timer '' bar 1".
        const QStringList parts { QLatin1String(enabled ? "enabled" : "disabled"),
                                  QLatin1String(timer ? "timer" : "no-timer"),
                                  QLatin1Char('\'') + readout + QLatin1Char('\''),
                                  bar ? QStringLiteral("bar %1").arg(value) : QStringLiteral("no-bar") };
        return parts.join(QLatin1Char(' '));
    }
};

// Adds one line to seen for each request: the request as the channel passes it, a space and the
// window's state. The probe keeps references to f and seen, so both must live as long as requests
// can go out, and it takes the place of a probe set before.
void watch(LinearityFixture &f, QStringList &seen)
{
    f.channel.probe = [&f, &seen](const QString &request) {
        const MainWindow &w = *f.child;
        seen << request + QLatin1Char(' ')
                + Seen { w.isEnabled(), w.positionTimer()->isActive(), w.positionReadout()->text(),
                         !w.progressBar()->isHidden(), w.progressBar()->value() }
                      .toString();
    };
}

QString linearityLabel(const MainWindowFixture &f)
{
    return f.child->linearPage()->linearityLabel()->text();
}

// Gives the window a running timer and a read-out with text in it. Without them a later check for
// a stopped timer or a blank read-out would pass even if the command had done nothing.
void prepare(LinearityFixture &f)
{
    WindowWiring::attachLinearity(*f.child);
    f.child->positionReadout()->setText(QStringLiteral("1.234"));
    f.child->startPositionTimer();
}
} // namespace

class TestLinearityGui : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toggle_data();
    void toggle();
    void toggleTwice();
    void download_data();
    void download();
    void downloadProgress();
    void editorToggle_data();
    void editorToggle();
    void editorOpensFromButton();
    void commandWhileTickWaits_data();
    void commandWhileTickWaits();
    void editorToggleWhileTickWaits();
};

// The code is the middle one of the three requests: St is expected when linearity was on, Sl when
// it was off. The label is the one after the click.
void TestLinearityGui::toggle_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("label");
    QTest::newRow("on to off") << 1 << QStringLiteral("St") << QStringLiteral("Off");
    QTest::newRow("off to on") << 0 << QStringLiteral("Sl") << QStringLiteral("On");
}

// The window is disabled, the timer stopped and the read-out blank while the
// requests go out; the label changes before the first one.
void TestLinearityGui::toggle()
{
    QFETCH(int, before);
    QFETCH(QString, code);
    QFETCH(QString, label);
    // The simulated unit starts in the same state as the table, so its state at the end shows that
    // the request had its effect.
    LinearityFixture f(before == 1 ? strings({ "--linearity", "on" }) : QStringList());
    prepare(f);
    f.setTable({}, before);
    // The label starts with the old state; only then does the new text seen by the probe prove
    // that the click changed it.
    f.child->linearPage()->showLinearity(before == 1);
    QStringList labels;
    // A failed QVERIFY in here leaves the lambda and not the test function; the failure is still
    // recorded while the toggle runs on. The label is noted first, so the list gets its entry even
    // then.
    f.channel.probe = [&](const QString &) {
        labels << linearityLabel(f);
        QVERIFY(!f.child->isEnabled());
        QVERIFY(!f.child->positionTimer()->isActive());
        QVERIFY(f.child->positionReadout()->text().isEmpty());
    };

    f.child->linearPage()->linearityButton()->click();
    QCOMPARE(f.sim.requests(), framed({ QStringLiteral("WE"), code, QStringLiteral("WP") }));
    // Three requests give three entries. The first was taken as WE went out, so the new label must
    // have been there before anything was sent.
    QCOMPARE(labels, QStringList(3, label));
    QCOMPARE(f.document().breakpoints().linearity, before == 1 ? 0 : 1);
    QCOMPARE(linearityLabel(f), label);
    QCOMPARE(f.sim.line().unit(1)->breakpoints().isOn(), before == 0);
    QVERIFY(f.child->isEnabled());
    QVERIFY(f.child->positionTimer()->isActive());
    QCOMPARE(f.status(), QStringLiteral("No Data"));
}

// The second click has to start from the state the first one left: the table goes from 1 to 0 and
// back to 1, and the code changes from St to Sl with it.
void TestLinearityGui::toggleTwice()
{
    LinearityFixture f(strings({ "--linearity", "on" }));
    prepare(f);
    f.setTable({}, 1);
    f.child->linearPage()->linearityButton()->click();
    QCOMPARE(linearityLabel(f), QStringLiteral("Off"));
    f.child->linearPage()->linearityButton()->click();
    // The requests are not cleared between the clicks, so the list holds both runs one after the
    // other.
    QCOMPARE(f.sim.requests(), framed(strings({ "WE", "St", "WP", "WE", "Sl", "WP" })));
    QCOMPARE(f.document().breakpoints().linearity, 1);
    QCOMPARE(linearityLabel(f), QStringLiteral("On"));
    QVERIFY(f.sim.line().unit(1)->breakpoints().isOn());
}

// The codes are written bare and framed() makes them comparable with what the unit received. The
// unitRows are the unit's own rows as text, in the order they arrived, which is why NEG expects
// them reversed. St goes out in all four cases, also where linearity is off, and Sl follows Sb
// where it is 1.
void TestLinearityGui::download_data()
{
    QTest::addColumn<QString>("dirsense");
    QTest::addColumn<int>("linearity");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<TextRows>("unitRows");

    const Rows two { { 1, 1.002 }, { 2.5, 2.498 } };
    const QPair<QString, QString> first { QStringLiteral("1"), QStringLiteral("1.002") };
    const QPair<QString, QString> second { QStringLiteral("2.5"), QStringLiteral("2.498") };
    QTest::newRow("POS") << QStringLiteral("POS") << 1 << two
                         << strings({ "WE", "St", "SB1,1.002", "SB2.5,2.498", "Sb", "Sl", "WP" })
                         << TextRows { first, second };
    QTest::newRow("NEG") << QStringLiteral("NEG") << 1 << two
                         << strings({ "WE", "St", "SB2.5,2.498", "SB1,1.002", "Sb", "Sl", "WP" })
                         << TextRows { second, first };
    QTest::newRow("linearity off: no Sl") << QStringLiteral("POS") << 0 << two
                                          << strings({ "WE", "St", "SB1,1.002", "SB2.5,2.498", "Sb", "WP" })
                                          << TextRows { first, second };
    // With no rows there is no SB, but Sb is still sent, and the row the unit started with must be
    // gone afterwards.
    QTest::newRow("empty table") << QStringLiteral("POS") << 1 << Rows()
                                 << strings({ "WE", "St", "Sb", "Sl", "WP" }) << TextRows();
}

// The unit ends with the table sent and its linearization as believed;
// nothing of the window's own state changes.
void TestLinearityGui::download()
{
    QFETCH(QString, dirsense);
    QFETCH(int, linearity);
    QFETCH(Rows, rows);
    QFETCH(QStringList, codes);
    QFETCH(TextRows, unitRows);
    // The unit starts with a row that is in none of the data sets and with linearization on. Equal
    // rows at the end therefore mean that the old one was replaced, and the case with linearity 0
    // has something to turn off.
    LinearityFixture f(strings({ "--breakpoints", "9,9.5", "--linearity", "on" }));
    prepare(f);
    f.setTable(rows, linearity);
    // The direction reaches the download through a loaded record. The table was set before that,
    // and the comparison near the end also shows that loading left it alone.
    SetupRecord record;
    record.dirsense = dirsense;
    f.load(record);
    f.child->linearPage()->showLinearity(linearity == 1);
    QStringList seen;
    watch(f, seen);

    // The signal is emitted directly, without the menu; commandWhileTickWaits() goes through the
    // menu's action.
    emit f.child->linearityDownloadRequested();
    QCOMPARE(f.sim.requests(), framed(codes));
    const SimBreakpoints &unit = f.sim.line().unit(1)->breakpoints();
    QCOMPARE(unit.rows(), unitRows);
    QCOMPARE(unit.isOn(), linearity == 1);
    // Looks for a part of the line, as the request before it and the bar after it differ from one
    // request to the next.
    for (const QString &line : seen)
        QVERIFY2(line.contains(QLatin1String("disabled no-timer ''")), qPrintable(line));
    // The spaces around the word matter: " bar " does not match the "no-bar" that a hidden bar
    // gives.
    if (rows.isEmpty())
        QVERIFY(seen.filter(QStringLiteral(" bar ")).isEmpty());
    QVERIFY(f.child->progressBar()->isHidden());
    QVERIFY(f.child->isEnabled());
    QVERIFY(f.child->positionTimer()->isActive());
    QCOMPARE(f.table(), rows);
    QCOMPARE(f.document().breakpoints().linearity, linearity);
    QCOMPARE(linearityLabel(f), linearity == 1 ? QStringLiteral("On") : QStringLiteral("Off"));
    QCOMPARE(f.status(), QStringLiteral("Data Current"));
}

// The bar shows while rows go out, with the number of rows already sent.
void TestLinearityGui::downloadProgress()
{
    LinearityFixture f;
    prepare(f);
    // Three rows with the same number on both sides make the order easy to read, and linearity 0
    // keeps Sl out of the list.
    f.setTable({ { 1, 1 }, { 2, 2 }, { 3, 3 } }, 0);
    SetupRecord record;
    record.dirsense = QStringLiteral("NEG");
    f.load(record);
    QStringList seen;
    watch(f, seen);
    emit f.child->linearityDownloadRequested();
    const QString idle = QStringLiteral(" disabled no-timer ''");
    // NEG sends the last row first. The bar appears with the first row at 0, as none has gone out
    // yet, and has reached 3 when Sb goes out. It stays at 3 through WP, so it may be hidden only
    // after the last request.
    QCOMPARE(seen, (QStringList { QStringLiteral("$1WE") + idle + QStringLiteral(" no-bar"),
                                  QStringLiteral("$1St") + idle + QStringLiteral(" no-bar"),
                                  QStringLiteral("$1SB3,3") + idle + QStringLiteral(" bar 0"),
                                  QStringLiteral("$1SB2,2") + idle + QStringLiteral(" bar 1"),
                                  QStringLiteral("$1SB1,1") + idle + QStringLiteral(" bar 2"),
                                  QStringLiteral("$1Sb") + idle + QStringLiteral(" bar 3"),
                                  QStringLiteral("$1WP") + idle + QStringLiteral(" bar 3") }));
    QCOMPARE(f.child->progressBar()->maximum(), 3);
    QVERIFY(f.child->progressBar()->isHidden());
}

// The same two cases as in toggle_data(), but here the label is expected in the editor and in the
// main window.
void TestLinearityGui::editorToggle_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("label");
    QTest::newRow("on to off") << 1 << QStringLiteral("St") << QStringLiteral("Off");
    QTest::newRow("off to on") << 0 << QStringLiteral("Sl") << QStringLiteral("On");
}

// Only the position timer stops; the read-out stays. The editor's buttons
// are off and it cannot be closed while the requests wait; both labels end
// alike and Add reads the new state.
void TestLinearityGui::editorToggle()
{
    QFETCH(int, before);
    QFETCH(QString, code);
    QFETCH(QString, label);
    LinearityFixture f(before == 1 ? strings({ "--linearity", "on" }) : QStringList());
    prepare(f);
    f.setTable({}, before);
    f.child->linearPage()->showLinearity(before == 1);
    // The editor shares the main window's context, so both work on the same table. It is opened
    // with show() and no modal loop, which leaves the clicking to the test.
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    editor.show();
    auto *editorLabel = editor.findChild<QLabel *>(QStringLiteral("linearityLabel"));
    const auto buttons = editor.findChildren<QPushButton *>();
    // Pins the number of buttons, so that the loops below cannot pass on an empty or incomplete
    // list.
    QCOMPARE(buttons.size(), 6);
    QStringList problems;
    // Problems are collected and not checked with QVERIFY, which would leave only the lambda at
    // the first one. The list then names the request and the button for each fault found.
    f.channel.probe = [&](const QString &request) {
        if (f.child->positionTimer()->isActive() || f.child->positionReadout()->text() != QLatin1String("1.234"))
            problems << request + QStringLiteral(": timer or read-out");
        if (!f.child->isEnabled())
            problems << request + QStringLiteral(": main window disabled");
        for (QPushButton *button : buttons)
            if (button->isEnabled())
                problems << request + QLatin1Char(' ') + button->objectName();
        if (editorLabel->text() != label)
            problems << request + QStringLiteral(": label");
        // Both ways out are tried while a request is under way. If either worked the editor would
        // no longer be visible, and the line after it would note that.
        editor.reject();
        editor.close();
        if (!editor.isVisible())
            problems << request + QStringLiteral(": closed");
    };

    editor.findChild<QPushButton *>(QStringLiteral("linearityButton"))->click();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QCOMPARE(f.sim.requests(), framed({ QStringLiteral("WE"), code, QStringLiteral("WP") }));
    QCOMPARE(editorLabel->text(), label);
    QCOMPARE(linearityLabel(f), label);
    QCOMPARE(f.sim.line().unit(1)->breakpoints().isOn(), before == 0);
    QVERIFY(f.child->positionTimer()->isActive());
    QVERIFY(editor.isVisible());
    for (QPushButton *button : buttons)
        QVERIFY(button->isEnabled());

    // The probe's conditions hold only during a toggle. It also refers to the editor and to the
    // list of problems, which are destroyed before the fixture because they were declared after
    // it.
    f.channel.probe = {};
    editor.findChild<QLineEdit *>(QStringLiteral("rawPositionEdit"))->setText(QStringLiteral("2"));
    editor.findChild<QLineEdit *>(QStringLiteral("correctedPositionEdit"))->setText(QStringLiteral("2"));
    editor.findChild<QPushButton *>(QStringLiteral("addPointButton"))->click();
    // Adding the point 2, 2 shows which state the editor goes by. From on to off the row is taken:
    // one edited row and no message. From off to on it is refused: no row and one message.
    QCOMPARE(editor.editedCount(), before == 1 ? 1 : 0);
    QCOMPARE(f.messages.size(), before == 1 ? 0 : 1);
    editor.reject();
    QVERIFY(!editor.isVisible());
}

// The click does not return while the modal editor is open, so the timer is started before it and
// fires inside the editor's own event loop. There it notes the title and closes the editor. If no
// modal window came up, the title stays empty and the comparison fails.
void TestLinearityGui::editorOpensFromButton()
{
    LinearityFixture f;
    prepare(f);
    f.child->show();
    QString title;
    QTimer::singleShot(0, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            title = modal->windowTitle();
            modal->close();
        }
    });
    f.child->linearPage()->editBreakpointsButton()->click();
    QCOMPARE(title, QStringLiteral("QMX Tervane Breakpoints"));
    // Opening and closing the editor sends nothing to the unit.
    QVERIFY(f.sim.requests().isEmpty());
}

namespace {
// A main window of a linearization unit on the program's threaded line to a
// simulated unit whose position replies come late, and a stand-in tick.
struct ThreadedLinearity
{
    // Declared first and so destroyed last: the session holds a plain pointer to this line and the
    // ticker was made with a reference to it.
    ThreadedLineFixture line;
    MainWindowFixture f { DeviceType::typelinear | DeviceType::typelimits };
    // Made in start(), since it needs a line that is already running.
    std::unique_ptr<LineTicker> ticker;

    // Must succeed before anything else here is used. On false the ticker is still null and error
    // is there for the caller to show.
    bool start(QString *error)
    {
        if (!line.start(strings({ "--model", "RR-LA-LIN", "--linearity", "on", "--baud", "57600",
                                  "--delay", "150", "--fault-code", "RD" }),
                        error))
            return false;
        f.session.line = line.line.get();
        WindowWiring::attachLinearity(*f.child);
        f.child->positionReadout()->setText(QStringLiteral("1.234"));
        f.child->startPositionTimer();
        ticker = std::make_unique<LineTicker>(*line.line, QStringLiteral("1"));
        // Drops what was requested during the start, so the lists the tests compare begin with the
        // tick's own RD.
        line.host->clearRequests();
        return true;
    }
    ~ThreadedLinearity()
    {
        // The ticker goes first and the window second, while the line they were given still
        // exists.
        ticker.reset();
        f.child.reset(); // before the line
    }
    // Gives a tick and waits until its request waits for the reply.
    bool tickWaiting()
    {
        ticker->tick();
        // Runs the event loop while it waits and gives up after 5 seconds with false, which the
        // tests check before they send a command.
        return QTest::qWaitFor([this] { return ticker->waiting(); }, 5000);
    }
    SimBreakpoints unitBreakpoints() const
    {
        SimBreakpoints shown;
        // The unit is reached only inside the callback. The rows and the state are copied out
        // there, so the caller can compare them without touching the simulated line.
        line.host->withLine([&shown](SimLine &l) { shown = l.unit(1)->breakpoints(); });
        return shown;
    }
};
} // namespace

// RD is the tick's request and must come first. The toggle starts from on and so sends St; the
// download has linearity 0 and so ends without Sl.
void TestLinearityGui::commandWhileTickWaits_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("toggle") << false << strings({ "RD", "WE", "St", "WP" });
    QTest::newRow("download") << true << strings({ "RD", "WE", "St", "SB1,1", "Sb", "WP" });
}

// A command given on the program's line while a position request waits for
// its reply holds the window at once and goes out, once, after the tick; the
// requests never interleave and the tick keeps its reply.
void TestLinearityGui::commandWhileTickWaits()
{
    QFETCH(bool, download);
    QFETCH(QStringList, codes);
    ThreadedLinearity t;
    QString error;
    QVERIFY2(t.start(&error), qPrintable(error));
    MainWindow &window = *t.f.child;
    BreakpointTable &table = t.f.document().breakpoints();
    // The count and the filled rows must agree: one row here, which gives the single SB1,1.
    table.numpts = 1;
    table.linpoints[0] = { 1, 1 };
    // The unit was started with linearization on, and both cases must end with it off. So the
    // checks at the end are shared, and they fail if the command never reached the unit.
    table.linearity = download ? 0 : 1;
    window.linearPage()->showLinearity(table.linearity == 1);

    QVERIFY(t.tickWaiting());
    if (download)
        window.findChild<QAction *>(QStringLiteral("menulindown"))->trigger();
    else
        window.linearPage()->linearityButton()->click();
    // The click has returned and the tick still waits for its reply: the command was queued and
    // did not block, yet the window is held already.
    QVERIFY(t.ticker->waiting());
    QVERIFY(!window.isEnabled());
    QVERIFY(!window.positionTimer()->isActive());
    // A second click finds the window held.
    window.linearPage()->linearityButton()->click();
    // One entry is the tick and the other the command, which counts once though it sends several
    // requests. The button of a disabled window ignores click(), so nothing was added.
    QCOMPARE(t.line.line->pending(), 2);

    // Runs the event loop until the queue is empty; the window's release is checked after that.
    QTRY_COMPARE_WITH_TIMEOUT(t.line.line->pending(), 0, 20000);
    QCOMPARE(t.line.host->requests(), framed(codes));
    QCOMPARE(t.ticker->ticks(), 1);
    // The late reply still went to the tick and was not taken for the answer to one of the
    // command's requests.
    QVERIFY(!t.ticker->lastReply().isEmpty());
    QCOMPARE(t.unitBreakpoints().isOn(), false);
    if (download)
        QCOMPARE(t.unitBreakpoints().rows().size(), 1);
    QCOMPARE(table.linearity, 0);
    QCOMPARE(linearityLabel(t.f), QStringLiteral("Off"));
    QVERIFY(window.isEnabled());
    QVERIFY(window.positionTimer()->isActive());
    QVERIFY(t.f.messages.isEmpty());
}

// The editor's toggle clicked while a position request waits: the editor is
// held (no buttons, no closing) until its requests are out after the tick.
void TestLinearityGui::editorToggleWhileTickWaits()
{
    ThreadedLinearity t;
    QString error;
    QVERIFY2(t.start(&error), qPrintable(error));
    // Matches the unit, which start() turned on, so the toggle has to send St.
    t.f.document().breakpoints().linearity = 1;
    BreakpointEditor editor(WindowWiring::contextOf(*t.f.child), t.f.child->positionView());
    editor.show();
    auto *linearityButton = editor.findChild<QPushButton *>(QStringLiteral("linearityButton"));
    auto *okButton = editor.findChild<QPushButton *>(QStringLiteral("okButton"));

    QVERIFY(t.tickWaiting());
    linearityButton->click();
    QVERIFY(t.ticker->waiting());
    QVERIFY(!t.f.child->positionTimer()->isActive());
    QVERIFY(!okButton->isEnabled());
    // The hold begins with the click, before any request of the editor has gone out, so reject()
    // must already have no effect.
    QVERIFY(editor.isHeld());
    editor.reject();
    QVERIFY(editor.isVisible());

    // The OK button comes back when the editor is released, so waiting for it also covers the tick
    // and the three requests.
    QTRY_VERIFY_WITH_TIMEOUT(okButton->isEnabled(), 20000);
    QCOMPARE(t.line.host->requests(), framed(strings({ "RD", "WE", "St", "WP" })));
    QCOMPARE(t.ticker->ticks(), 1);
    QCOMPARE(t.unitBreakpoints().isOn(), false);
    QCOMPARE(linearityLabel(t.f), QStringLiteral("Off"));
    QCOMPARE(editor.findChild<QLabel *>(QStringLiteral("linearityLabel"))->text(), QStringLiteral("Off"));
    QVERIFY(t.f.child->positionTimer()->isActive());
    editor.reject();
    QVERIFY(!editor.isVisible());
}

// These sequences are the download as it is without the read-back; the
// read-back has tests of its own.
void TestLinearityGui::initTestCase()
{
    // Comes first, so that anything looked up through the standard paths from here on is in the
    // test locations and not in the user's own.
    QStandardPaths::setTestModeEnabled(true);
    VerifySetting::set(false);
}

QTEST_MAIN(TestLinearityGui)
#include "tst_linearitycontroller.moc"
