#include "core/link/channel.h"
#include "core/link/line.h"
#include "gui/link/commlogwindow.h"
#include "gui/link/commloghost.h"
#include "core/link/sessionlog.h"
#include "gui/platform/dialogs.h"
#include "core/platform/serialport.h"
#include "gui/app/application.h"
#include "gui/app/connectiondialog.h"
#include "gui/mainwindow/mainwindow.h"
#include "core/setup/setupdocument.h"
#include "platform/messageboxanswerer.h"
#include "support/simtest.h"
#include "support/stampedlog.h"

#include <QAction>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <initializer_list>
#include <memory>

namespace {
QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromLatin1(text);
    return list;
}

QList<QWidget *> visibleWindows()
{
    QList<QWidget *> shown;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible())
            shown << window;
    }
    return shown;
}
} // namespace

// The start procedure: where the dialog appears, what Open loads, and that
// every way out ends the program with no window left.
class ApplicationTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startPlacesDialog();
    void openLoadsLogAndMainWindow();
    void cancelAfterSearchEndsProgram();
    void searchCannotOpenPortStaysInDialog();
    void missBringsDialogBack_data();
    void missBringsDialogBack();
    void portOptionMissFillsDialog();
    void brokenLineGivesOneMessage();
    void failureBoxClosesOnReconnect();
    void boxesNeverHoldTheLine();
    void endWhileJobRuns_data();
    void endWhileJobRuns();
    void closeMidDownload_data();
    void closeMidDownload();
    void logFileRecordsWholeSession();
    void logFileProblemsAreShown_data();
    void logFileProblemsAreShown();

private:
    void choose(const char *name, const QString &text);
    void click(const char *name);
    bool onLine(const Line::Job &job);
    bool openPort(const QString &path);

    std::unique_ptr<Application> m_module;
    QStringList m_messages;
};

void ApplicationTest::init()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings(QCoreApplication::applicationName(), QCoreApplication::applicationName()).clear();
    for (const char *name : {"QMX_COM1", "QMX_COM2"})
        qunsetenv(name);
    m_messages.clear();
    Dialogs::setHook([this](Dialogs::Kind, const QString &text, const QString &) {
        m_messages << text;
        return true;
    });
    m_module = std::make_unique<Application>();
    m_module->start();
    QVERIFY(QTest::qWaitForWindowExposed(m_module->dialog()));
}

void ApplicationTest::cleanup()
{
    m_module.reset();
    Dialogs::setHook({});
}

void ApplicationTest::choose(const char *name, const QString &text)
{
    auto *box = m_module->dialog()->findChild<QComboBox *>(QLatin1String(name));
    box->setCurrentIndex(box->findText(text));
    QCOMPARE(box->currentText(), text);
}

void ApplicationTest::click(const char *name)
{
    QTest::mouseClick(m_module->dialog()->findChild<QPushButton *>(QLatin1String(name)),
                      Qt::LeftButton);
}

// Runs `job` on the program's line and waits until it is done.
bool ApplicationTest::onLine(const Line::Job &job)
{
    bool done = false;
    m_module->session().line->run(job, [&done] { done = true; });
    return QTest::qWaitFor([&done] { return done; }, 20000);
}

bool ApplicationTest::openPort(const QString &path)
{
    auto opened = std::make_shared<bool>(false);
    return onLine([path, opened](const LineAccess &access) {
               access.port->setPortName(path);
               *opened = access.port->setSettings(QStringLiteral("9600,N,8,1"))
                   && access.port->open();
           })
        && *opened;
}

void ApplicationTest::startPlacesDialog()
{
    ConnectionDialog *dialog = m_module->dialog();
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    const QRect screen = dialog->screen()->geometry();
    const QRect frame = dialog->frameGeometry();
    QCOMPARE(frame.left(), screen.left() + (screen.width() - frame.width()) / 3);
    QCOMPARE(frame.top(), screen.top() + (screen.height() - frame.height()) / 3);
    QCOMPARE(visibleWindows(), QList<QWidget *>{dialog});
    QVERIFY(!m_module->mainWindow());
    QVERIFY(!m_module->commLog().window()); // no log before Open or a search
}

