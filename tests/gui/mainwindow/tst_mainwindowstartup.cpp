/*
 * Starts the main window against simulated units and checks what start-up leaves behind: title,
 * tabs, lists, messages, requests sent and timer state. Each test builds its own window fixture,
 * puts a channel, port or line into the session, and only then calls start(), which works from
 * that session. With a SimChannel the whole start-up is finished when start() returns, so the
 * results are compared at once. With the threaded line start() only begins the work, and the test
 * has to wait for started(). Failing starts are judged by the recorded message texts and by the
 * COM number going back to 0.
 */
#include "mainwindowfixture.h"

#include "core/platform/comport.h"
#include "core/platform/serialport.h"
#include "core/data/devicetype.h"
#include "gui/setup/generalpage.h"
#include "core/transfer/upload.h"
#include "simchannel.h"
#include "threadedlinefixture.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A port that opens or refuses as told and records how it was set up.
class FakePort : public SerialPort
{
public:
    bool opens = true;
    // Reported by openError() whether or not open() was tried. A test sets it together with opens
    // = false to choose the reason for the refusal.
    QSerialPort::SerialPortError kind = QSerialPort::UnknownError;
    QString settings;
    QString name;
    bool opened = false;

    void setPortName(const QString &device) override { name = device; }
    QString portName() const override { return name; }
    // Accepts every text and keeps it, so a test can compare the exact settings string even when
    // the port then refuses to open.
    bool setSettings(const QString &text) override
    {
        settings = text;
        return true;
    }
    // The assignment is intended: opened takes the outcome and open() returns the same value, so a
    // refused port also reports itself closed.
    bool open() override { return opened = opens; }
    void close() override { opened = false; }
    bool isOpen() const override { return opened; }
    QString errorString() const override { return QStringLiteral("No such file or directory"); }
    QSerialPort::SerialPortError openError() const override { return kind; }
    QByteArray readAll() override { return {}; }
    bool write(const QByteArray &) override { return true; }
    qint64 bytesAvailable() const override { return 0; }
};

// Configures only the first simulated unit, the one the tests address as node 1 in requests such
// as "$1RV". The other options keep their defaults, and callers may change the returned copy, as
// noUnit() does.
SimOptions unit(const QString &model, SimEnable enable = SimEnable::Panel)
{
    SimOptions options;
    options.units[0].model = model;
    options.units[0].enable = enable;
    return options;
}

