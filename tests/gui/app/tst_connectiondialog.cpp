/*
 * Drives the connection dialog with clicks, keys and list choices, then compares its widgets, its
 * messages and the settings it leaves in the session. init() builds a new port, exchange, session
 * and dialog for each test row and records messages through a hook; cleanup() takes them down.
 * Searches run against simulated units, whose request log shows which nodes were asked and in what
 * order. Environment variables tie a COM name to a unit's device, so a test sets them before it
 * starts a search. With a threaded line in the session a search goes on after the call returns and
 * the test waits for it; without one it is over when the call returns.
 */
#include "gui/about/aboutbox.h"
#include "core/link/exchange.h"
#include "gui/platform/browser.h"
#include "gui/platform/dialogs.h"
#include "core/platform/qtserialportadapter.h"
#include "gui/platform/twips.h"
#include "gui/app/connectiondialog.h"
#include "gui/app/connectionmemory.h"
#include "gui/app/portchoice.h"
#include "core/startup/session.h"
#include "support/simtest.h"
#include "support/threadedlinefixture.h"
#include "widgets/paintcounter.h"
#include "widgets/palettes.h"
#include "gui/widgets/contrast.h"
#include "gui/widgets/linklabel.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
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
QString str(const char *text)
{
    return QString::fromLatin1(text);
}
} // namespace

// The connection dialog: its layout, its settings, and the node search
// through a real pseudo-terminal against simulated units.
class ConnectionDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void window();
    void elements_data();
    void elements();
    void lists();
    void portTipNamesDevice();
    void open_data();
    void open();
    void cancel_data();
    void cancel();
    void search_data();
    void search();
    void resetAfterNarrowedSearch();
    void searchCannotOpenPort();
    void searchPortInUse();
    void searchOnThreadedLine();
    void portsFollowAdapters();
    void typedPort_data();
    void typedPort();
    void remembersLastOpen();
    void searchProgressAndCancel();
    void webLink();
    void aboutBox();
    void enterKey_data();
    void enterKey();
    void webLinkByKeyboard();
    void webLinkReadable_data();
    void webLinkReadable();

private:
    // One message the dialog wanted to show, as the hook in init() received it.
    struct Message
    {
        QString text;
        QString title;
    };
    QComboBox *combo(const char *name) const;
    QStringList items(const char *name) const;
    void choose(const char *name, const QString &text);

    // The test owns the port, the exchange and the dialog, and cleanup() deletes them.
    QtSerialPortAdapter *m_port = nullptr;
    Exchange *m_exchange = nullptr;
    // Shared with the dialog: tests change it after the dialog is built, as with the line, and
    // read what Open or a search wrote to it.
    Session m_session;
    ConnectionDialog *m_dialog = nullptr;
    QList<Message> m_messages;
};

void ConnectionDialogTest::init()
{
    // What an earlier Open left must not choose for these tests.
    QStandardPaths::setTestModeEnabled(true);
    QSettings(QCoreApplication::applicationName(), QCoreApplication::applicationName()).clear();
    // The environment belongs to the process, so a device or web site set by one test would still
    // apply in the next. portTipNamesDevice(), for one, expects COM1 to have its built-in device.
    for (const char *name : {"QMX_COM1", "QMX_COM2", "QMX_WEBSITE"})
        qunsetenv(name);
    m_messages.clear();
    // Recording the messages lets a test compare text and title, and no modal box waits for a
    // click that nobody makes.
    Dialogs::setHook([this](Dialogs::Kind, const QString &text, const QString &title) {
        m_messages.append({text, title});
        return true;
    });
    m_port = new QtSerialPortAdapter;
    m_exchange = new Exchange(m_port);
    // A fresh session drops the connection of the previous test, and also a line pointer left by a
    // test that failed before it could reset it.
    m_session = Session();
    m_session.port = m_port;
    m_session.channel = m_exchange;
    m_dialog = new ConnectionDialog(m_session);
    m_dialog->show();
    // Clicks, focus and visibility checks need a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
}

// Deletes in the reverse order of init(), since the exchange was built on the port and the dialog
// on a session that points to both. QtTest calls this after a failed test as well.
void ConnectionDialogTest::cleanup()
{
    delete m_dialog;
    delete m_exchange;
    delete m_port;
    Dialogs::setHook({});
    // Tests install browser hooks that refer to their own local lists, so a hook must not outlive
    // the test.
    Browser::setHook({});
}

// The name must be the object name of a combo box in the dialog, as callers use the result
// directly.
QComboBox *ConnectionDialogTest::combo(const char *name) const
{
    return m_dialog->findChild<QComboBox *>(QLatin1String(name));
}