void ApplicationTest::openLoadsLogAndMainWindow()
{
    std::unique_ptr<SimHost> host = SimTest::startHost(strings({"--baud", "19200", "--node", "4"}));
    QVERIFY(host);
    qputenv("QMX_COM2", host->devicePath().toLocal8Bit());
    choose("portCombo", QStringLiteral("COM2"));
    choose("baudCombo", QStringLiteral("19200 bps"));
    choose("nodeCombo", QStringLiteral("4"));
    QSignalSpy ended(m_module.get(), &Application::programEnded);
    click("openButton");
    // Start-up runs on the line's thread; the window comes up at its end.
    QVERIFY(m_module->mainWindow());
    QTRY_COMPARE(visibleWindows(), QList<QWidget *>{m_module->mainWindow()});

    const ConnectionSettings &line = m_module->session().connection;
    QCOMPARE(line.commport, 2);
    QCOMPARE(line.baudrate, 19200);
    QCOMPARE(line.nodeid, QStringLiteral("4"));
    QVERIFY(!m_module->dialog()->isVisible());
    QVERIFY(m_module->commLog().window());
    QVERIFY(!m_module->commLog().window()->isVisible());
    QVERIFY(m_module->mainWindow());
    QCOMPARE(visibleWindows(), QList<QWidget *>{m_module->mainWindow()});
    QVERIFY2(m_module->mainWindow()->windowTitle().startsWith(QStringLiteral("QMX Tervane - COM2: ")),
             qPrintable(m_module->mainWindow()->windowTitle()));
    QVERIFY(host->requests().contains(QStringLiteral("$4RV")));
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(ended.count(), 0);

    // Closing the main window ends the program; the hidden log goes too.
    QPointer<QWidget> log = m_module->commLog().window();
    m_module->mainWindow()->close();
    QCOMPARE(ended.count(), 1);
    QVERIFY(visibleWindows().isEmpty());
    QTRY_VERIFY(!log);
}

void ApplicationTest::cancelAfterSearchEndsProgram()
{
    std::unique_ptr<SimHost> host = SimTest::startHost(
        strings({"--node", "1", "--node", "2", "--node", "3", "--node", "4", "--node", "5",
                 "--node", "6", "--node", "7", "--node", "8", "--node", "9"}));
    QVERIFY(host);
    qputenv("QMX_COM1", host->devicePath().toLocal8Bit());
    click("searchButton");
    QTRY_VERIFY(!m_module->dialog()->isSearching());
    QVERIFY(m_messages.isEmpty());
    // The search logged into the communications window, created hidden.
    QPointer<CommLogWindow> log = m_module->commLog().window();
    QVERIFY(log);
    QVERIFY(!log->isVisible());
    QVERIFY(log->text().contains(QStringLiteral(" Sent: $9RV")));
    QVERIFY(!m_module->session().line->isOpen());

    QSignalSpy ended(m_module.get(), &Application::programEnded);
    click("cancelButton");
    QCOMPARE(ended.count(), 1);
    QVERIFY(m_module->hasEnded());
    QVERIFY(visibleWindows().isEmpty());
    QTRY_VERIFY(!log); // the hidden log is closed and gone too
    QCOMPARE(m_module->session().connection.commport, 0);
    QCOMPARE(m_module->session().connection.baudrate, 0);
}

// The user may plug the adapter in, or choose another port.
void ApplicationTest::searchCannotOpenPortStaysInDialog()
{
    qputenv("QMX_COM2", "/nonexistent");
    choose("portCombo", QStringLiteral("COM2"));
    QSignalSpy ended(m_module.get(), &Application::programEnded);
    click("searchButton");
    QTRY_COMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.at(0).section(QLatin1Char('\n'), 0, 0), QStringLiteral("Cannot open COM2"));
    QTRY_VERIFY(!m_module->dialog()->isSearching());
    QCOMPARE(ended.count(), 0);
    QCOMPARE(visibleWindows(), QList<QWidget *>{m_module->dialog()});
}

void ApplicationTest::missBringsDialogBack_data()
{
    QTest::addColumn<bool>("device"); // a device that does not exist, or a unit at another node
    QTest::newRow("no such device") << false;
    QTest::newRow("unit at another node") << true;
}