// Collects the texts in list order, so comparing the result checks the number and order of the
// entries as well as their wording.
QStringList entries(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// What the upload hook saw when start-up called it.
struct UploadProbe
{
    // The starting values of the two flags below are the opposite of what sequence() expects, so a
    // hook that never ran cannot pass for a correct one.
    int calls = 0;
    bool windowShown = false;
    bool timerRunning = true;
};

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// itself: it supplies the rows for the slot of the same name, which then runs once per row.
class MainWindowStartupTest : public QObject
{
    Q_OBJECT

private slots:
    void adaptsToUnit_data();
    void adaptsToUnit();
    void quadrature();
    void unknownTokens();
    void manyUnknownTokens_data();
    void manyUnknownTokens();
    void enableKinds_data();
    void enableKinds();
    void sequence();
    void noUnit();
    void portRefused();
    void portInUse();
    void portOpened();
    void threadedLine();
};

void MainWindowStartupTest::adaptsToUnit_data()
{
    QTest::addColumn<QString>("model");
    // The expected type is a sum of option bits. RR-LA-LIN gives 16 + 1 + 8 = 25, S-MM15 gives 2 +
    // 4 = 6, and the "everything" row gives 16 + 1 + 4 + 8 + 64 = 93. R and X set no bit of their
    // own, so plain R is 0 and X-A16 is just 64.
    QTest::addColumn<quint16>("qmxtype");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("enableList");
    // The enable list of a unit without the multi-magnet option. The MM15 rows expect the same two
    // entries followed by C and D.
    const QStringList panel = strings({"Panel", "Display"});
    QTest::newRow("RR-LA-LIN") << QStringLiteral("RR-LA-LIN") << quint16(25)
                               << strings({"general", "rpm", "limits", "linear"}) << panel;
    QTest::newRow("S-MM15") << QStringLiteral("S-MM15") << quint16(6)
                            << strings({"general", "ssi", "multi"})
                            << strings({"Panel", "Display", "C", "D"});
    QTest::newRow("R") << QStringLiteral("R") << quint16(0) << strings({"general", "rpm"}) << panel;
    QTest::newRow("X-A16") << QStringLiteral("X-A16") << quint16(64)
                           << strings({"general", "rpm", "dualanalog"}) << panel;
    QTest::newRow("everything") << QStringLiteral("RR-LA-MM15-LIN-A16") << quint16(93)
                                << strings({"general", "rpm", "limits", "multi", "linear",
                                            "dualanalog"})
                                << strings({"Panel", "Display", "C", "D"});
}

void MainWindowStartupTest::adaptsToUnit()
{
    QFETCH(QString, model);
    QFETCH(quint16, qmxtype);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, enableList);
    MainWindowFixture f;
    SimChannel channel(unit(model));
    f.session.channel = &channel;
    QVERIFY(f.child->start());
    MainWindow &w = *f.child;

    QCOMPARE(w.qmxtype(), qmxtype);
    QCOMPARE(w.enable(), qint16(1));
    QCOMPARE(w.tabKeys(), tabs);
    QCOMPARE(entries(f.find<QComboBox>("enableCombo")), enableList);
    // Start-up fills the list but selects nothing, because no setup record has been loaded yet.
    QCOMPARE(f.find<QComboBox>("enableCombo")->currentIndex(), -1);
    QCOMPARE(w.windowTitle(), QStringLiteral("QMX Tervane - COM1: QMX-%1 12/08/04").arg(model));
    QCOMPARE(channel.writedelay(), 25);

    const bool linear = DeviceType::has(qmxtype, DeviceType::typelinear);
    // The linearity query may go out only to a unit whose type has the linear bit, so its presence
    // in the request log must equal that bit.
    QCOMPARE(channel.requests().contains(QStringLiteral("$1Sl")), linear);
    // The order matters too: the two requests starting at "$1WE" must be that one and then "$1Sl",
    // with nothing in between.
    if (linear)
        QCOMPARE(channel.requests().mid(channel.requests().indexOf(QStringLiteral("$1WE")), 2),
                 strings({"$1WE", "$1Sl"}));
    QCOMPARE(f.document().breakpoints().linearity, linear ? 1 : 0);
    QCOMPARE(f.find<QLabel>("linearityLabel")->text(), linear ? QStringLiteral("On") : QStringLiteral("Off"));
    QCOMPARE(w.findChild<QAction *>(QStringLiteral("menulindown"))->isEnabled(), linear);

    // The recirculation widgets follow their own bit: on for RR-LA-LIN (25 contains 16), off for
    // S-MM15 (6 does not).
    const bool recirc = DeviceType::has(qmxtype, DeviceType::typerecirc);
    QCOMPARE(f.find<QWidget>("recirculationsEdit")->isEnabled(), recirc);
    QCOMPARE(f.find<QWidget>("recirculationsLabel")->isEnabled(), recirc);
    QVERIFY(w.zeroButton()->isEnabled());
    QVERIFY(f.find<QWidget>("unitCombo")->isEnabled());
    QCOMPARE(entries(f.find<QComboBox>("remoteZeroCombo")), strings({"None", "Offset", "User Zero"}));
    QVERIFY(f.messages.isEmpty());
    QCOMPARE(f.status(), QStringLiteral("No Data")); // the upload hook did nothing
}