QStringList ConnectionDialogTest::items(const char *name) const
{
    QStringList list;
    const QComboBox *box = combo(name);
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Selects an entry by its full text, as a program would and without opening the list. A text that
// is not listed is recorded as a failure and leaves the choice as it was.
void ConnectionDialogTest::choose(const char *name, const QString &text)
{
    QComboBox *box = combo(name);
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
}

void ConnectionDialogTest::window()
{
    QCOMPARE(m_dialog->objectName(), QStringLiteral("connectionDialog"));
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Open QMX Display"));
    const Qt::WindowFlags flags = m_dialog->windowFlags();
    // The window types share bits: Qt::Tool contains those of Qt::Dialog and Qt::Popup. Only
    // comparing the whole masked value tells them apart.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // A twip is 1/1440 inch, so at 96 dots per inch 7140 by 1245 twips come to 476 by 83 pixels.
    const QSize client = Twips::size(7140, 1245, m_dialog);
    QCOMPARE(m_dialog->size(), client);
    // Equal minimum and maximum sizes keep the user from resizing the dialog.
    QCOMPARE(m_dialog->minimumSize(), client);
    QCOMPARE(m_dialog->maximumSize(), client);
}

void ConnectionDialogTest::elements_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("tip");
    const QString dialog = QStringLiteral("connectionDialog");
    const QString group = QStringLiteral("QGroupBox"), list = QStringLiteral("QComboBox"),
                  push = QStringLiteral("QPushButton");
    // The name serves as the row's tag and as the object name to look up. Positions are relative
    // to the container: nodeCombo at 120 inside Frame3, which is at 3360, lies 3480 twips from the
    // dialog's left edge.
    auto row = [](const char *name, const QString &kind, const QString &container,
                  const QString &caption, QRect twips, const QString &tip) {
        QTest::newRow(name) << QString::fromLatin1(name) << kind << container << caption << twips
                            << tip;
    };
    row("Frame1", group, dialog, QStringLiteral("Port"), {0, 0, 1575, 735}, {});
    row("portCombo", list, QStringLiteral("Frame1"), {}, {120, 240, 1335, 315}, {});
    row("Frame2", group, dialog, QStringLiteral("Baud rate"), {1680, 0, 1575, 735}, {});
    row("baudCombo", list, QStringLiteral("Frame2"), {}, {120, 240, 1335, 315}, {});
    row("Frame3", group, dialog, QStringLiteral("Node ID"), {3360, 0, 3735, 735}, {});
    row("nodeCombo", list, QStringLiteral("Frame3"), {}, {120, 240, 1335, 315},
        QStringLiteral("Select the Node ID of the QMX. If you have searched there may be limited "
                       "choices; select Reset to add the missing choices."));
    row("searchButton", push, QStringLiteral("Frame3"), QStringLiteral("Search"),
        {1560, 240, 975, 375}, QStringLiteral("Attempt to determine the Node ID of a QMX."));
    row("resetButton", push, QStringLiteral("Frame3"), QStringLiteral("Reset"),
        {2640, 240, 975, 375}, QStringLiteral("Reset the Node ID selections to include all choices."));
    row("openButton", push, dialog, QStringLiteral("&Open"), {480, 840, 1335, 375},
        QStringLiteral("Begin work with the selected settings."));
    row("cancelButton", push, dialog, QStringLiteral("&Cancel"), {1920, 840, 1335, 375},
        QStringLiteral("Exit QMX Tervane"));
    row("Label1", QStringLiteral("LinkLabel"), dialog, QStringLiteral("www.brelvik.example"),
        {4320, 960, 1815, 255}, {});
    row("Command1", push, dialog, QStringLiteral("About"), {6360, 960, 735, 255}, {});
}

void ConnectionDialogTest::elements()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, container);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    QFETCH(QString, tip);
    QWidget *w = m_dialog->findChild<QWidget *>(name);
    QVERIFY(w);
    // This is the exact class, so a derived one does not pass for its base: Label1 must be a
    // LinkLabel. The casts below do accept derived classes, which is how its caption gets compared
    // as a QLabel's.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
    QCOMPARE(w->parentWidget()->objectName(), container);
    // Combo boxes match none of these branches, so their caption column is not compared.
    if (auto *box = qobject_cast<QGroupBox *>(w))
        QCOMPARE(box->title(), caption);
    else if (auto *button = qobject_cast<QPushButton *>(w))
        QCOMPARE(button->text(), caption);
    else if (auto *label = qobject_cast<QLabel *>(w))
        QCOMPARE(label->text(), caption);
    // The expected rectangle is converted with the dialog's own measure, so the comparison holds
    // at other screen resolutions too.
    QCOMPARE(w->geometry(),
             Twips::rect(twips.x(), twips.y(), twips.width(), twips.height(), m_dialog));
    if (name != QStringLiteral("portCombo")) // its tip also names the device
        QCOMPARE(w->toolTip(), tip);
}