// An Open that reaches no unit: a real box says which port, speed and node
// and why, then the dialog is back with the same choice and the same words,
// and the next Open reaches the unit and is remembered.
void ApplicationTest::missBringsDialogBack()
{
    QFETCH(bool, device);
    std::unique_ptr<SimHost> host = SimTest::startHost(strings({"--node", "5"}));
    QVERIFY(host);
    const QString port = device ? host->devicePath() : QStringLiteral("/dev/qmx-test-missing");
    Dialogs::setHook({}); // real boxes
    MessageBoxAnswerer answerer;
    auto *ports = m_module->dialog()->findChild<QComboBox *>(QStringLiteral("portCombo"));
    ports->setEditText(port);
    choose("nodeCombo", QStringLiteral("1"));
    QSignalSpy ended(m_module.get(), &Application::programEnded);
    click("openButton");
    QTRY_VERIFY_WITH_TIMEOUT(m_module->dialog()->isVisible(), 20000);
    QCOMPARE(answerer.seen().size(), 1);
    const QString text = answerer.seen().at(0).text;
    const QString said = device ? QStringLiteral("No QMX was found on ") + port
                                : QStringLiteral("Cannot open ") + port;
    QVERIFY2(text.startsWith(said), qPrintable(text));
    QVERIFY2(text.endsWith(port + QStringLiteral(", 9600 bit/s, node 1")), qPrintable(text));
    if (!device)
        QVERIFY2(text.contains(QStringLiteral("does not exist")), qPrintable(text));
    QCOMPARE(m_module->dialog()->statusText(), text);
    QCOMPARE(ports->currentText(), port);
    QTRY_VERIFY(!m_module->mainWindow());
    QCOMPARE(visibleWindows(), QList<QWidget *>{m_module->dialog()});
    QCOMPARE(ended.count(), 0);

    // Choosing again: the unit's own node on its device.
    ports->setEditText(host->devicePath());
    choose("nodeCombo", QStringLiteral("5"));
    click("openButton");
    QTRY_VERIFY_WITH_TIMEOUT(m_module->mainWindow() && m_module->mainWindow()->isVisible(), 20000);
    QVERIFY(!m_module->dialog()->isVisible());
    QVERIFY2(m_module->mainWindow()->windowTitle().startsWith(
                 QStringLiteral("QMX Tervane - ") + host->devicePath() + QStringLiteral(": ")),
             qPrintable(m_module->mainWindow()->windowTitle()));
    QCOMPARE(answerer.seen().size(), 1);
    // Remembered once start-up is over.
    const auto remembered = [](const char *key) {
        return QSettings(QCoreApplication::applicationName(), QCoreApplication::applicationName())
            .value(QLatin1String(key))
            .toString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(remembered("connection/port"), host->devicePath(), 20000);
    QCOMPARE(remembered("connection/node"), QStringLiteral("5"));
    QCOMPARE(remembered("connection/baud"), QStringLiteral("9600"));
    m_module->endProgram();
}

// qmx-tervane --port: a miss brings the dialog back too, filled with that port.
void ApplicationTest::portOptionMissFillsDialog()
{
    m_module = std::make_unique<Application>();
    ConnectionSettings line;
    line.path = QStringLiteral("/dev/qmx-test-missing");
    line.baudrate = 19200;
    line.nodeid = QStringLiteral("3");
    m_module->startOn(line);
    QTRY_VERIFY_WITH_TIMEOUT(m_module->dialog()->isVisible(), 20000);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.at(0).startsWith(QStringLiteral("Cannot open /dev/qmx-test-missing\n")),
             qPrintable(m_messages.at(0)));
    QCOMPARE(m_module->dialog()->statusText(), m_messages.at(0));
    auto *dialog = m_module->dialog();
    QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("portCombo"))->currentText(), line.path);
    QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("baudCombo"))->currentText(),
             QStringLiteral("19200 bps"));
    QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("nodeCombo"))->currentText(),
             QStringLiteral("3"));
    QVERIFY(!m_module->hasEnded());
    // A miss from the command line is no Open to remember.
    const QSettings memory(QCoreApplication::applicationName(), QCoreApplication::applicationName());
    QVERIFY(!memory.contains(QStringLiteral("connection/port")));
}