void MainWindowStartupTest::quadrature()
{
    MainWindowFixture f;
    SimChannel channel(unit(QStringLiteral("Q")));
    f.session.channel = &channel;
    QVERIFY(f.child->start());
    // QCOMPARE needs both sides to have the same type, hence the cast of the enumerator to
    // quint16.
    QCOMPARE(f.child->qmxtype(), quint16(DeviceType::typequad));
    QCOMPARE(f.child->tabKeys(), strings({"general", "quad"}));
    QVERIFY(!f.child->zeroButton()->isEnabled());
    QVERIFY(!f.find<QWidget>("unitLabel")->isEnabled());
    QVERIFY(!f.find<QWidget>("unitCombo")->isEnabled());
    // A quadrature unit gets other entries in the same two combo boxes; adaptsToUnit() expects
    // "None", "Offset" and "User Zero" here.
    QCOMPARE(entries(f.find<QComboBox>("remoteZeroCombo")), strings({"Off", "On"}));
    QCOMPARE(entries(f.find<QComboBox>("zeroOperationCombo")), strings({"0", "1", "2"}));
    QCOMPARE(f.find<QComboBox>("remoteZeroCombo")->currentIndex(), -1);
    QVERIFY(!channel.requests().contains(QStringLiteral("$1Sl")));

    // The record then maps through the quadrature entries.
    SetupRecord r;
    // The record spells the value "ON" while the list entry reads "On", so the lookup has to
    // bridge the difference in case.
    r.RemoteZero = QStringLiteral("ON");
    r.ZeroMode = QStringLiteral("2");
    f.load(r);
    f.child->updateBoxes();
    QCOMPARE(f.find<QComboBox>("remoteZeroCombo")->currentText(), QStringLiteral("On"));
    QCOMPARE(f.find<QComboBox>("zeroOperationCombo")->currentText(), QStringLiteral("2"));
    // Going back, the record must hold the spelling "ON" again and not the text of the list entry.
    QCOMPARE(f.saved().RemoteZero, QStringLiteral("ON"));
}

void MainWindowStartupTest::unknownTokens()
{
    MainWindowFixture f;
    SimChannel channel(unit(QStringLiteral("R-MST-XYZ-SLV-ZRK-VESKOR-LAB-la")));
    f.session.channel = &channel;
    QVERIFY(f.child->start());
    // "LAB" counts as "LA"; "XYZ" and "la" are unknown: one warning each.
    QCOMPARE(f.child->qmxtype(), quint16(DeviceType::typelimits));
    const QString warning = QStringLiteral("Warning|The complete type of QMX could not be "
                                           "determined.\r\nYou may need an newer copy of QMX Tervane.");
    // Exactly two messages also proves that MST, SLV, ZRK and VESKOR pass without a warning,
    // although none of them adds a bit to the type.
    QCOMPARE(f.messages, QStringList({warning, warning}));
}

void MainWindowStartupTest::manyUnknownTokens_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("last"); // the box after the three warnings, if any
    // Exactly three unknown tokens use up the separate boxes, so no summary follows. The
    // five-token row gets the same three boxes and a fourth that names only X4 and X5.
    QTest::newRow("three") << QStringLiteral("R-X1-LA-X2-X3") << QString();
    QTest::newRow("five") << QStringLiteral("R-X1-LA-X2-X3-X4-X5")
                          << QStringLiteral("Warning|Further unknown options of the QMX: \"X4\", \"X5\".");
}

// At most three warning boxes; one more names the tokens beyond them.
void MainWindowStartupTest::manyUnknownTokens()
{
    QFETCH(QString, model);
    QFETCH(QString, last);
    MainWindowFixture f;
    SimChannel channel(unit(model));
    f.session.channel = &channel;
    QVERIFY(f.child->start());
    // LA stands between unknown tokens in both models and must still be recognised, so an unknown
    // token does not end the parsing.
    QCOMPARE(f.child->qmxtype(), quint16(DeviceType::typelimits));
    const QString warning = QStringLiteral("Warning|The complete type of QMX could not be "
                                           "determined.\r\nYou may need an newer copy of QMX Tervane.");
    QStringList expected {warning, warning, warning};
    if (!last.isEmpty())
        expected << last;
    QCOMPARE(f.messages, expected);
}

void MainWindowStartupTest::enableKinds_data()
{
    // The enum travels through the data table as an int and is cast back where the unit is built.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("enableList");
    QTest::addColumn<bool>("enabled");
    // Two things vary independently: the kind decides the first two entries and whether the list
    // is enabled, while MM15 adds C and D. Without an enable input the list still reads Panel and
    // Display but is disabled.
    QTest::newRow("letters") << int(SimEnable::Letters) << QStringLiteral("R")
                             << strings({"A", "B"}) << true;
    QTest::newRow("letters, multimagnet") << int(SimEnable::Letters) << QStringLiteral("R-MM15")
                                          << strings({"A", "B", "C", "D"}) << true;
    QTest::newRow("none") << int(SimEnable::None) << QStringLiteral("R")
                          << strings({"Panel", "Display"}) << false;
    QTest::newRow("none, multimagnet") << int(SimEnable::None) << QStringLiteral("R-MM15")
                                       << strings({"Panel", "Display", "C", "D"}) << false;
}