void ConnectionDialogTest::lists()
{
    // The machine's own devices follow the four COM entries.
    QCOMPARE(items("portCombo").mid(0, 4), strings({"COM1", "COM2", "COM3", "COM4"}));
    QCOMPARE(items("baudCombo"), strings({"1200 bps", "2400 bps", "4800 bps", "9600 bps",
                                              "19200 bps", "57600 bps"}));
    QCOMPARE(items("nodeCombo"), strings({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // These defaults are not the first entries everywhere: 9600 bps is the fourth speed and "1"
    // the second node.
    QCOMPARE(combo("portCombo")->currentText(), QStringLiteral("COM1"));
    QCOMPARE(combo("baudCombo")->currentText(), QStringLiteral("9600 bps"));
    QCOMPARE(combo("nodeCombo")->currentText(), QStringLiteral("1"));
    for (const char *name : {"baudCombo", "nodeCombo"})
        QVERIFY(!combo(name)->isEditable());
    QVERIFY(combo("portCombo")->isEditable()); // a path or an address can be typed
    auto *openbutton = m_dialog->findChild<QPushButton *>(QStringLiteral("openButton"));
    // enterKey() depends on this, because Enter in a list goes to the default button.
    QVERIFY(openbutton->isDefault());
}

void ConnectionDialogTest::portTipNamesDevice()
{
#ifdef Q_OS_WIN
    QSKIP("COMn is the port itself on Windows");
#endif
    // Set after the dialog was built and still seen below, so the tip has to look the device up
    // when the choice changes.
    qputenv("QMX_COM2", "/dev/ttyUSB0");
    const QString base = QStringLiteral("Select the serial port the QMX is connected to.");
    QCOMPARE(combo("portCombo")->toolTip(), base + QStringLiteral("\nCOM1 is /dev/ttyS0"));
    choose("portCombo", QStringLiteral("COM2"));
    QCOMPARE(combo("portCombo")->toolTip(), base + QStringLiteral("\nCOM2 is /dev/ttyUSB0"));
    choose("portCombo", QStringLiteral("COM4"));
    // Without a variable the device number is one less than the COM number: COM1 gives ttyS0 and
    // COM4 gives ttyS3.
    QCOMPARE(combo("portCombo")->toolTip(), base + QStringLiteral("\nCOM4 is /dev/ttyS3"));
}

// Each row pairs the texts chosen in the lists with the numbers expected in the session, so "19200
// bps" must arrive as 19200. Between them the rows use every COM entry and every speed.
void ConnectionDialogTest::open_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("commport");
    QTest::addColumn<int>("baudrate");
    QTest::newRow("defaults") << str("COM1") << str("9600 bps") << str("1") << 1 << 9600;
    // Node 0 can be chosen by hand although a search never asks it.
    QTest::newRow("COM2 19200") << str("COM2") << str("19200 bps") << str("0") << 2 << 19200;
    QTest::newRow("COM3 1200") << str("COM3") << str("1200 bps") << str("9") << 3 << 1200;
    QTest::newRow("COM4 57600") << str("COM4") << str("57600 bps") << str("5") << 4 << 57600;
    QTest::newRow("2400") << str("COM1") << str("2400 bps") << str("2") << 1 << 2400;
    QTest::newRow("4800") << str("COM1") << str("4800 bps") << str("3") << 1 << 4800;
}

void ConnectionDialogTest::open()
{
    QFETCH(QString, port);
    QFETCH(QString, baud);
    QFETCH(QString, node);
    QFETCH(int, commport);
    QFETCH(int, baudrate);
    choose("portCombo", port);
    choose("baudCombo", baud);
    choose("nodeCombo", node);
    // Both spies must exist before the click, since they count only signals sent after they are
    // made.
    QSignalSpy opened(m_dialog, &ConnectionDialog::opened);
    QSignalSpy ended(m_dialog, &ConnectionDialog::endRequested);
    QTest::mouseClick(m_dialog->findChild<QPushButton *>(QStringLiteral("openButton")),
                      Qt::LeftButton);
    QCOMPARE(opened.count(), 1);
    // Open and end exclude each other; a second signal here would ask the program to stop as well.
    QCOMPARE(ended.count(), 0);
    QVERIFY(!m_dialog->isVisible());
    // The signal count alone says nothing of the choice, so the session is checked for it.
    QCOMPARE(m_session.connection.commport, commport);
    QCOMPARE(m_session.connection.baudrate, baudrate);
    QCOMPARE(m_session.connection.nodeid, node);
    QVERIFY(!m_port->isOpen()); // the main window's start-up opens it
}

void ConnectionDialogTest::cancel_data()
{
    QTest::addColumn<int>("how"); // 0 button, 1 Escape, 2 close box
    QTest::newRow("Cancel button") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close box") << 2;
}

void ConnectionDialogTest::cancel()
{
    QFETCH(int, how);
    // Values other than zero go in first, so the zeros expected below show that the dialog cleared
    // them.
    m_session.connection.commport = 3;
    m_session.connection.baudrate = 4800;
    QSignalSpy ended(m_dialog, &ConnectionDialog::endRequested);
    QSignalSpy opened(m_dialog, &ConnectionDialog::opened);
    if (how == 0)
        QTest::mouseClick(m_dialog->findChild<QPushButton *>(QStringLiteral("cancelButton")),
                          Qt::LeftButton);
    else if (how == 1)
        QTest::keyClick(m_dialog, Qt::Key_Escape);
    else
        m_dialog->close();
    // One signal for each way out: hiding or closing the dialog as part of a cancel must not
    // report the end twice.
    QCOMPARE(ended.count(), 1);
    QCOMPARE(opened.count(), 0);
    QCOMPARE(m_session.connection.commport, 0);
    QCOMPARE(m_session.connection.baudrate, 0);
}

void ConnectionDialogTest::search_data()
{
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("notFound");
    const QStringList all = strings({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    QTest::newRow("nodes 3 and 7") << strings({"--node", "3", "--node", "7"})
                                   << strings({"3", "7"}) << str("3") << false;
    // The only unit present is one that the search leaves out. It therefore finds nothing, keeps
    // the full list and selects "1" again.
    QTest::newRow("only node 0") << strings({"--node", "0"}) << all << str("1") << true;
}

void ConnectionDialogTest::search()
{
    QFETCH(QStringList, simArgs);
    QFETCH(QStringList, expected);
    QFETCH(QString, selected);
    QFETCH(bool, notFound);
    std::unique_ptr<SimHost> host = SimTest::startHost(simArgs);
    QVERIFY(host);
    // The dialog is already up with COM1 chosen, so the search itself has to look up the device.
    qputenv("QMX_COM1", host->devicePath().toLocal8Bit());
    // Neither row expects 5 afterwards, so the selection checked below must come from the search.
    choose("nodeCombo", QStringLiteral("5"));

    // The session has no threaded line here, so the search is finished when the click returns and
    // the checks need no wait.
    QTest::mouseClick(m_dialog->findChild<QPushButton *>(QStringLiteral("searchButton")),
                      Qt::LeftButton);

    // For nodes 3 and 7 the list becomes nodes 1 to 9 in turn, then 3 and 7 again, eleven requests
    // in all. When nothing is found it stays at nine.
    QStringList probes;
    for (int n = 1; n <= 9; ++n)
        probes << QStringLiteral("$%1RV").arg(n);
    // Each node that answered is asked once more to confirm it.
    for (const QString &node : (notFound ? QStringList() : expected))
        probes << QStringLiteral("$%1RV").arg(node);
    QCOMPARE(host->requests(), probes); // node 0 is never asked
    QCOMPARE(items("nodeCombo"), expected);
    QCOMPARE(combo("nodeCombo")->currentText(), selected);
    // The search opens the port for itself and must leave it closed, as Open expects to find it.
    QVERIFY(!m_port->isOpen());
    QVERIFY(m_dialog->isEnabled());
    QVERIFY(combo("nodeCombo")->isEnabled());
    // The port and speed that the search used are stored even before Open.
    QCOMPARE(m_session.connection.commport, 1);
    QCOMPARE(m_session.connection.baudrate, 9600);
    QVERIFY(m_session.connection.nodeid.isEmpty()); // only Open sets it
    if (notFound) {
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages.at(0).text, QStringLiteral("Cannot find a QMX on COM1"));
        QCOMPARE(m_messages.at(0).title, QStringLiteral("Error"));
    } else {
        QVERIFY(m_messages.isEmpty());
    }
}

void ConnectionDialogTest::resetAfterNarrowedSearch()
{
    // Every node but 0 and 7 answers, so the narrowed list has a gap at the end of the range and
    // one inside it.
    std::unique_ptr<SimHost> host =
        SimTest::startHost(strings({"--node", "1", "--node", "2", "--node", "3", "--node", "4", "--node",
                            "5", "--node", "6", "--node", "8", "--node", "9"}));
    QVERIFY(host);
    qputenv("QMX_COM1", host->devicePath().toLocal8Bit());
    // Called directly; search() covers the way through the button.
    m_dialog->search();
    QCOMPARE(items("nodeCombo"), strings({"1", "2", "3", "4", "5", "6", "8", "9"}));
    QCOMPARE(combo("nodeCombo")->currentText(), QStringLiteral("1"));
    // Moves the choice away from "1", so that Reset has to bring it back.
    choose("nodeCombo", QStringLiteral("8"));

    QTest::mouseClick(m_dialog->findChild<QPushButton *>(QStringLiteral("resetButton")),
                      Qt::LeftButton);
    QCOMPARE(items("nodeCombo"), strings({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    QCOMPARE(combo("nodeCombo")->currentText(), QStringLiteral("1"));

    // Open after the search works with the node list as it stands.
    choose("nodeCombo", QStringLiteral("7"));
    m_dialog->openClicked();
    QCOMPARE(m_session.connection.nodeid, QStringLiteral("7"));
}

void ConnectionDialogTest::searchCannotOpenPort()
{
    qputenv("QMX_COM2", "/nonexistent");
    // Neither choice is a default, so the message and the stored settings can only reflect what
    // was picked here.
    choose("portCombo", QStringLiteral("COM2"));
    choose("baudCombo", QStringLiteral("57600 bps"));
    QSignalSpy ended(m_dialog, &ConnectionDialog::endRequested);
    m_dialog->search();
    QCOMPARE(ended.count(), 0); // the user chooses again
    QVERIFY(m_dialog->isVisible());
    QVERIFY(combo("nodeCombo")->isEnabled());
    // A search that never started must not narrow the list.
    QCOMPARE(items("nodeCombo").size(), 10);
    QCOMPARE(m_messages.size(), 1);
    // The status line repeats the message, so it can still be read once the box is closed.
    QCOMPARE(m_dialog->statusText(), m_messages.at(0).text);
    // The first line names the port as the user chose it, the second gives the reason with the
    // device. value(1) yields an empty text if there is no second line, so the checks fail instead
    // of reading past the end.
    const QStringList lines = m_messages.at(0).text.split(QLatin1Char('\n'));
    QCOMPARE(lines.at(0), QStringLiteral("Cannot open COM2"));
    QVERIFY2(lines.value(1).contains(QStringLiteral("/nonexistent")), qPrintable(lines.value(1)));
    QVERIFY2(lines.value(1).contains(QStringLiteral("does not exist")), qPrintable(lines.value(1)));
    // Membership of that group is a matter of access rights and would not help with a device that
    // does not exist.
    QVERIFY2(!lines.value(1).contains(QStringLiteral("dialout")), qPrintable(lines.value(1)));
    QCOMPARE(m_messages.at(0).title, QStringLiteral("QMX Tervane"));
    // The choice is stored although the port could not be opened.
    QCOMPARE(m_session.connection.commport, 2);
    QCOMPARE(m_session.connection.baudrate, 57600);
    QVERIFY(!m_port->isOpen());
}

// A port that another program holds open: the second line says so, with no
// hint about the dialout group.
void ConnectionDialogTest::searchPortInUse()
{
    std::unique_ptr<SimHost> host = SimTest::startHost({});
    QVERIFY(host);
    // Plays the other program by holding the device open during the search. It is declared after
    // the host, so it closes the port before the simulated unit goes away.
    QtSerialPortAdapter other;
    other.setPortName(host->devicePath());
    QVERIFY2(other.open(), qPrintable(other.errorString()));
    qputenv("QMX_COM2", host->devicePath().toLocal8Bit());
    choose("portCombo", QStringLiteral("COM2"));
    QSignalSpy ended(m_dialog, &ConnectionDialog::endRequested);
    m_dialog->search();
    QCOMPARE(ended.count(), 0);
    QCOMPARE(m_messages.size(), 1);
    const QStringList lines = m_messages.at(0).text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Cannot open COM2"));
    // The reason names the real device, which the user may need in order to find the program
    // holding it.
    QVERIFY2(lines.at(1).contains(host->devicePath()), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(1).contains(QStringLiteral("another program")), qPrintable(lines.at(1)));
    QVERIFY2(!lines.at(1).contains(QStringLiteral("dialout")), qPrintable(lines.at(1)));
    QVERIFY(!m_port->isOpen());
}

// On the program's own line the search runs on the line's thread: the
// dialog keeps repainting and running its timers, lists each node it is
// told of before the search is over, and the result lands in the end.
void ConnectionDialogTest::searchOnThreadedLine()
{
    ThreadedLineFixture fixture;
    START_THREADED_LINE(fixture, strings({"--node", "2", "--node", "5", "--node", "8"}));
    // The port is closed on the line's own thread, so the search starts from a closed line and has
    // to open it itself.
    QVERIFY(fixture.runAndWait([](const LineAccess &access) { access.port->close(); }));
    qputenv("QMX_COM1", fixture.host->devicePath().toLocal8Bit());
    m_session.line = fixture.line.get(); // taken before the session's own port
    ConnectionDialog &dialog = *m_dialog;
    // Counts the paint events that reach the dialog, which only happens while its event loop runs.
    PaintCounter paints;
    dialog.installEventFilter(&paints);
    int ticks = 0;
    QTimer ticker;
    // Ticks count only during the search, so time spent before or after it cannot make up for a
    // blocked dialog. Each tick also asks for a repaint, which gives the paint counter something
    // to see.
    connect(&ticker, &QTimer::timeout, &dialog, [&] {
        if (!dialog.isSearching())
            return;
        ++ticks;
        dialog.update();
    });
    ticker.start(20);
    QStringList listedWhileSearching;
    QComboBox *nodes = combo("nodeCombo");
    // Notes entries as they are added, and only while the search runs. The new entry is read as
    // the last row, which holds as long as nodes are appended.
    connect(nodes->model(), &QAbstractItemModel::rowsInserted, &dialog, [&] {
        if (dialog.isSearching())
            listedWhileSearching << nodes->itemText(nodes->count() - 1);
    });

    dialog.search();
    // The search must still be running here: the call has only started it.
    QVERIFY(dialog.isSearching());
    // Everything waits but "&Cancel", which stops the search.
    for (const char *name : {"portCombo", "baudCombo", "nodeCombo"})
        QVERIFY(!combo(name)->isEnabled());
    for (const char *name : {"openButton", "searchButton", "resetButton", "Command1"})
        QVERIFY(!dialog.findChild<QPushButton *>(QLatin1String(name))->isEnabled());
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("cancelButton"))->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isSearching(), 20000);

    // Five ticks of 20 ms take about 100 ms, far less than the search is given. A search that
    // blocked the dialog would leave both counts near zero.
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    QVERIFY2(paints.paints >= 5, qPrintable(QString::number(paints.paints)));
    // Each node appears once and in the order found, so the list grew during the search and was
    // not just filled at its end.
    QCOMPARE(listedWhileSearching, strings({"2", "5", "8"}));
    QStringList probes;
    for (int n = 1; n <= 9; ++n)
        probes << QStringLiteral("$%1RV").arg(n);
    // The confirming requests come after all nine nodes were asked, which makes twelve requests.
    probes << str("$2RV") << str("$5RV") << str("$8RV");
    QCOMPARE(fixture.host->requests(), probes);
    QCOMPARE(items("nodeCombo"), strings({"2", "5", "8"}));
    QCOMPARE(combo("nodeCombo")->currentText(), QStringLiteral("2"));
    QVERIFY(dialog.isEnabled());
    QVERIFY(combo("nodeCombo")->isEnabled());
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("openButton"))->isEnabled());
    QCOMPARE(dialog.statusText(), QStringLiteral("Found: 2, 5, 8"));
    QVERIFY(!fixture.line->isOpen());
    QVERIFY(!m_port->isOpen()); // the session's own port was never used
    QVERIFY(m_messages.isEmpty());
    // The fixture ends with this function but the dialog lives until cleanup(), so the session
    // must not keep the pointer.
    m_session.line = nullptr;
}

// Adapters plugged in and out while the dialog is open: listed by their
// stable names with what the system says of them in the entry's tip, and
// the user's choice stays when the list changes.
void ConnectionDialogTest::portsFollowAdapters()
{
    // Takes the place of the system's directory of adapter names. A link made in it counts as an
    // adapter plugged in, and removing the link as one unplugged.
    QTemporaryDir byId;
    QVERIFY(byId.isValid());
    std::unique_ptr<SimHost> a = SimTest::startHost({});
    std::unique_ptr<SimHost> b = SimTest::startHost({});
    QVERIFY(a && b);
    const QString nameA = byId.filePath(str("usb-FTDI_FT232R_A1-if00-port0"));
    const QString nameB = byId.filePath(str("usb-Prolific_PL2303_B2-if00-port0"));
    QVERIFY(QFile::link(a->devicePath(), nameA));
    PortLister &lister = m_dialog->portChoice().lister();
    // From here on the list follows the temporary directory, so adapters on the test machine do
    // not disturb the checks.
    lister.setByIdDir(byId.path());
    // The list is refreshed at intervals. Waiting up to three of them leaves room for a refresh
    // that was just missed and for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(items("portCombo").contains(nameA), 3 * PortLister::IntervalMs);
    QComboBox *ports = combo("portCombo");
    const int at = ports->findText(nameA);
    // The entry shows the stable name; its tip must name the device the link leads to, with the
    // links resolved.
    QVERIFY2(ports->itemData(at, Qt::ToolTipRole).toString().contains(
                 QFileInfo(a->devicePath()).canonicalFilePath()),
             qPrintable(ports->itemData(at, Qt::ToolTipRole).toString()));
    choose("portCombo", nameA);
    QVERIFY(ports->toolTip().contains(QFileInfo(a->devicePath()).canonicalFilePath()));

    QVERIFY(QFile::link(b->devicePath(), nameB)); // plugged in
    QTRY_VERIFY_WITH_TIMEOUT(items("portCombo").contains(nameB), 3 * PortLister::IntervalMs);
    // A new entry may shift the others, so the choice has to be kept by its text and not by its
    // index.
    QCOMPARE(ports->currentText(), nameA);
    // Moves the choice to the second adapter, so that removing the first takes away an entry that
    // is not selected.
    choose("portCombo", nameB);
    QVERIFY(QFile::remove(nameA)); // another one unplugged
    QTRY_VERIFY_WITH_TIMEOUT(!items("portCombo").contains(nameA), 3 * PortLister::IntervalMs);
    QCOMPARE(ports->currentText(), nameB);
    QVERIFY(QFile::remove(nameB)); // the chosen one unplugged: still chosen, as typed
    QTRY_VERIFY_WITH_TIMEOUT(!items("portCombo").contains(nameB), 3 * PortLister::IntervalMs);
    QCOMPARE(ports->currentText(), nameB);
    // The four COM entries stay in front whatever was added or removed.
    QCOMPARE(items("portCombo").mid(0, 4), strings({"COM1", "COM2", "COM3", "COM4"}));
}

void ConnectionDialogTest::typedPort_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("commport");
    QTest::addColumn<QString>("path");
    QTest::newRow("COM entry") << str("COM3") << 3 << QString();
    // The case of the letters does not matter: "com2" is the entry COM2 and no path is stored.
    QTest::newRow("com in lower case") << str("com2") << 2 << QString();
    // What is not a COM entry goes to the path, and the COM number is then 0. Exactly one of the
    // two is set in each row.
    QTest::newRow("device") << str("/dev/ttyUSB7") << 0 << str("/dev/ttyUSB7");
    QTest::newRow("raw TCP") << str("tcp://192.0.2.5:4001") << 0 << str("tcp://192.0.2.5:4001");
    // The blanks around the text are removed before it is stored.
    QTest::newRow("RFC 2217") << str(" rfc2217://cabinet-3:4001 ") << 0
                              << str("rfc2217://cabinet-3:4001");
}

// What is typed in the port list is the port Open takes.
void ConnectionDialogTest::typedPort()
{
    QFETCH(QString, typed);
    QFETCH(int, commport);
    QFETCH(QString, path);
    QComboBox *ports = combo("portCombo");
    // An editable QComboBox by default adds the typed text to its list on Enter; the count is kept
    // to show that this does not happen.
    const qsizetype listed = ports->count();
    ports->setFocus();
    // With the old text selected, the first key replaces it. Otherwise the typed text would be
    // added to "COM1".
    ports->lineEdit()->selectAll();
    QTest::keyClicks(ports->lineEdit(), typed);
    QSignalSpy opened(m_dialog, &ConnectionDialog::opened);
    QTest::keyClick(ports->lineEdit(), Qt::Key_Return); // Enter presses "&Open"
    QCOMPARE(opened.count(), 1);
    QCOMPARE(m_session.connection.commport, commport);
    QCOMPARE(m_session.connection.path, path);
    QCOMPARE(ports->count(), listed); // nothing added
}

// The last Open that reached a unit is offered first.
void ConnectionDialogTest::remembersLastOpen()
{
    ConnectionSettings last;
    last.path = str("rfc2217://cabinet-3:4001");
    last.baudrate = 19200;
    last.nodeid = str("4");
    ConnectionMemory::remember(last);
    // The dialog from init() was built before anything was remembered, so a new one is needed to
    // see the stored choice.
    ConnectionDialog dialog(m_session);
    QCOMPARE(dialog.findChild<QComboBox *>(str("portCombo"))->currentText(), last.path);
    QCOMPARE(dialog.findChild<QComboBox *>(str("baudCombo"))->currentText(), str("19200 bps"));
    QCOMPARE(dialog.findChild<QComboBox *>(str("nodeCombo"))->currentText(), str("4"));
    // Starting from empty settings drops the path of the first round. A path left in place would
    // compete with COM3 as the port to offer.
    last = ConnectionSettings();
    last.commport = 3;
    last.baudrate = 1200;
    // Node 0 must come back as a real choice and not be taken for "nothing stored", which would
    // give "1".
    last.nodeid = str("0");
    ConnectionMemory::remember(last);
    ConnectionDialog again(m_session);
    QCOMPARE(again.findChild<QComboBox *>(str("portCombo"))->currentText(), str("COM3"));
    QCOMPARE(again.findChild<QComboBox *>(str("baudCombo"))->currentText(), str("1200 bps"));
    QCOMPARE(again.findChild<QComboBox *>(str("nodeCombo"))->currentText(), str("0"));
}

// The status line names the node being asked and those found; "&Cancel"
// stops the search after the node being asked, and the program goes on.
void ConnectionDialogTest::searchProgressAndCancel()
{
    ThreadedLineFixture fixture;
    START_THREADED_LINE(fixture, strings({"--node", "2", "--baud", "1200"}));
    QVERIFY(fixture.runAndWait([](const LineAccess &access) { access.port->close(); }));
    qputenv("QMX_COM1", fixture.host->devicePath().toLocal8Bit());
    m_session.line = fixture.line.get();
    // The dialog must use the same speed as the simulated unit was started with.
    choose("baudCombo", str("1200 bps"));
    QStringList shown;
    QLabel *status = m_dialog->findChild<QLabel *>(str("statusLabel"));
    QVERIFY(status);
    QTimer watch;
    // Looks at the status line every 5 ms and notes a text only when it differs from the last one.
    // The texts are thus kept in order without repeats.
    connect(&watch, &QTimer::timeout, this, [&] {
        if (shown.isEmpty() || shown.last() != status->text())
            shown << status->text();
    });
    watch.start(5);
    QSignalSpy ended(m_dialog, &ConnectionDialog::endRequested);
    m_dialog->search();
    // Node 2 was already asked at this point, yet the line says none: a node counts as found only
    // when it is confirmed, after all nine were asked.
    QTRY_VERIFY_WITH_TIMEOUT(shown.contains(str("Asking node 4... Found: none yet")), 20000);
    QVERIFY(status->isVisible());
    // The dialog grows beyond the fixed height checked in window() to make room for the status
    // line.
    QVERIFY(m_dialog->height() > Twips::size(7140, 1245, m_dialog).height());
    QTest::mouseClick(m_dialog->findChild<QPushButton *>(str("cancelButton")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->isSearching(), 20000);
    // During a search the button only stops it. Without one the same button asks for the end of
    // the program, as cancel() checks.
    QCOMPARE(ended.count(), 0);
    QVERIFY(m_dialog->isVisible());
    // Node 4 was being asked (or 5, if the click came as it began): no more.
    const QStringList requests = fixture.host->requests();
    // Nodes 1 to 4 make four requests, and a late click allows a fifth. Anything more would mean
    // that the search went on after Cancel.
    QVERIFY2(requests.size() <= 5 && requests.size() >= 4, qPrintable(requests.join(u' ')));
    QVERIFY(shown.contains(str("Asking node 1... Found: none yet")));
    // A stopped search reports this in the status line only; the "Cannot find" message belongs to
    // one that asked every node.
    QCOMPARE(m_dialog->statusText(), str("Search stopped before any node was found."));
    QCOMPARE(items("nodeCombo").size(), 10); // node 2 was not confirmed yet
    QVERIFY(m_messages.isEmpty());
    m_session.line = nullptr;
}

void ConnectionDialogTest::webLink()
{
    QList<QUrl> opened;
    // The hook collects the addresses, so the click starts no real browser.
    Browser::setHook([&opened](const QUrl &url) { opened << url; });
    auto *label = m_dialog->findChild<QLabel *>(QStringLiteral("Label1"));
    // The alignment also carries a vertical part, so only the horizontal bit is compared.
    QCOMPARE(label->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QVERIFY(label->font().underline());
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://www.brelvik.example"))});

    // The site is read again at each call, so a variable set while the program runs takes effect.
    qputenv("QMX_WEBSITE", "https://qmx.example.org/support/");
    QCOMPARE(Browser::website(), QUrl(QStringLiteral("https://qmx.example.org/support/")));
    // The text shown leaves out the scheme and the slash at the end, while the address itself
    // keeps both.
    QCOMPARE(Browser::websiteText(), QStringLiteral("qmx.example.org/support"));
}

void ConnectionDialogTest::aboutBox()
{
    // Gives the dialog a definite position, so that the box's centre can be compared with it
    // below.
    m_dialog->move(150, 120);
    QString title, version;
    QPoint centre;
    bool modal = false;
    // Must be queued before the click: the modal box keeps the click from returning until it is
    // closed, and this runs inside its event loop. If no box is up, the title stays empty and the
    // comparison below fails.
    QTimer::singleShot(0, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        title = box->windowTitle();
        modal = box->isModal();
        version = box->findChild<QLabel *>(QStringLiteral("Label1"))->text();
        centre = box->frameGeometry().center();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QTest::mouseClick(m_dialog->findChild<QPushButton *>(QStringLiteral("Command1")),
                      Qt::LeftButton);
    QVERIFY(!QApplication::activeModalWidget()); // Escape closed it
    QCOMPARE(title, QStringLiteral("About QMX Tervane"));
    QVERIFY(modal);
    QCOMPARE(version, About::versionLine());
#ifdef Q_OS_LINUX
    QCOMPARE(version, QStringLiteral("QMX Tervane v1.7.1 (Linux)"));
#endif
    const QPoint expected = m_dialog->frameGeometry().center();
    // The two centres are rounded to whole pixels, and frame sizes can be odd, so a distance of up
    // to 2 is accepted.
    QVERIFY2((centre - expected).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
}

void ConnectionDialogTest::enterKey_data()
{
    QTest::addColumn<QString>("before"); // had the focus first
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<int>("key");
    struct Case
    {
        const char *before, *focus, *pressed;
    };
    // The last two cases focus a button first and then a list. A focused push button can take over
    // as default, and the default must return to "&Open" afterwards.
    const QList<Case> cases{
        {"", "cancelButton", "cancelButton"}, {"", "searchButton", "searchButton"},
        {"", "resetButton", "resetButton"},       {"", "Command1", "Command1"},
        {"", "openButton", "openButton"},     {"", "portCombo", "openButton"},
        {"", "baudCombo", "openButton"},      {"", "nodeCombo", "openButton"},
        {"cancelButton", "nodeCombo", "openButton"},
        {"resetButton", "portCombo", "openButton"},
    };
    // Ten cases with two keys each give twenty rows. The tag names the focus, what had it before
    // and the key, as in "nodeCombo after cancelButton Return".
    for (const Case &c : cases) {
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            QString tag = QLatin1String(c.focus);
            if (*c.before)
                tag += QLatin1String(" after ") + QLatin1String(c.before);
            tag += key == Qt::Key_Return ? QLatin1String(" Return") : QLatin1String(" Enter");
            QTest::newRow(qPrintable(tag)) << str(c.before) << str(c.focus) << str(c.pressed) << key;
        }
    }
}

// Enter presses the button that has the focus; from a list it presses the
// default button "&Open", also after a button had the focus.
void ConnectionDialogTest::enterKey()
{
    QFETCH(QString, before);
    QFETCH(QString, focus);
    QFETCH(QString, pressed);
    QFETCH(int, key);
    qputenv("QMX_COM1", "/nonexistent"); // a search stops at once
    // A widget has the keyboard focus only in the active window; without this the hasFocus() check
    // below would fail.
    QApplication::setActiveWindow(m_dialog);
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
    // Counts clicks by button name. Comparing the whole map at the end also catches a second click
    // or a click on some other button.
    QMap<QString, int> clicks;
    for (QPushButton *button : m_dialog->findChildren<QPushButton *>()) {
        connect(button, &QPushButton::clicked, this,
                [&clicks, button] { ++clicks[button->objectName()]; });
    }
    QTimer::singleShot(0, this, [] { // the about box, if it opens
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    if (!before.isEmpty())
        m_dialog->findChild<QWidget *>(before)->setFocus(Qt::TabFocusReason);
    auto *target = m_dialog->findChild<QWidget *>(focus);
    // The reason says that the focus came by the keyboard, as it would for a user pressing Tab.
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus());

    // Qt::Key_Enter is the key on the number pad, and a real press of it carries the keypad
    // modifier.
    const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(target, Qt::Key(key), modifiers);

    QCOMPARE(clicks, (QMap<QString, int>{{pressed, 1}}));
}

// Tab visits every control in reading order, the web link between "&Cancel"
// and "About"; Enter on the link opens the web site and presses no button.
void ConnectionDialogTest::webLinkByKeyboard()
{
    QList<QUrl> opened;
    Browser::setHook([&opened](const QUrl &url) { opened << url; });
    QApplication::setActiveWindow(m_dialog);
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
    QSignalSpy openedDialog(m_dialog, &ConnectionDialog::opened);
    // One counter for all the buttons is enough, as none of them may be pressed in this test.
    int clicks = 0;
    for (QPushButton *button : m_dialog->findChildren<QPushButton *>())
        connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });

    combo("portCombo")->setFocus(Qt::TabFocusReason);
    QStringList visited;
    // The nine controls bring the focus back to the port list after nine steps. The limit of
    // twelve ends the loop if the focus never returns, and the comparison then fails.
    for (int step = 0; step < 12; ++step) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == combo("portCombo"))
            break;
    }
    QCOMPARE(visited, strings({"portCombo", "baudCombo", "nodeCombo", "searchButton", "resetButton",
                               "openButton", "cancelButton", "Label1", "Command1"}));

    combo("portCombo")->setFocus(Qt::TabFocusReason);
    // Counting from the port list as 0, the link is number 7 in the order checked above.
    for (int step = 0; step < 7; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *link = QApplication::focusWidget();
    QCOMPARE(link->objectName(), QStringLiteral("Label1"));
    QTest::keyClick(link, Qt::Key_Return);
    QTest::keyClick(link, Qt::Key_Enter, Qt::KeypadModifier);
    const QUrl site(QStringLiteral("https://www.brelvik.example"));
    // Both Enter keys open the site, once each, and the default button must not react to either.
    QCOMPARE(opened, (QList<QUrl>{site, site}));
    QCOMPARE(clicks, 0);
    QCOMPARE(openedDialog.size(), 0);
    QVERIFY(m_dialog->isVisible());
}

void ConnectionDialogTest::webLinkReadable_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << Palettes::light();
    QTest::newRow("dark") << Palettes::dark();
    // Plain blue is hard to read on a dark window, so here the label cannot simply take the
    // palette's link colour.
    QTest::newRow("dark, link left at blue") << Palettes::dark(QColor(0, 0, 255));
    QTest::newRow("high contrast") << Palettes::highContrast();
}

// The program's palette (a desktop theme, or one set on the command line,
// also when it changes while the dialog is up) is what the dialog is drawn
// with; its link reads on it.
void ConnectionDialogTest::webLinkReadable()
{
    QFETCH(QPalette, palette);
    const QPalette before = QApplication::palette();
    // The palette belongs to the whole application. The guard puts it back even when a check fails
    // and leaves the function early, so the next row starts from the usual colours.
    const auto restore = qScopeGuard([&before] {
        QApplication::setPalette(before);
        QCoreApplication::processEvents(); // a new palette reaches the windows by an event
    });
    QApplication::setPalette(palette); // on the dialog already shown
    auto *link = m_dialog->findChild<LinkLabel *>(QStringLiteral("Label1"));
    QVERIFY(link);
    // Waits until the dialog has taken over the new palette; a link colour read before that could
    // still belong to the old one.
    QTRY_COMPARE(m_dialog->palette().color(QPalette::Window), palette.color(QPalette::Window));
    // The colour is read from the label itself, since that is what its text is drawn with, and not
    // from the palette that was set.
    const QColor text = link->palette().color(QPalette::WindowText);
    const QColor window = palette.color(QPalette::Window);
    const double ratio = Contrast::ratio(text, window);
    QVERIFY2(ratio >= Contrast::TextMinimum, qPrintable(text.name() + QLatin1Char(' ') + QString::number(ratio)));
}

// Widgets need a full QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(ConnectionDialogTest)
#include "tst_connectiondialog.moc"