// A line that breaks while open is reported once; later requests time out
// quietly and nothing crashes.
void ApplicationTest::brokenLineGivesOneMessage()
{
    std::unique_ptr<SimHost> host = SimTest::startHost({});
    QVERIFY(host);
    Session &session = m_module->session();
    session.connection.commport = 1;
    qputenv("QMX_COM1", host->devicePath().toLocal8Bit());
    QVERIFY(openPort(host->devicePath()));
    auto answered = std::make_shared<bool>(false);
    QVERIFY(onLine([answered](const LineAccess &access) {
        *answered = access.channel->sendmessage(QStringLiteral("$1RV"));
    }));
    QVERIFY(*answered);

    host->closeLine();
    QVERIFY(onLine([](const LineAccess &access) {
        for (int i = 0; i < 3; ++i)
            access.channel->sendmessage(QStringLiteral("$1RV"));
    }));
    QTRY_COMPARE(m_messages.size(), 1);
    auto reply = std::make_shared<QString>();
    QVERIFY(onLine([reply](const LineAccess &access) {
        access.channel->sendmessage(QStringLiteral("$1RV"));
        *reply = access.channel->reply();
    }));
    QTest::qWait(50);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.at(0).contains(QStringLiteral("COM1")), qPrintable(m_messages.at(0)));
    QCOMPARE(*reply, QStringLiteral("TIMEOUT ERROR"));
    QVERIFY(!m_module->hasEnded());
}

// A real failure box says the line failed; once the reconnect has brought
// the unit back, it closes itself unanswered.
void ApplicationTest::failureBoxClosesOnReconnect()
{
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("ttyUSB0"));
    std::unique_ptr<SimHost> host = SimTest::startHost({});
    QVERIFY(host);
    QVERIFY(QFile::link(host->devicePath(), device));
    qputenv("QMX_COM1", device.toLocal8Bit());
    click("openButton");
    QTRY_COMPARE(visibleWindows(), QList<QWidget *>{m_module->mainWindow()});
    // The start-up upload is over and the line has run, so the reconnect
    // knows the device.
    auto *window = qobject_cast<MainWindow *>(m_module->mainWindow());
    QTRY_COMPARE_WITH_TIMEOUT(window->document().state(), SetupDocument::State::Current, 20000);
    QTest::qWait(300);
    Dialogs::setHook({});
    // Any other box (what a cut request or the reconnect's upload found) is
    // answered at once, as a user would; the failure box is left alone.
    const auto isFailure = [](const QMessageBox *box) {
        return box->text().contains(QStringLiteral("failed"));
    };
    QTimer others;
    connect(&others, &QTimer::timeout, this, [isFailure] {
        for (QWidget *window : visibleWindows()) {
            auto *box = qobject_cast<QMessageBox *>(window);
            if (box && !isFailure(box))
                box->done(QMessageBox::Ok);
        }
    });
    others.start(20);
    const auto failureBox = [isFailure] {
        for (QWidget *window : visibleWindows()) {
            auto *box = qobject_cast<QMessageBox *>(window);
            if (box && isFailure(box))
                return box;
        }
        return static_cast<QMessageBox *>(nullptr);
    };
    host.reset();
    QFile::remove(device);
    QTRY_VERIFY_WITH_TIMEOUT(failureBox(), 10000);
    QPointer<QMessageBox> failure = failureBox();
    host = SimTest::startHost({});
    QVERIFY(host);
    QVERIFY(QFile::link(host->devicePath(), device));
    QTRY_VERIFY_WITH_TIMEOUT(host->requests().contains(QStringLiteral("$1RV")), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!failure || !failure->isVisible(), 10000);
    QVERIFY(!m_module->hasEnded());
}