void MainWindowStartupTest::enableKinds()
{
    QFETCH(int, kind);
    QFETCH(QString, model);
    QFETCH(QStringList, enableList);
    QFETCH(bool, enabled);
    MainWindowFixture f;
    SimChannel channel(unit(model, SimEnable(kind)));
    f.session.channel = &channel;
    QVERIFY(f.child->start());
    auto *list = f.find<QComboBox>("enableCombo");
    QCOMPARE(entries(list), enableList);
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(list->isEnabled(), enabled);
    QCOMPARE(f.find<QWidget>("Label18")->isEnabled(), enabled);
    // Letters gives 2 and no enable input gives 0. The value 1, for Panel, is compared in
    // adaptsToUnit().
    QCOMPARE(f.child->enable(), qint16(kind == int(SimEnable::Letters) ? 2 : enabled ? 1 : 0));
    QCOMPARE(f.status(), QStringLiteral("No Data")); // refilling the list marks nothing

    if (kind == int(SimEnable::Letters)) {
        SetupRecord r;
        // Lower case on purpose: the record's "b" has to select the entry "B".
        r.enableflag = QStringLiteral("b");
        f.load(r);
        f.child->updateBoxes();
        QCOMPARE(list->currentText(), QStringLiteral("B"));
    }
}

// Placement, the order of showing, uploading and starting the timer, and
// what stays disabled until the record first fills the editor.
void MainWindowStartupTest::sequence()
{
    MainWindowFixture f;
    SimChannel channel(unit(QStringLiteral("RR-LA")));
    f.session.channel = &channel;
    // A leftover count that start() has to clear; the comparison with 0 below would prove nothing
    // if it began at 0.
    f.document().breakpoints().numpts = 7;
    MainWindow &w = *f.child;
    UploadProbe probe;
    // Sender and receiver live in the same thread, so the lambda runs inside start() at the moment
    // of the signal and sees the window and timer as they are just then.
    QObject::connect(&w, &MainWindow::uploadRequested, &w, [&] {
        ++probe.calls;
        probe.windowShown = w.isVisible();
        probe.timerRunning = w.positionTimer()->isActive();
    });
    // Another tab is chosen and the timer set running before start(), so the checks below show
    // that start-up itself returns to page 0 and holds the timer back during the upload.
    w.chooseTab(QStringLiteral("limits"));
    w.startPositionTimer();
    QVERIFY(w.start());

    QCOMPARE(probe.calls, 1);
    QVERIFY(probe.windowShown);
    QVERIFY(!probe.timerRunning);
    QVERIFY(w.positionTimer()->isActive());
    QCOMPARE(f.document().breakpoints().numpts, 0);
    QVERIFY(!w.findChild<QAction *>(QStringLiteral("menudisplaydownload"))->isEnabled());
    QVERIFY(!w.findChild<QAction *>(QStringLiteral("menufilesave"))->isEnabled());
    QVERIFY(w.page(0)->isVisible());
    for (int i = 1; i < MainWindow::PageCount; ++i)
        QVERIFY(!w.page(i)->isVisible());

    const QRect screen = w.screen()->geometry();
    // A third of the free space goes to the left and above, in whole pixels: a window 900 wide on
    // a screen 1920 wide starts 340 from the screen's left edge.
    QCOMPARE(w.pos(), QPoint(screen.left() + (screen.width() - w.width()) / 3,
                             screen.top() + (screen.height() - w.height()) / 3));
    QCOMPARE(channel.requests().first(), QStringLiteral("$1RV"));
}

