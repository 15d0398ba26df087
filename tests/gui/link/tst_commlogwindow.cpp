/*
 * Runs exchanges with a simulated unit and checks what the communications log keeps, shows and
 * saves. For each test init() starts the line and hands the exchange a provider that asks the host
 * for its sink, so a message sent ends up in the host's window, which is made when it is needed.
 * Some tests leave out the host and feed a window of their own through CommLog::addLine(), and the
 * placement is also checked as plain arithmetic. The last test follows the second path, from the
 * exchange through a recorder into a session log and from the context menu into a file. It answers
 * the dialogs through hooks, which cleanup() removes.
 */
#include "gui/link/commlogwindow.h"
#include "gui/link/commloghost.h"
#include "core/link/sessionlog.h"
#include "linkfixture.h"
#include "gui/platform/dialogs.h"
#include "gui/platform/filedialogs.h"
#include "gui/platform/twips.h"

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include "gui/link/logtextview.h"
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

// The communications log window and the host that creates, shows, places
// and forgets it, fed by real exchanges with the simulated unit.
class CommLogWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowAsDesigned();
    void textAreaShowsOneRowPerExchange();
    void rowsFollowTheTextWhenFull_data();
    void rowsFollowTheTextWhenFull();
    void hideAndShowKeepText();
    void closeBoxDiscardsWindow();
    void clearThenOneExchangeLeavesOneLine();
    void checkBoxesAreTheSwitches();
    void showBesidePlacesWindow();
    void placement_data();
    void placement();
    void contextMenuSavesWholeRecord_data();
    void contextMenuSavesWholeRecord();

private:
    LinkFixture m_line;
    std::unique_ptr<CommLogHost> m_host;
    std::unique_ptr<QWidget> m_main;
};

// Runs before each test and each data row, so no text, switch or window is carried from one to the
// next.
void CommLogWindowTest::init()
{
    START_LINE(m_line, (QStringList{QStringLiteral("--model"), QStringLiteral("RR-LA-LIN"), QStringLiteral("--position"),
                                    QStringLiteral("2.5")}));
    m_host = std::make_unique<CommLogHost>();
    CommLogHost *host = m_host.get();
    // The exchange gets a way to ask for the sink and not a window, as the window can be discarded
    // and made again between two exchanges. The provider holds a plain pointer to the host, so
    // nothing may be sent once cleanup() has destroyed it.
    m_line.exchange->setLogSinkProvider([host] { return host->sink(); });
    m_main = std::make_unique<QWidget>();
    m_main->resize(Twips::size(6540, 5730));
}

// Runs after a failed test as well, so hooks that refer to a test's local variables do not stay
// set for the next one.
void CommLogWindowTest::cleanup()
{
    FileDialogs::setHook({});
    Dialogs::setHook({});
    m_main.reset();
    m_host.reset();
    m_line.stop();
}

namespace {
// At its designed place and at least its designed size; wider only as far as
// the caption needs, and never into the next control.
void checkPlace(const QWidget *control, const QRect &designed, int nextLeft)
{
    QCOMPARE(control->pos(), designed.topLeft());
    QCOMPARE(control->height(), designed.height());
    QVERIFY(control->width() >= designed.width());
    // The upper limit is the larger of the designed width and the width the caption asks for. With
    // a narrow font that is the designed width exactly.
    QVERIFY(control->width() <= qMax(designed.width(), control->sizeHint().width()));
    // right() is the last pixel inside the control: one at 120 that is 30 wide ends at 149 and may
    // have its neighbour at 150.
    QVERIFY(control->geometry().right() < nextLeft);
}
} // namespace