// The failure box comes after every receiver of the failure has run (the
// reconnect starts at once, whatever the box), one at a time; boxes for
// requests that time out never stack either.
void ApplicationTest::boxesNeverHoldTheLine()
{
    Line *line = m_module->session().line;
    QVERIFY(line);
    bool reconnectRan = false;
    connect(line, &Line::failed, this, [&reconnectRan] { reconnectRan = true; });
    QStringList ranBefore; // per box: whether the later receiver had run
    Dialogs::setHook([&](Dialogs::Kind, const QString &text, const QString &) {
        m_messages << text;
        ranBefore << (reconnectRan ? QStringLiteral("yes") : QStringLiteral("no"));
        if (m_messages.size() == 1) {
            // While the box is open the line fails again and requests time out.
            emit line->failed(QStringLiteral("again"));
            emit line->timeoutReported(QStringLiteral("Timeout sending message: $1RV"));
            emit line->timeoutReported(QStringLiteral("Timeout sending message: $1RE"));
            QTest::qWait(100);
        }
        return true;
    });
    emit line->failed(QStringLiteral("gone"));
    QVERIFY(reconnectRan);
    QVERIFY(m_messages.isEmpty());
    QTRY_COMPARE(m_messages.size(), 2);
    QTest::qWait(100);
    QCOMPARE(m_messages.size(), 2);
    QVERIFY2(m_messages.at(0).endsWith(QStringLiteral("failed: gone")), qPrintable(m_messages.at(0)));
    QCOMPARE(m_messages.at(1), QStringLiteral("Timeout sending message: $1RV"));
    QCOMPARE(ranBefore, strings({"yes", "yes"}));

    // A later failure gets its own box.
    emit line->failed(QStringLiteral("later"));
    QTRY_COMPARE(m_messages.size(), 3);
    QVERIFY(m_messages.at(2).endsWith(QStringLiteral("failed: later")));
}

void ApplicationTest::endWhileJobRuns_data()
{
    QTest::addColumn<bool>("searching"); // the job: the dialog's search, or a plain one
    QTest::newRow("search") << true;
    QTest::newRow("job") << false;
}

// The end of the program does not wait for the job on the line: its
// requests stop, its `done` never runs, the port closes and the line goes.
void ApplicationTest::endWhileJobRuns()
{
    QFETCH(bool, searching);
    std::unique_ptr<SimHost> host = SimTest::startHost(strings({"--node", "0"}));
    QVERIFY(host);
    qputenv("QMX_COM1", host->devicePath().toLocal8Bit());
    QPointer<Line> line = m_module->session().line;
    bool done = false;
    if (searching) {
        click("searchButton"); // nine nodes that never answer
        QVERIFY(m_module->dialog()->isSearching());
    } else {
        QVERIFY(openPort(host->devicePath()));
        line->run([](const LineAccess &access) {
            for (int i = 0; i < 200; ++i)
                access.channel->sendmessage(QStringLiteral("$1RV"));
        }, [&done] { done = true; });
    }
    QTRY_VERIFY(!host->requests().isEmpty());

    QElapsedTimer clock;
    clock.start();
    m_module->endProgram();
    QVERIFY(!m_module->session().line);
    QTRY_VERIFY(!line);
    // A tolerance, far below what the job would have taken.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    const int sent = int(host->requests().size());
    QVERIFY2(sent < 9, qPrintable(host->requests().join(u' ')));
    QTest::qWait(300);
    QCOMPARE(int(host->requests().size()), sent);
    QVERIFY(!done);
    QVERIFY(m_messages.isEmpty()); // not even "Cannot find a QMX"
    QVERIFY(visibleWindows().isEmpty());
    // Nothing is left that could run a job.
    QVERIFY(!m_module->session().lineRef().ready());
}

void ApplicationTest::closeMidDownload_data()
{
    QTest::addColumn<bool>("stop"); // the answer to "Stop it and close?"
    QTest::newRow("stop and close") << true;
    QTest::newRow("keep downloading") << false;
}

// Closing the main window during a download asks first, with a real box.
// Yes ends the program: the download stops after the request on the wire,
// "WP" takes back the unit's writing, and every request that reached the
// unit is in the session's record. No lets the download finish.
void ApplicationTest::closeMidDownload()
{
    QFETCH(bool, stop);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.log"));
    QVERIFY(m_module->logTo(path));
    std::unique_ptr<SimHost> host = SimTest::startHost(strings({"--baud", "1200"}));
    QVERIFY(host);
    qputenv("QMX_COM1", host->devicePath().toLocal8Bit());
    choose("baudCombo", QStringLiteral("1200 bps"));
    click("openButton");
    auto *window = qobject_cast<MainWindow *>(m_module->mainWindow());
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(host->requests().contains(QStringLiteral("$1RD")), 30000);

    Dialogs::setHook({});
    MessageBoxAnswerer answerer;
    answerer.click(stop ? QMessageBox::Yes : QMessageBox::No);
    host->clearRequests();
    window->findChild<QAction *>(QStringLiteral("menudisplaydownload"))->trigger();
    QTRY_VERIFY(host->requests().filter(QStringLiteral("$1S")).size() >= 3);
    window->close();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().text, QStringLiteral("A download is running. Stop it and close?"));
    QCOMPARE(answerer.seen().first().defaultButton, QMessageBox::No);
    const int sets = int(host->requests().filter(QStringLiteral("$1S")).size());
    if (!stop) {
        QVERIFY(window->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(host->requests().contains(QStringLiteral("$1WP")), 30000);
        QVERIFY(host->requests().filter(QStringLiteral("$1S")).size() > sets + 5);
        return;
    }
    QVERIFY(m_module->hasEnded());
    m_module.reset();
    const QStringList sent = host->requests();
    // At most the set request that was on its way when the box closed.
    QVERIFY2(sent.filter(QStringLiteral("$1S")).size() <= sets + 1, qPrintable(sent.join(u' ')));
    QCOMPARE(sent.last(), QStringLiteral("$1WP"));
    const QStringList logged = StampedLog::requests(path);
    QCOMPARE(logged.mid(logged.size() - sent.size()), sent);
}