void MainWindowStartupTest::noUnit()
{
    MainWindowFixture f;
    SimOptions options = unit(QStringLiteral("R"));
    // Muted from the very beginning, the simulated unit is not found, so start() has to fail.
    options.units[0].faults.muteAfter = 0;
    SimChannel channel(options);
    f.session.channel = &channel;
    f.session.connection.commport = 2;
    // Must exist before start(), since a spy counts only signals sent after its creation.
    QSignalSpy uploads(f.child.get(), &MainWindow::uploadRequested);
    QVERIFY(!f.child->start());
    QCOMPARE(f.messages, QStringList {QStringLiteral("QMX Tervane|No QMX was found on COM2\n"
                                                     "COM2 (%1), %2 bit/s, node %3")
                                          .arg(ComPort::device(2))
                                          .arg(f.session.connection.baudrate)
                                          .arg(f.session.connection.nodeid)});
    // A failed start clears the COM number, although the message above still names COM2, the one
    // that was tried.
    QCOMPARE(f.session.connection.commport, 0);
    QCOMPARE(uploads.count(), 0);
    QVERIFY(!f.child->isVisible());
    QVERIFY(!f.child->positionTimer()->isActive());
}

void MainWindowStartupTest::portRefused()
{
    MainWindowFixture f;
    FakePort port;
    port.opens = false;
    SimChannel channel(unit(QStringLiteral("R")));
    f.session.port = &port;
    f.session.channel = &channel;
    f.session.connection.commport = 3;
    f.session.connection.baudrate = 19200;
    QVERIFY(!f.child->start());
    QCOMPARE(port.name, ComPort::device(3));
    // The text is built from the session's baud rate, here 19200; portOpened() leaves the rate
    // alone and expects 9600. Name and settings reach the port even though it refuses to open.
    QCOMPARE(port.settings, QStringLiteral("19200,N,8,1"));
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages.first().startsWith(QStringLiteral("QMX Tervane|Cannot open COM3")));
    QCOMPARE(f.session.connection.commport, 0);
    // When the port does not open, nothing may be sent to the unit, although a working channel is
    // present.
    QVERIFY(channel.requests().isEmpty());
    QVERIFY(!f.child->positionTimer()->isActive());
}

// A port refused although the user may use its device is held by another
// program; the message says so instead of pointing at the dialout group.
void MainWindowStartupTest::portInUse()
{
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("ttyUSB0"));
    // Opening for writing creates the file, giving the test a device path that exists and that the
    // user may access.
    QFile file(device);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Makes COM3 stand for the temporary file, so the access check looks at that file and not at a
    // real serial device.
    qputenv("QMX_COM3", device.toLocal8Bit());
    MainWindowFixture f;
    FakePort port;
    port.opens = false;
    port.kind = QSerialPort::PermissionError;
    SimChannel channel(unit(QStringLiteral("R")));
    f.session.port = &port;
    f.session.channel = &channel;
    f.session.connection.commport = 3;
    // The result is kept instead of being verified at once: a failing QVERIFY returns from the
    // function and would leave QMX_COM3 set for the tests that follow.
    const bool started = f.child->start();
    qunsetenv("QMX_COM3");
    QVERIFY(!started);
    QCOMPARE(f.messages.size(), 1);
    const QStringList lines = f.messages.first().split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("QMX Tervane|Cannot open COM3"));
    // value(1) yields an empty string if the message has only one line, so the check fails cleanly
    // instead of reading past the end; QVERIFY2 then prints the line.
    QVERIFY2(lines.value(1).contains(QStringLiteral("another program")), qPrintable(lines.value(1)));
    QVERIFY2(!lines.value(1).contains(QStringLiteral("dialout")), qPrintable(lines.value(1)));
    QCOMPARE(f.session.connection.commport, 0);
}

void MainWindowStartupTest::portOpened()
{
    MainWindowFixture f;
    FakePort port;
    SimChannel channel(unit(QStringLiteral("S")));
    f.session.port = &port;
    f.session.channel = &channel;
    QVERIFY(f.child->start());
    QVERIFY(port.opened);
    QCOMPARE(port.settings, QStringLiteral("9600,N,8,1"));
    QCOMPARE(f.child->tabKeys(), strings({"general", "ssi"}));
    QVERIFY(f.messages.isEmpty());
}

// The upload as the window runs it on its line: a job whose `done` fills
// the document and ends the line operation, after upload() has returned.
struct JobUpload
{
    QStringList requestsAtStart;
    // Starts as true, so it can only be false at the end if the closing function ran and found the
    // timer idle.
    bool timerAtEnd = true;
    bool returned = false; // upload() had returned before the job ended