// The window is made directly, without host or line, so these are its properties before anything
// was logged. It has to start hidden.
void CommLogWindowTest::windowAsDesigned()
{
    CommLogWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Communications"));
    QVERIFY(!window.isVisible());
    QVERIFY(window.isWindow());
    QVERIFY(!(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(window.size(), Twips::size(8460, 7890, &window));
    // Equal limits mean that the user cannot resize the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());

    QCOMPARE(window.logText->geometry(), Twips::rect(0, 0, 8415, 7455, &window));
    QVERIFY(window.logText->toPlainText().isEmpty());
    QCOMPARE(window.logText->font().pointSizeF(), 9.75);
    // The font may be reported as not fixed in pitch on a system that has no such font; then the
    // family of the system's own fixed font is accepted.
    QVERIFY(QFontInfo(window.logText->font()).fixedPitch()
            || window.logText->font().family() == QFontDatabase::systemFont(QFontDatabase::FixedFont).family());

    QCOMPARE(window.positionRequestsCheck->text(), QStringLiteral("Display Position Requests"));
    // The last argument is the left edge of the next control: 2760 is where the Logging box starts
    // and, below, 6960 is where the Clear button starts.
    checkPlace(window.positionRequestsCheck, Twips::rect(120, 7560, 2175, 255, &window), Twips::toPixels(2760, &window));
    QVERIFY(!window.positionRequestsCheck->isChecked());
    QCOMPARE(window.loggingCheck->text(), QStringLiteral("Logging"));
    checkPlace(window.loggingCheck, Twips::rect(2760, 7560, 1815, 255, &window), Twips::toPixels(6960, &window));
    QVERIFY(window.loggingCheck->isChecked());
    QCOMPARE(window.clearButton->text(), QStringLiteral("Clear"));
    QCOMPARE(window.clearButton->geometry(), Twips::rect(6960, 7560, 1335, 255, &window));
}

void CommLogWindowTest::textAreaShowsOneRowPerExchange()
{
    // Nothing has asked for a window yet; this exchange alone must bring one into being.
    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1RV")));
    CommLogWindow *window = m_host->window();
    QVERIFY(window);
    m_host->showBeside(m_main.get());
    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1WE")));
    // The text keeps the reply's own CR; the rows show each exchange once.
    QVERIFY(window->text().startsWith(QStringLiteral(" Sent: $1WE                    Recv: OK\r\r\n Sent: $1RV")));
    // In the text a line ends with the reply's CR and then CR LF. Shown with both CRs as breaks it
    // would take extra rows, so two exchanges must give exactly two line feeds.
    QCOMPARE(window->logText->toPlainText().count(QLatin1Char('\n')), 2);
    QVERIFY(window->logText->toPlainText().startsWith(QStringLiteral(" Sent: $1WE                    Recv: OK\n")));

    // A full log: the newest line, at the top, is the one in view.
    for (int i = 0; i < 40; ++i)
        QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1WE")));
    // The screen catches up once events run again.
    QTRY_VERIFY(window->logText->verticalScrollBar()->maximum() > 0);
    // New lines go in at the top. The view has to stay at 0 and not move down with the text that
    // was there before.
    QCOMPARE(window->logText->verticalScrollBar()->value(), 0);
}

void CommLogWindowTest::rowsFollowTheTextWhenFull_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("before"); // the window's text before the lines

    QTest::newRow("position replies") << QStringLiteral("12.345\r") << QString();
    // The break inside the reply gives one log line two rows, so the rows cannot be counted by
    // exchanges.
    QTest::newRow("garbled reply with CR LF inside") << QStringLiteral("a\r\nb\r") << QString();
    // Here the first line added must also cut away the surplus that setText() left, as the loop
    // checks the length after each line.
    QTest::newRow("text set longer than the log keeps")
        << QStringLiteral("OK\r") << QString(6003, QLatin1Char('x'));
}

// The rows are edited at the top and cut at the end rather than rebuilt;
// after every line they must still be the text without its CRs. Requests of
// changing lengths make the cut fall at changing places in a line, the CR
// and LF among them.
void CommLogWindowTest::rowsFollowTheTextWhenFull()
{
    QFETCH(QString, reply);
    QFETCH(QString, before);
    CommLogWindow window;
    window.setText(before);
    window.show();
    for (int i = 0; i < 300; ++i) {
        // The request grows from 20 to 26 digits and starts again at 20 with i = 7, so the lines
        // differ in length and the cut moves.
        CommLog::addLine(&window, QStringLiteral("$1SO") + QString(20 + i % 7, QLatin1Char('1')), reply);
        QString rows = window.text();
        rows.remove(QLatin1Char('\r'));
        // Compared after each line and not once at the end: a slip in one edit would be carried
        // along by the later ones and be hard to trace, or be cut off again unnoticed.
        QCOMPARE(window.logText->toPlainText(), rows);
        QVERIFY(window.text().size() <= CommLog::MaxLength);
    }
    QVERIFY(window.text().startsWith(QStringLiteral(" Sent: $1SO1111")));
    // The rows are the log's alone: typing into the area changes nothing.
    const QString rows = window.logText->toPlainText();
    window.logText->setFocus();
    // The rows are changed in place, so a character typed here would stay among them and they
    // would no longer match the text.
    QTest::keyClicks(window.logText, QStringLiteral("abc"));
    QTest::keyClick(window.logText, Qt::Key_Backspace);
    QTest::keyClick(window.logText, Qt::Key_Delete);
    QTest::keyClick(window.logText, Qt::Key_Return);
    QCOMPARE(window.logText->toPlainText(), rows);
}

void CommLogWindowTest::hideAndShowKeepText()
{
    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1RV")));
    CommLogWindow *window = m_host->window();
    // Logging makes the window but does not show it.
    QVERIFY(window && !window->isVisible());
    const QString text = window->text();

    m_host->showBeside(m_main.get());
    QVERIFY(window->isVisible());
    m_host->hideWindow();
    QVERIFY(!window->isVisible());
    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1WE"))); // recorded while hidden
    m_host->showBeside(m_main.get());
    // Hiding keeps the same window object, while closing makes the host let go of it, as
    // closeBoxDiscardsWindow() shows.
    QCOMPARE(m_host->window(), window);
    QVERIFY(window->isVisible());
    // The earlier text must be whole at the end, behind the line that was added while the window
    // was hidden.
    QVERIFY(window->text().endsWith(text));
    QVERIFY(window->text().startsWith(QStringLiteral(" Sent: $1WE")));
    // The rows catch up with what was logged while hidden.
    QVERIFY(window->logText->toPlainText().startsWith(QStringLiteral(" Sent: $1WE")));
    QCOMPARE(window->logText->toPlainText().count(QLatin1Char('\n')), 2);
}

void CommLogWindowTest::closeBoxDiscardsWindow()
{
    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1RV")));
    // A QPointer turns null when the window is deleted, which lets the test see the deletion
    // without touching a dead object.
    QPointer<CommLogWindow> window = m_host->window();
    // Both boxes are set against their defaults. Finding the defaults again later shows that the
    // window is new and has taken nothing over.
    window->positionRequestsCheck->setChecked(true);
    window->loggingCheck->setChecked(false);
    m_host->showBeside(m_main.get());
    QSignalSpy closed(m_host.get(), &CommLogHost::closed);

    QVERIFY(window->close());
    QCOMPARE(closed.count(), 1);
    // The host forgets the window at once, but the object itself goes only when events run, hence
    // the waiting check that follows.
    QCOMPARE(m_host->window(), nullptr);
    QTRY_VERIFY(window.isNull());

    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1WE")));
    CommLogWindow *again = m_host->window();
    QVERIFY(again);
    QVERIFY(!again->isVisible());
    QVERIFY(!again->positionRequestsCheck->isChecked());
    QVERIFY(again->loggingCheck->isChecked());
    // The whole text is compared: the line of the first exchange went with the old window.
    QCOMPARE(again->text(), CommLog::logLine(QStringLiteral("$1WE"), QStringLiteral("OK\r")));
    m_host->hideWindow();
    QCOMPARE(closed.count(), 1); // hiding is not closing
}

void CommLogWindowTest::clearThenOneExchangeLeavesOneLine()
{
    for (int i = 0; i < 3; ++i)
        QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1RV")));
    CommLogWindow *window = m_host->window();
    // Needed for the RD exchange at the end, which would not be logged with the box off. It also
    // shows that Clear leaves the switches as they are.
    window->positionRequestsCheck->setChecked(true);
    m_host->showBeside(m_main.get());

    QTest::mouseClick(window->clearButton, Qt::LeftButton);
    QVERIFY(window->text().isEmpty());
    QVERIFY(window->logText->toPlainText().isEmpty());
    QVERIFY(window->positionRequestsCheck->isChecked());
    QVERIFY(window->loggingCheck->isChecked());

    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1RD")));
    // reply() gives the answer without its closing CR, while the log line contains it, so it is
    // added back for the comparison.
    QCOMPARE(window->text(), CommLog::logLine(QStringLiteral("$1RD"), m_line.exchange->reply() + QLatin1Char('\r')));
}

void CommLogWindowTest::checkBoxesAreTheSwitches()
{
    // Asking for the sink makes the window before any exchange, so the first RD already meets the
    // default switches.
    CommLogWindow *window = static_cast<CommLogWindow *>(m_host->sink());
    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1RD")));
    QVERIFY(window->text().isEmpty());

    window->positionRequestsCheck->setChecked(true);
    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1RD")));
    QVERIFY(window->text().startsWith(QStringLiteral(" Sent: $1RD")));

    // With logging off the text must stay as it is to the last character: nothing added in front
    // and nothing cut from the end.
    window->setText(QString(6000, QLatin1Char('x')));
    window->loggingCheck->setChecked(false);
    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1RV")));
    QCOMPARE(window->text(), QString(6000, QLatin1Char('x')));
}

void CommLogWindowTest::showBesidePlacesWindow()
{
    // Moved and shown first, so that the frame and the screen used below are those of a window
    // that is really up.
    m_main->move(0, 0);
    m_main->show();
    m_host->showBeside(m_main.get());
    CommLogWindow *window = m_host->window();
    const QRect screen = m_main->screen()->geometry();
    // Frames are compared and not client areas, so title bars and borders count. The expected
    // point comes from placement() itself; its numbers are checked in placement_data().
    QCOMPARE(window->frameGeometry().topLeft(),
             CommLogHost::placement(m_main->frameGeometry(), window->frameGeometry().size(), screen));

    // Computed again on every show: the main window has moved meanwhile.
    m_host->hideWindow();
    // Puts the main window against the right edge of the screen, where nothing fits beside it on
    // that side, so the old place can no longer be right.
    m_main->move(screen.width() - m_main->frameGeometry().width(), 0);
    m_host->showBeside(m_main.get());
    QCOMPARE(window->frameGeometry().topLeft(),
             CommLogHost::placement(m_main->frameGeometry(), window->frameGeometry().size(), screen));
}

// The log is 570 by 550. It goes to the right of the main window if it ends within the screen
// there, else to the left, else to the screen's left edge. Its height is centred on the screen:
// (1080 - 550) / 2 = 265.
void CommLogWindowTest::placement_data()
{
    QTest::addColumn<QRect>("mainFrame");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");
    const QSize log(570, 550);

    const QRect hd(0, 0, 1920, 1080);
    QTest::newRow("main at the left edge: right of it") << QRect(0, 40, 440, 400) << hd << QPoint(440, 265);
    QTest::newRow("main's top does not matter") << QRect(100, 700, 440, 400) << hd << QPoint(540, 265);
    // 910 + 440 = 1350, and 1350 + 570 = 1920 is just the screen's width. One pixel further, in
    // the next row, it would be 1921, so the log goes to 911 - 570 = 341.
    QTest::newRow("exactly fits on the right") << QRect(910, 0, 440, 400) << hd << QPoint(1350, 265);
    QTest::newRow("one pixel too far: left of it") << QRect(911, 0, 440, 400) << hd << QPoint(341, 265);
    QTest::newRow("far right: left of it") << QRect(1480, 0, 440, 400) << hd << QPoint(910, 265);
    QTest::newRow("no room either side: screen edge") << QRect(300, 0, 1500, 400) << hd << QPoint(0, 265);
    QTest::newRow("small screen") << QRect(0, 0, 440, 400) << QRect(0, 0, 800, 600) << QPoint(0, 25);
    // The screen's own offset counts: 1920 + 440 = 2360, and the log ends at 2930, before the
    // screen's right edge at 3200.
    QTest::newRow("second screen") << QRect(1920, 0, 440, 400) << QRect(1920, 0, 1280, 1024) << QPoint(2360, 237);
    QTest::newRow("second screen, no room") << QRect(2000, 0, 1100, 400) << QRect(1920, 0, 1280, 1024)
                                           << QPoint(1920, 237);
}

void CommLogWindowTest::placement()
{
    QFETCH(QRect, mainFrame);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    QCOMPARE(CommLogHost::placement(mainFrame, QSize(570, 550), screen), expected);
}

namespace {
// Writes past `bytes` in any file fail (EFBIG) while this lives, also for root.
struct FileSizeLimit
{
    // The signal is ignored before the limit is lowered, since its default action ends the
    // process; ignored, the write fails with an error instead. The limit holds for the whole
    // process, so the object should live no longer than the write under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard one stays, so the destructor may raise the soft
        // one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // Undone in reverse order: the limit is lifted while the signal is still ignored.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// A file that cannot be opened reads as empty, which matches neither content the test expects.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens the text area's context menu as a right click does and chooses
// "Save Session Log..." in it; false when the menu or the item is missing.
bool chooseSaveSessionLog(CommLogWindow *window)
{
    // The menu has to be open when this returns, so it must be shown without a loop of its own;
    // otherwise the lines below would not be reached.
    emit window->logText->customContextMenuRequested(QPoint(20, 20));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    QAction *save = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == QStringLiteral("Save Session Log..."))
            save = action;
    }
    // The standard entries come first.
    const bool standard = menu->actions().size() > 2 && !menu->actions().constFirst()->isSeparator();
    // The popup is closed before the action is triggered, and the action is still used afterwards,
    // so closing must not delete the menu on the spot.
    menu->close();
    if (!save || !save->isEnabled() || !standard)
        return false;
    // The save runs to its end within this call, dialogs included, so a size limit set by the
    // caller covers all of it.
    save->trigger();
    return true;
}
} // namespace

