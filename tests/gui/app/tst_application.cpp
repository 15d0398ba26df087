#include "core/link/channel.h"
#include "core/link/exchange.h"
#include "gui/link/commlogwindow.h"
#include "gui/link/commloghost.h"
#include "core/link/sessionlog.h"
#include "gui/platform/dialogs.h"
#include "core/platform/serialport.h"
#include "gui/app/application.h"
#include "gui/app/connectiondialog.h"
#include "support/simtest.h"
#include "support/stampedlog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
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
    void searchCannotOpenPortEndsProgram();
    void brokenLineGivesOneMessage();
    void boxesNeverHoldTheLine();
    void logFileRecordsWholeSession();
    void logFileProblemsAreShown_data();
    void logFileProblemsAreShown();

private:
    void choose(const char *name, const QString &text);
    void click(const char *name);

    std::unique_ptr<Application> m_module;
    QStringList m_messages;
};

void ApplicationTest::init()
{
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
    QVERIFY(m_messages.isEmpty());
    // The search logged into the communications window, created hidden.
    QPointer<CommLogWindow> log = m_module->commLog().window();
    QVERIFY(log);
    QVERIFY(!log->isVisible());
    QVERIFY(log->text().contains(QStringLiteral(" Sent: $9RV")));
    QVERIFY(!m_module->session().port->isOpen());

    QSignalSpy ended(m_module.get(), &Application::programEnded);
    click("cancelButton");
    QCOMPARE(ended.count(), 1);
    QVERIFY(m_module->hasEnded());
    QVERIFY(visibleWindows().isEmpty());
    QTRY_VERIFY(!log); // the hidden log is closed and gone too
    QCOMPARE(m_module->session().connection.commport, 0);
    QCOMPARE(m_module->session().connection.baudrate, 0);
}

void ApplicationTest::searchCannotOpenPortEndsProgram()
{
    qputenv("QMX_COM2", "/nonexistent");
    choose("portCombo", QStringLiteral("COM2"));
    QSignalSpy ended(m_module.get(), &Application::programEnded);
    click("searchButton");
    QCOMPARE(ended.count(), 1);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.at(0).section(QLatin1Char('\n'), 0, 0), QStringLiteral("Cannot open COM2"));
    QVERIFY(visibleWindows().isEmpty());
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
    session.port->setPortName(host->devicePath());
    QVERIFY(session.port->setSettings(QStringLiteral("9600,N,8,1")));
    QVERIFY(session.port->open());
    QVERIFY(session.channel->sendmessage(QStringLiteral("$1RV")));

    host->closeLine();
    for (int i = 0; i < 3; ++i)
        session.channel->sendmessage(QStringLiteral("$1RV"));
    QTRY_COMPARE(m_messages.size(), 1);
    session.channel->sendmessage(QStringLiteral("$1RV"));
    QTest::qWait(50);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.at(0).contains(QStringLiteral("COM1")), qPrintable(m_messages.at(0)));
    QCOMPARE(session.channel->reply(), QStringLiteral("TIMEOUT ERROR"));
    QVERIFY(!m_module->hasEnded());
}

// The failure box comes after every receiver of the failure has run (the
// reconnect starts at once, whatever the box), one at a time; boxes for
// requests that time out never stack either.
void ApplicationTest::boxesNeverHoldTheLine()
{
    auto *exchange = dynamic_cast<Exchange *>(m_module->session().channel);
    QVERIFY(exchange);
    bool reconnectRan = false;
    connect(exchange, &Exchange::portFailed, this, [&reconnectRan] { reconnectRan = true; });
    QStringList ranBefore; // per box: whether the later receiver had run
    Dialogs::setHook([&](Dialogs::Kind, const QString &text, const QString &) {
        m_messages << text;
        ranBefore << (reconnectRan ? QStringLiteral("yes") : QStringLiteral("no"));
        if (m_messages.size() == 1) {
            // While the box is open the line fails again and requests time out.
            emit exchange->portFailed(QStringLiteral("again"));
            emit exchange->timeoutReported(QStringLiteral("Timeout sending message: $1RV"));
            emit exchange->timeoutReported(QStringLiteral("Timeout sending message: $1RE"));
            QTest::qWait(100);
        }
        return true;
    });
    emit exchange->portFailed(QStringLiteral("gone"));
    QVERIFY(reconnectRan);
    QVERIFY(m_messages.isEmpty());
    QTRY_COMPARE(m_messages.size(), 2);
    QTest::qWait(100);
    QCOMPARE(m_messages.size(), 2);
    QVERIFY2(m_messages.at(0).endsWith(QStringLiteral("failed: gone")), qPrintable(m_messages.at(0)));
    QCOMPARE(m_messages.at(1), QStringLiteral("Timeout sending message: $1RV"));
    QCOMPARE(ranBefore, strings({"yes", "yes"}));

    // A later failure gets its own box.
    emit exchange->portFailed(QStringLiteral("later"));
    QTRY_COMPARE(m_messages.size(), 3);
    QVERIFY(m_messages.at(2).endsWith(QStringLiteral("failed: later")));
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
    click("openButton");
    QVERIFY(m_module->mainWindow());
    // Position requests are hidden from the window; then logging is off.
    QTRY_VERIFY(host->requests().filter(QStringLiteral("RD")).size() >= 2);
    CommLogWindow *window = m_module->commLog().window();
    window->loggingCheck->setChecked(false);
    const QString shown = window->text();
    QVERIFY(m_module->session().channel->sendmessage(QStringLiteral("$1RL")));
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
    Session &session = m_module->session();
    session.port->setPortName(host->devicePath());
    QVERIFY(session.port->setSettings(QStringLiteral("9600,N,8,1")));
    QVERIFY(session.port->open());
    for (int i = 0; i < 3; ++i)
        QVERIFY(session.channel->sendmessage(QStringLiteral("$1RV")));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.at(0).startsWith(message), qPrintable(m_messages.at(0)));
    QVERIFY(m_module->sessionLog().size() > 0);
    QVERIFY(!m_module->hasEnded());
}

QTEST_MAIN(ApplicationTest)
#include "tst_application.moc"