// --log FILE: every exchange from the node search to the end, oldest first
// and stamped, whatever the log window's switches.
void ApplicationTest::logFileRecordsWholeSession()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.log"));
    QVERIFY(m_module->logTo(path));
    std::unique_ptr<SimHost> host = SimTest::startHost(
        strings({"--node", "1", "--node", "2", "--node", "3", "--node", "4", "--node", "5",
                 "--node", "6", "--node", "7", "--node", "8", "--node", "9"}));
    QVERIFY(host);
    qputenv("QMX_COM1", host->devicePath().toLocal8Bit());
    click("searchButton");
    QTRY_VERIFY(!m_module->dialog()->isSearching());
    click("openButton");
    QVERIFY(m_module->mainWindow());
    QTRY_VERIFY(m_module->mainWindow()->isVisible());
    // Position requests are hidden from the window; then logging is off.
    QTRY_VERIFY(host->requests().filter(QStringLiteral("RD")).size() >= 2);
    CommLogWindow *window = m_module->commLog().window();
    window->loggingCheck->setChecked(false);
    const QString shown = window->text();
    auto answered = std::make_shared<bool>(false);
    QVERIFY(onLine([answered](const LineAccess &access) {
        *answered = access.channel->sendmessage(QStringLiteral("$1RL"));
    }));
    QVERIFY(*answered);
    QCOMPARE(window->text(), shown);
    m_module->mainWindow()->close();

    const QStringList sent = host->requests();
    const QStringList logged = StampedLog::requests(path);
    QVERIFY(logged.contains(QStringLiteral("$9RV"))); // the search's
    QCOMPARE(logged.count(QStringLiteral("$1RL")), sent.count(QStringLiteral("$1RL")));
    // A request still waiting for its reply at the end has no line.
    QVERIFY2(logged.size() >= sent.size() - 1, qPrintable(logged.join(u' ')));
    QCOMPARE(logged, sent.mid(0, logged.size()));
    QVERIFY(m_messages.isEmpty());
}

void ApplicationTest::logFileProblemsAreShown_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("message");

    QTest::newRow("cannot open") << QStringLiteral("/nonexistent/run.log") << false
                                 << QStringLiteral("Cannot open the log file /nonexistent/run.log");
    QTest::newRow("write fails") << QStringLiteral("/dev/full") << true
                                 << QStringLiteral("Cannot write the log file /dev/full");
}

// A log file that cannot be opened or written is reported once; the run and
// its record in memory go on.
void ApplicationTest::logFileProblemsAreShown()
{
    QFETCH(QString, path);
    QFETCH(bool, opens);
    QFETCH(QString, message);

    QCOMPARE(m_module->logTo(path), opens);
    std::unique_ptr<SimHost> host = SimTest::startHost({});
    QVERIFY(host);
    QVERIFY(openPort(host->devicePath()));
    auto answers = std::make_shared<int>(0);
    QVERIFY(onLine([answers](const LineAccess &access) {
        for (int i = 0; i < 3; ++i)
            *answers += access.channel->sendmessage(QStringLiteral("$1RV"));
    }));
    QCOMPARE(*answers, 3);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.at(0).startsWith(message), qPrintable(m_messages.at(0)));
    QVERIFY(m_module->sessionLog().size() > 0);
    QVERIFY(!m_module->hasEnded());
}

QTEST_MAIN(ApplicationTest)
#include "tst_application.moc"