void CommLogWindowTest::contextMenuSavesWholeRecord_data()
{
    QTest::addColumn<int>("sizeLimit"); // 0: none; else writes past it fail

    QTest::newRow("replaces the chosen file") << 0;
    // The 160 exchanges make far more than 4096 bytes, so the limit is certain to be reached,
    // while the short old file stays below it.
    QTest::newRow("write fails, the file stays") << 4096;
}

// "Save Session Log..." writes every exchange of the session, oldest first
// and stamped, far beyond what the window keeps, over the chosen file or not
// at all.
void CommLogWindowTest::contextMenuSavesWholeRecord()
{
    QFETCH(int, sizeLimit);
    const QDateTime when(QDate(2025, 1, 2), QTime(3, 4, 5, 6));
    SessionLog session;
    // A fixed clock gives each line the same known stamp, so the expected file can be built here.
    session.setClock([when] { return when; });
    m_host->setSessionLog(&session);
    m_line.exchange->setRecorder(&session);
    QByteArray expected;
    for (int i = 0; i < 160; ++i) {
        // Every second message is a position request. The window leaves those out while its box is
        // unchecked, but the saved record must contain them.
        const QString message = i % 2 ? QStringLiteral("$1RD") : QStringLiteral("$1RV");
        QVERIFY(m_line.exchange->sendmessage(message));
        const QString line = CommLog::logLine(message, m_line.exchange->reply() + QLatin1Char('\r'));
        expected += SessionLog::stampedLine(when, line).toLatin1();
    }
    // The session is a local variable, so the exchange must not keep a pointer to it beyond this
    // test.
    m_line.exchange->setRecorder(nullptr);
    CommLogWindow *window = m_host->window();
    QVERIFY(window->text().size() <= CommLog::MaxLength);
    // Makes sure that the file cannot have been written from the window's text, which is too short
    // to hold the record.
    QVERIFY(expected.size() > 2 * CommLog::MaxLength);
    m_host->showBeside(m_main.get());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("whole.log"));
    // Known earlier content tells a file that was replaced from one that was left alone.
    const QByteArray before("an earlier record\r\n");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write(before) == before.size());
    old.close();
    QStringList messages;
    // Only messages are collected. Any other question is answered with yes as well, which lets the
    // old file be replaced.
    Dialogs::setHook([&messages](Dialogs::Kind kind, const QString &text, const QString &) {
        if (kind == Dialogs::Kind::Message)
            messages << text;
        return true; // replace the file
    });
    FileDialogs::setHook([&path](FileDialogs::Kind kind, const QString &) {
        return kind == FileDialogs::Kind::Save ? path : QString();
    });
    bool chosen = false;
    {
        // The block ends the limit right after the save, before the checks begin. A size of 0
        // gives a null pointer and so no limit at all.
        const std::unique_ptr<FileSizeLimit> limit(sizeLimit > 0 ? new FileSizeLimit(rlim_t(sizeLimit)) : nullptr);
        chosen = chooseSaveSessionLog(window);
    }
    QVERIFY(chosen);
    // After a failed write the old bytes must be there unchanged, neither cut short nor mixed with
    // new ones.
    QCOMPARE(readFile(path), sizeLimit > 0 ? before : expected);
    QCOMPARE(messages.size(), sizeLimit > 0 ? 1 : 0);
    if (sizeLimit > 0)
        QVERIFY2(messages.at(0).contains(QStringLiteral("whole.log")), qPrintable(messages.at(0)));
    // No half-written file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("whole.log")});
}

QTEST_MAIN(CommLogWindowTest)
#include "tst_commlogwindow.moc"