    // The connected lambda keeps this object, the fixture and the host by pointer or reference, so
    // all three must still exist whenever the window asks for an upload.
    void attach(MainWindowFixture &f, SimHost &host)
    {
        MainWindow &w = *f.child;
        QObject::connect(&w, &MainWindow::uploadRequested, &w, [this, &f, &host, &w] {
            requestsAtStart = host.requests();
            // Opens the line operation before the job is queued; the matching endLineOperation()
            // comes in the job's closing function.
            w.beginLineOperation(true, true);
            // The job gets copies of all it needs and works on shared copies of record and table,
            // so it does not touch the document while running. The shared pointers keep the
            // results alive until the closing function has taken them over.
            const UnitIdentity unit = f.document().identity();
            const QString nodeid = f.session.connection.nodeid;
            auto record = std::make_shared<SetupRecord>(f.document().record());
            auto table = std::make_shared<BreakpointTable>(f.document().breakpoints());
            auto fields = std::make_shared<QStringList>();
            f.session.lineRef().run(
                [=](const LineAccess &access) {
                    // Fills the shared record and table in place; the returned field names are
                    // stored separately because loadFromUnit() needs them as well.
                    Upload upload(*access.channel, nodeid, unit.qmxtype, unit.enable);
                    *fields = upload.run(*record, *table).fields();
                },
                [=, &f, &w] {
                    f.document().breakpoints() = *table;
                    f.document().loadFromUnit(*record, *fields);
                    // Read before endLineOperation(), as the timer may start again once the
                    // operation has ended.
                    timerAtEnd = w.positionTimer()->isActive();
                    w.endLineOperation();
                    w.updateBoxes();
                });
            returned = true;
        });
    }
};

// On the program's own line the start-up goes on after start() returns:
// identification and the first writes, then the window, then the upload;
// the position timer starts only once the upload is over, and started()
// comes last.
void MainWindowStartupTest::threadedLine()
{
    // Declared before the window fixture and therefore destroyed after it, so the line outlives
    // the window that uses it.
    ThreadedLineFixture fixture;
    START_THREADED_LINE(fixture, strings({"--model", "RR-LA-LIN"}));
    MainWindowFixture f;
    f.session.line = fixture.line.get();
    MainWindow &w = *f.child;
    JobUpload upload;
    upload.attach(f, *fixture.host);
    QSignalSpy started(&w, &MainWindow::started);
    w.startPositionTimer();

    QVERIFY(w.start());
    // No event loop has run since start(), so true means only that start-up has begun: nothing is
    // announced, shown or polled yet.
    QCOMPARE(started.count(), 0);
    QVERIFY(!w.isVisible());
    QVERIFY(!w.positionTimer()->isActive());
    // Keeps processing events while it waits, which lets the results from the line reach the
    // window. It gives up after 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 20000);

    QCOMPARE(started.at(0).at(0).toBool(), true);
    // The upload may begin only after identification and the first writes; "$1Sl" is among them
    // because this model has the linear option.
    QCOMPARE(upload.requestsAtStart, strings({"$1RV", "$1RE", "$1WE", "$1Sl"}));
    QVERIFY(upload.returned);
    QVERIFY(!upload.timerAtEnd);
    QVERIFY(w.isVisible());
    QVERIFY(w.positionTimer()->isActive());
    QCOMPARE(f.status(), QStringLiteral("Data Current"));
    QCOMPARE(w.windowTitle(), QStringLiteral("QMX Tervane - COM1: QMX-RR-LA-LIN 12/08/04"));
    QCOMPARE(w.tabKeys(), strings({"general", "rpm", "limits", "linear"}));
    QCOMPARE(f.session.unit.qmxtype, quint16(25));
    // Compares with what the simulated unit has stored, which proves that the record was really
    // read over the line.
    QCOMPARE(f.document().record().Units, fixture.host->storedSetup(1).value(QStringLiteral("Ru")));
    QVERIFY(f.messages.isEmpty());
}

// The test class is defined in this source file, so the moc output has to be included here, after
// the class definition, for its signals and slots to be linked.
QTEST_MAIN(MainWindowStartupTest)
#include "tst_mainwindowstartup.moc"
