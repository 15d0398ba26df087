#include "gui/app/windowwiring.h"
#include "platform/messageboxanswerer.h"
#include "mainwindow/mainwindowfixture.h"
#include "gui/mainwindow/unitcaption.h"
#include "simtest.h"

#include "gui/app/reconnector.h"
#include "core/link/channel.h"
#include "core/link/commlog.h"
#include "core/link/exchange.h"
#include "core/data/breakpointtable.h"
#include "core/report/setupreport.h"
#include "gui/linearity/linearitycontroller.h"
#include "core/platform/qtserialportadapter.h"
#include "gui/position/positioncontroller.h"
#include "gui/setup/generalpage.h"
#include "gui/setup/linearpage.h"
#include "gui/widgets/positionreadout.h"
#include "gui/transfer/transfercontroller.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

const int BackMs = 20000; // reopening, identifying and uploading over 9600 baud

QStringList args(const char *line)
{
    return QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The exchange, counting what the window sends through it.
class CountingChannel : public Channel
{
public:
    explicit CountingChannel(Channel &inner) : m_inner(inner) {}
    bool sendmessage(const QString &message, bool showerrors = false) override
    {
        ++sent;
        if (before)
            before(message);
        return m_inner.sendmessage(message, showerrors);
    }
    QString reply() const override { return m_inner.reply(); }
    bool isBusy() const override { return m_inner.isBusy(); }
    bool replyCut() const override { return m_inner.replyCut(); }
    Outcome outcome() const override { return m_inner.outcome(); }
    bool requestSent() const override { return m_inner.requestSent(); }
    int writedelay() const override { return m_inner.writedelay(); }
    void setWritedelay(int ms) override { m_inner.setWritedelay(ms); }
    int sent = 0;
    // Runs before each request goes to the line.
    std::function<void(const QString &)> before;

private:
    Channel &m_inner;
};

// A main window on a simulated unit through a real pseudo-terminal, opened
// through a symbolic link that stands for /dev/ttyUSB0.
struct Rig
{
    QTemporaryDir dir;
    QString device;
    std::unique_ptr<SimHost> host;
    QtSerialPortAdapter port;
    CommLog log;
    std::unique_ptr<Exchange> exchange;
    std::unique_ptr<CountingChannel> counting;
    MainWindowFixture f;
    Reconnector *reconnector = nullptr;
    QStringList titles; // every caption the window took, in order
    QStringList asked;  // the Yes/No boxes; "default Yes|" in front where Yes is the default
    QStringList messages; // the OK boxes
    bool answer = true;

    bool start(const QStringList &simArgs)
    {
        host = SimTest::startHost(simArgs);
        if (!host || !dir.isValid())
            return false;
        device = dir.filePath(QStringLiteral("ttyUSB0"));
        if (!QFile::link(host->devicePath(), device))
            return false;
        port.setPortName(device);
        if (!port.setSettings(QStringLiteral("9600,N,8,1")) || !port.open())
            return false;
        exchange = std::make_unique<Exchange>(&port);
        log.setLogging(true);
        log.setPositionRequests(true);
        exchange->setLogSinkProvider([this] { return &log; });
        f.session.port = &port;
        counting = std::make_unique<CountingChannel>(*exchange);
        f.session.channel = counting.get();
        (WindowWiring::attachTransfer(*f.child))->setSleep([](int) {});
        WindowWiring::attachPosition(*f.child);
        WindowWiring::attachLinearity(*f.child);
        reconnector = WindowWiring::attachReconnector(*f.child);
        reconnector->watcher().setByIdDir(dir.filePath(QStringLiteral("by-id")));
        Dialogs::setHook([this](Dialogs::Kind kind, const QString &text, const QString &title) {
            if (kind == Dialogs::Kind::YesNo)
                asked << QStringLiteral("default Yes|") + title + QLatin1Char('|') + text;
            else if (kind == Dialogs::Kind::YesNoDefaultNo)
                asked << title + QLatin1Char('|') + text;
            else
                messages << title + QLatin1Char('|') + text;
            return answer;
        });
        if (!f.child->start())
            return false;
        QObject::connect(f.child.get(), &QWidget::windowTitleChanged,
                         [this](const QString &title) { titles << title; });
        emit f.child->positionTick(); // the line runs: the device is known
        return true;
    }
    // The unit behind the link is unplugged and another pty takes its place.
    bool replug(const QStringList &simArgs)
    {
        auto next = SimTest::startHost(simArgs);
        if (!next)
            return false;
        QFile::remove(device);
        host = std::move(next); // the old unit's pty goes away
        return QFile::link(host->devicePath(), device);
    }
    // The adapter is pulled out: its pty goes away with its link.
    void unplug()
    {
        host->closeLine();
        QFile::remove(device);
    }
    bool uploaded() const { return host->requests().contains(QStringLiteral("$1Ru")); }
    QString caption() const { return f.child->windowTitle(); }
    // The requests that write to the unit.
    QStringList writes() const
    {
        QStringList found;
        for (const QString &request : host->requests()) {
            if (request.startsWith(QLatin1String("$1S")) || request.startsWith(QLatin1String("$1W")))
                found << request;
        }
        return found;
    }
    // The line failed, and the reconnect that followed is over.
    bool backAgain() const
    {
        return !titles.filter(Reconnector::reconnectingSuffix()).isEmpty()
            && !reconnector->isReconnecting();
    }
    QLineEdit *offsetEdit() const { return f.child->generalPage()->offsetEdit(); }
    // The user types into the offset box.
    void typeOffset(const QString &text)
    {
        offsetEdit()->clear();
        QTest::keyClicks(offsetEdit(), text);
    }

};

// Whether a "Confirm" box has been seen (and answered).
bool confirmSeen(const MessageBoxAnswerer &boxes)
{
    for (const MessageBoxAnswerer::Seen &box : boxes.seen()) {
        if (box.title == QLatin1String("Confirm"))
            return true;
    }
    return false;
}

// The reconnect's questions open now, as real boxes.
QList<QMessageBox *> openQuestions()
{
    QList<QMessageBox *> open;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible() && box->windowTitle() == QLatin1String("Confirm"))
            open << box;
    }
    return open;
}

// Whether one of `open` is new to the test; marks each as seen.
bool newQuestion(const QList<QMessageBox *> &open)
{
    bool found = false;
    for (QMessageBox *box : open) {
        found = found || !box->property("seen").toBool();
        box->setProperty("seen", true);
    }
    return found;
}

// The setup report's "Linearity:" value.
QString linearityRow(const SetupDocument &document)
{
    const SetupReport report(document, SetupReport::Context());
    for (const SetupReport::Section &section : report.sections()) {
        for (const SetupReport::Row &row : section.rows) {
            if (row.caption == QLatin1String("Linearity:"))
                return row.value;
        }
    }
    return QString();
}

} // namespace

// Keeping the main window connected: a line that fails is watched for and
// reopened, the unit identified and its setup uploaded again; another unit
// or changes in the editor are not overwritten without a yes.
class ReconnectorTest : public QObject
{
    Q_OBJECT
private slots:
    void comesBackBehindLink_data();
    void comesBackBehindLink();
    void comesBackUnderStableName();
    void portErrorStartsWatching();
    void silentUnitIsAskedAgainLater();
    void reconnectMenuItem();
    void unsentWorkAsks_data();
    void unsentWorkAsks();
    void oneQuestionAtATime_data();
    void oneQuestionAtATime();
    void linearityNotKnownAfterReconnect_data();
    void linearityNotKnownAfterReconnect();
    void anotherModelTakenOver_data();
    void anotherModelTakenOver();
    void anotherModelKept_data();
    void anotherModelKept();
    void uploadTakesOverTheUnitOnTheLine();
    void realBoxesDefaultToNo_data();
    void realBoxesDefaultToNo();
};

void ReconnectorTest::comesBackBehindLink_data()
{
    QTest::addColumn<QString>("next");   // the unit that comes back
    QTest::addColumn<bool>("changed");   // the editor holds changes
    QTest::addColumn<bool>("answer");    // to the question, if asked
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("uploads");

    const QString same = QStringLiteral("--model RR-LA-MM15-LIN-A16");
    const QString other = QStringLiteral("--model R-LA --enable none");
    const QString version = same + QStringLiteral(" --prefix 13/01/05");
    QTest::newRow("same unit") << same << false << false << false << true;
    QTest::newRow("another model, no") << other << false << false << true << false;
    QTest::newRow("another model, yes") << other << false << true << true << true;
    QTest::newRow("another version text, no") << version << false << false << true << false;
    QTest::newRow("changes, no") << same << true << false << true << false;
    QTest::newRow("changes, yes") << same << true << true << true << true;
}

void ReconnectorTest::comesBackBehindLink()
{
    QFETCH(QString, next);
    QFETCH(bool, changed);
    QFETCH(bool, answer);
    QFETCH(bool, asks);
    QFETCH(bool, uploads);

    Rig r;
    QVERIFY(r.start(args("--model RR-LA-MM15-LIN-A16")));
    const QString caption = r.caption();
    QVERIFY(r.uploaded());
    QCOMPARE(r.reconnector->watcher().device(), r.device);
    if (changed) {
        // A value the unit does not hold: the user's work.
        SetupRecord edited = r.f.document().record();
        edited.Offset = QStringLiteral("7.25");
        r.f.document().applyEdits(edited);
    }
    r.answer = answer;

    QVERIFY(r.replug(next.split(QLatin1Char(' '))));
    QTRY_COMPARE(r.caption(), caption + QStringLiteral(" - reconnecting"));
    QTRY_VERIFY_WITH_TIMEOUT(!r.reconnector->isReconnecting(), BackMs);
    QTRY_COMPARE_WITH_TIMEOUT(r.uploaded(), uploads, BackMs);
    QCOMPARE(r.asked.size(), asks ? 1 : 0);
    if (asks)
        QVERIFY2(r.asked.at(0).startsWith(QStringLiteral("Confirm|")), qPrintable(r.asked.at(0)));
    QVERIFY(r.host->requests().contains(QStringLiteral("$1RV")));
    QVERIFY(r.port.isOpen());
    QCOMPARE(r.titles.first(), caption + QStringLiteral(" - reconnecting"));
    QVERIFY(!r.caption().endsWith(QStringLiteral(" - reconnecting")));
    // The caption names the unit that answers, and says so when the editor
    // holds another unit's setup.
    const QString connected = r.f.session.unit.caption;
    if (next == QLatin1String("--model RR-LA-MM15-LIN-A16"))
        QCOMPARE(r.caption(), caption);
    else if (uploads)
        QCOMPARE(r.caption(), connected);
    else
        QCOMPARE(r.caption(), UnitCaption::otherSetup(connected));
    QVERIFY(connected != caption || next == QLatin1String("--model RR-LA-MM15-LIN-A16"));
    QVERIFY(r.f.child->positionTimer()->isActive());
}

// The adapter returns as another /dev/ttyUSBn; its name under
// /dev/serial/by-id leads to it.
void ReconnectorTest::comesBackUnderStableName()
{
    Rig r;
    QVERIFY(r.start(args("--model R-LA --enable none")));
    const QDir byId(r.dir.filePath(QStringLiteral("by-id")));
    QVERIFY(QDir(r.dir.path()).mkpath(QStringLiteral("by-id")));
    const QString name = byId.filePath(QStringLiteral("usb-QMX_Adapter_A1-if00-port0"));
    QVERIFY(QFile::link(r.device, name));
    r.reconnector->watcher().setDevice(r.device); // the name is there now
    QCOMPARE(r.reconnector->watcher().byIdName(), QFileInfo(name).fileName());
    const QString caption = r.caption();

    QVERIFY(r.replug(args("--model R-LA --enable none")));
    const QString moved = r.dir.filePath(QStringLiteral("ttyUSB1"));
    QVERIFY(QFile::rename(r.device, moved));
    QFile::remove(name);
    QVERIFY(QFile::link(moved, name));
    QTRY_VERIFY_WITH_TIMEOUT(r.uploaded(), BackMs);
    QCOMPARE(r.port.portName(), QFileInfo(moved).canonicalFilePath());
    QVERIFY(r.port.isOpen());
    QCOMPARE(r.caption(), caption);
}

// A pty whose other end closes gives a real port error: one failure, the
// watch starts, and the position timer sends nothing into the dead line
// while the read-out turns grey.
void ReconnectorTest::portErrorStartsWatching()
{
    Rig r;
    QVERIFY(r.start(args("--model R-LA --enable none")));
    const QString caption = r.caption();
    QSignalSpy failures(r.exchange.get(), &Exchange::portFailed);
    r.f.child->startPositionTimer();
    r.host->closeLine();
    // The adapter stays away. (A freed pty's number is soon given to another
    // pty, as a /dev/ttyUSBn to another adapter: only the link is watched.)
    QFile::remove(r.device);
    QTRY_COMPARE(failures.size(), 1);
    QTRY_COMPARE(r.caption(), caption + QStringLiteral(" - reconnecting"));
    QVERIFY(r.reconnector->watcher().isWatching());
    QVERIFY(!r.port.isOpen());
    const QString logged = r.log.text();
    const int sent = r.counting->sent;
    QTest::qWait(1500);
    QCOMPARE(r.log.text(), logged);
    QCOMPARE(r.counting->sent, sent);
    QCOMPARE(failures.size(), 1);
    QVERIFY(r.f.child->positionTimer()->isActive());
    // The unit has been silent for more than a second by now.
    auto *readout = qobject_cast<PositionReadout *>(r.f.child->positionReadout());
    QVERIFY(readout->isSilent());
    QVERIFY(readout->toolTip().startsWith(QStringLiteral("No reply from the QMX since ")));
}

// An adapter back without its unit answering (the unit switched off): the
// unit is asked again only every few seconds, not on every look.
void ReconnectorTest::silentUnitIsAskedAgainLater()
{
    Rig r;
    QVERIFY(r.start(args("--model R-LA --enable none")));
    const QString caption = r.caption();
    QVERIFY(r.replug(args("--model R-LA --enable none --mute-after 0")));
    QTRY_VERIFY(r.host->requests().contains(QStringLiteral("$1RV")));
    QTest::qWait(Reconnector::RetryMs - 300);
    // One look: the version request, and after its time-out the one that
    // would bring the line back in step with the unit.
    QCOMPARE(r.host->requests().count(QStringLiteral("$1RV")), 2);
    QTRY_COMPARE_WITH_TIMEOUT(r.host->requests().count(QStringLiteral("$1RV")), 4, 2 * Reconnector::RetryMs);
    QCOMPARE(r.caption(), caption + QStringLiteral(" - reconnecting"));
    QVERIFY(!r.uploaded());
    QVERIFY(!r.port.isOpen());
}

// "&Reconnect" comes just above "E&xit" in the File menu and closes,
// reopens, identifies and uploads at once.
void ReconnectorTest::reconnectMenuItem()
{
    Rig r;
    QVERIFY(r.start(args("--model R-LA --enable none")));
    const QString caption = r.caption();
    auto *file = r.f.child->findChild<QMenu *>(QStringLiteral("menufile"));
    QVERIFY(file);
    QAction *item = file->actions().at(file->actions().size() - 2);
    QCOMPARE(item->objectName(), QStringLiteral("menufilereconnect"));
    QCOMPARE(item->text(), QStringLiteral("&Reconnect"));
    r.host->clearRequests();
    item->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(r.uploaded(), BackMs);
    QCOMPARE(r.host->requests().first(), QStringLiteral("$1RV"));
    QCOMPARE(r.titles, QStringList({caption + QStringLiteral(" - reconnecting"), caption}));
    QVERIFY(r.port.isOpen());
    QVERIFY(!r.reconnector->isReconnecting());
    QVERIFY(r.asked.isEmpty());
}

void ReconnectorTest::unsentWorkAsks_data()
{
    QTest::addColumn<QString>("how"); // how the download did not get across
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("realBox"); // a real box answered by Enter or a click
    QTest::newRow("value refused, no") << "refused" << false << false;
    QTest::newRow("value refused, yes") << "refused" << true << false;
    QTest::newRow("unplugged mid-download, no") << "unplugged" << false << false;
    QTest::newRow("unplugged mid-download, yes") << "unplugged" << true << false;
    QTest::newRow("unplugged mid-download, Enter on a real box") << "unplugged" << false << true;
    QTest::newRow("value refused, Yes on a real box") << "refused" << true << true;
}

// A download that did not get everything across leaves "Data Incomplete":
// the reconnect asks before reading the unit over the editor, with No as
// the default, and No leaves editor and unit as they are.
void ReconnectorTest::unsentWorkAsks()
{
    QFETCH(QString, how);
    QFETCH(bool, answer);
    QFETCH(bool, realBox);
    const bool refused = how == QLatin1String("refused");
    Rig r;
    QVERIFY(r.start(args(refused ? "--model R-LA --enable none --refuse SO"
                                 : "--model R-LA --enable none")));
    const QString caption = r.caption();
    std::unique_ptr<MessageBoxAnswerer> boxes;
    if (realBox) {
        Dialogs::setHook({});
        boxes = std::make_unique<MessageBoxAnswerer>();
    }
    r.answer = answer;
    r.typeOffset(QStringLiteral("7.25"));
    QCOMPARE(r.f.status(), QStringLiteral("Data Changed"));
    if (!refused) {
        r.counting->before = [&r](const QString &request) {
            if (request == QLatin1String("$1SP3"))
                r.unplug();
        };
    }
    r.f.child->findChild<QAction *>(QStringLiteral("menudisplaydownload"))->trigger();
    r.counting->before = nullptr;
    QCOMPARE(r.f.status(), QStringLiteral("Data Incomplete"));

    if (realBox && answer)
        boxes->click(QMessageBox::Yes);
    if (refused) {
        r.host->clearRequests();
        r.f.child->findChild<QAction *>(QStringLiteral("menufilereconnect"))->trigger();
    } else {
        QVERIFY(r.replug(args("--model R-LA --enable none")));
    }
    QTRY_VERIFY_WITH_TIMEOUT(r.backAgain(), BackMs);
    if (realBox) // the box does not hold the reconnect: it is answered a little later
        QTRY_VERIFY(confirmSeen(*boxes));
    QTRY_COMPARE_WITH_TIMEOUT(r.uploaded(), answer, BackMs);
    if (realBox) {
        QList<MessageBoxAnswerer::Seen> questions;
        for (const MessageBoxAnswerer::Seen &box : boxes->seen()) {
            if (box.title == QLatin1String("Confirm"))
                questions << box;
        }
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions.at(0).defaultButton, QMessageBox::No);
        // It names what would be lost.
        QVERIFY2(questions.at(0).text.contains(QLatin1String("work that is not in the unit:\n"))
                     && questions.at(0).text.contains(QLatin1String("Offset")),
                 qPrintable(questions.at(0).text));
    } else {
        QCOMPARE(r.asked.size(), 1);
        QVERIFY2(r.asked.at(0).startsWith(QStringLiteral("Confirm|")), qPrintable(r.asked.at(0)));
    }
    QCOMPARE(r.caption(), caption);
    QVERIFY(r.f.child->positionTimer()->isActive());
    if (answer) {
        QCOMPARE(r.offsetEdit()->text(), r.host->storedSetup(1).value(QStringLiteral("RO")));
        QCOMPARE(r.f.status(), QStringLiteral("Data Current"));
        return;
    }
    QTest::qWait(300); // polling goes on; nothing else may reach the unit
    QCOMPARE(r.offsetEdit()->text(), QStringLiteral("7.25"));
    QCOMPARE(r.f.document().record().Offset, QStringLiteral("7.25"));
    QCOMPARE(r.f.status(), QStringLiteral("Data Incomplete"));
    QCOMPARE(r.writes(), QStringList());
    QVERIFY(r.host->requests().contains(QStringLiteral("$1RV")));
    QVERIFY(r.host->requests().contains(QStringLiteral("$1RD")));
}

void ReconnectorTest::oneQuestionAtATime_data()
{
    QTest::addColumn<bool>("awayAtYes"); // the line is away again when Yes is clicked
    QTest::newRow("line back at the answer") << false;
    QTest::newRow("line away at the answer") << true;
}

// A loose connector: the line fails and returns again and again while the
// question about the editor's changes is open. Each return closes the older
// box and asks anew, so one box is open at most, and Yes to it reads the
// unit once and writes nothing. A Yes given while the line is away does
// nothing; the next return asks again. Real boxes, answered by a timer.
void ReconnectorTest::oneQuestionAtATime()
{
    QFETCH(bool, awayAtYes);
    const QStringList model = args("--model RR-LA-LIN --enable panel");
    const int cycles = 4;
    Rig r;
    QVERIFY(r.start(model));
    r.typeOffset(QStringLiteral("7.25"));
    Dialogs::setHook({});
    enum class Stage { Unplug, Failed, Asking, Yes, Done } stage = Stage::Unplug;
    int returns = 0;
    int mostOpen = 0;
    bool answeredAway = false;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer step;
    step.setInterval(10);
    QObject::connect(&step, &QTimer::timeout, [&] {
        const QList<QMessageBox *> open = openQuestions();
        mostOpen = std::max(mostOpen, int(open.size()));
        if (stage != Stage::Done && elapsed.elapsed() > cycles * BackMs) {
            // Stuck: boxes that block the test's own wait are closed.
            for (QMessageBox *box : open)
                box->button(QMessageBox::No)->click();
            stage = Stage::Done;
        } else if (stage == Stage::Unplug) {
            r.unplug();
            stage = Stage::Failed;
        } else if (stage == Stage::Failed && r.reconnector->isReconnecting()) {
            if (awayAtYes && returns == cycles && !answeredAway) {
                for (QMessageBox *box : open)
                    box->button(QMessageBox::Yes)->click();
                answeredAway = true;
                r.host->clearRequests();
            }
            stage = r.replug(model) ? Stage::Asking : Stage::Done;
        } else if (stage == Stage::Asking && newQuestion(open)) {
            ++returns;
            if (returns == cycles + (awayAtYes ? 1 : 0))
                stage = Stage::Yes;
            else if (returns < cycles || awayAtYes)
                stage = Stage::Unplug;
        } else if (stage == Stage::Yes) {
            // Yes to each question; any other box (a Warning) is accepted.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                stage = Stage::Done;
            else if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->accept();
        }
    });
    step.start();
    QTRY_VERIFY_WITH_TIMEOUT(stage == Stage::Done, cycles * BackMs);
    step.stop();
    QTRY_VERIFY_WITH_TIMEOUT(r.uploaded(), BackMs);

    QCOMPARE(returns, cycles + (awayAtYes ? 1 : 0));
    QCOMPARE(mostOpen, 1);
    QVERIFY(openQuestions().isEmpty());
    QCOMPARE(r.host->requests().count(QStringLiteral("$1Ru")), 1);
    QCOMPARE(r.writes(), QStringList());
    QCOMPARE(r.f.status(), QStringLiteral("Data Current"));
    QCOMPARE(r.offsetEdit()->text(), r.host->storedSetup(1).value(QStringLiteral("RO")));
    QVERIFY(r.f.child->positionTimer()->isActive());
}

void ReconnectorTest::linearityNotKnownAfterReconnect_data()
{
    QTest::addColumn<bool>("shownOn");   // what the window showed before the line failed
    QTest::addColumn<bool>("unitOn");    // what the unit that comes back has
    QTest::addColumn<QString>("toggle"); // how the user then switches: "main", "editor", "download"
    QTest::newRow("On, unit off, main toggle") << true << false << "main";
    QTest::newRow("Off, unit on, main toggle") << false << true << "main";
    QTest::newRow("On, unit on, editor toggle") << true << true << "editor";
    QTest::newRow("Off, unit off, linearity download") << false << false << "download";
}

// The unit may have had its linearization switched while it was away, and
// no request reads it: a reconnect writes nothing, leaves the unit as it is
// and shows the state as not known, in the label, the breakpoint editor and
// the setup report, until the user switches it. A toggle from there turns
// it on; the linearity download leaves it off and says so.
void ReconnectorTest::linearityNotKnownAfterReconnect()
{
    QFETCH(bool, shownOn);
    QFETCH(bool, unitOn);
    QFETCH(QString, toggle);
    const QStringList model = args("--model RR-LA-LIN --enable panel");
    Rig r;
    QVERIFY(r.start(model));
    QLabel *label = r.f.find<QLabel>("linearityLabel");
    QCOMPARE(label->text(), QStringLiteral("On"));
    if (!shownOn) {
        r.f.child->linearPage()->linearityButton()->click();
        QCOMPARE(label->text(), QStringLiteral("Off"));
    }
    QVERIFY(r.replug(model + args(unitOn ? "--linearity on" : "--linearity off")));
    QTRY_VERIFY_WITH_TIMEOUT(r.backAgain(), BackMs);
    QTRY_VERIFY_WITH_TIMEOUT(r.uploaded(), BackMs);
    QVERIFY(r.asked.isEmpty());
    QCOMPARE(r.writes(), QStringList());
    bool unitNow = !unitOn;
    r.host->withLine([&unitNow](SimLine &line) { unitNow = line.linearity(1); });
    QCOMPARE(unitNow, unitOn);
    QCOMPARE(r.f.document().breakpoints().linearity, BreakpointTable::LinearityUnknown);
    QCOMPARE(label->text(), QStringLiteral("Not known"));
    QCOMPARE(linearityRow(r.f.document()), QStringLiteral("Not known"));

    r.host->clearRequests();
    if (toggle == QLatin1String("main")) {
        r.f.child->linearPage()->linearityButton()->click();
    } else if (toggle == QLatin1String("editor")) {
        QTimer::singleShot(0, [] {
            auto *editor = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(editor);
            auto *shown = editor->findChild<QLabel *>(QStringLiteral("linearityLabel"));
            QCOMPARE(shown->text(), QStringLiteral("?"));
            QCOMPARE(shown->toolTip(), QStringLiteral("Not known"));
            editor->findChild<QPushButton *>(QStringLiteral("linearityButton"))->click();
            QTRY_COMPARE(shown->text(), QStringLiteral("On"));
            editor->reject();
        });
        r.f.child->linearPage()->editBreakpointsButton()->click();
    } else {
        r.f.child->findChild<QAction *>(QStringLiteral("menulindown"))->trigger();
    }
    const bool on = toggle != QLatin1String("download");
    if (on)
        QCOMPARE(r.writes(), strings({"$1WE", "$1Sl", "$1WP"}));
    else
        QCOMPARE(r.writes(), strings({"$1WE", "$1St", "$1Sb", "$1WP"}));
    r.host->withLine([&unitNow](SimLine &line) { unitNow = line.linearity(1); });
    QCOMPARE(unitNow, on);
    QCOMPARE(r.f.document().breakpoints().linearity, on ? 1 : 0);
    QCOMPARE(label->text(), on ? QStringLiteral("On") : QStringLiteral("Off"));
    QCOMPARE(linearityRow(r.f.document()), label->text());
}

namespace {

QStringList entries(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

} // namespace

void ReconnectorTest::anotherModelTakenOver_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("enableList");
    QTest::addColumn<QStringList>("remoteZero");
    QTest::addColumn<QStringList>("reads"); // among the new model's own reads
    QTest::addColumn<QStringList>("writes");
    QTest::newRow("start/stop to SSI with options")
        << "--model R --enable none" << "--model S-LA-MM15 --enable letters"
        << strings({"general", "ssi", "limits", "multi"}) << strings({"A", "B", "C", "D"})
        << strings({"None", "Offset", "User Zero"})
        << strings({"$1RE", "$1RR", "$1RT", "$1Re", "$1RA", "$1RL5U", "$1RF", "$1RM"})
        << QStringList();
    QTest::newRow("quadrature to start/stop with linearization")
        << "--model Q --enable none" << "--model RR-LA-LIN --enable panel"
        << strings({"general", "rpm", "limits", "linear"}) << strings({"Panel", "Display"})
        << strings({"None", "Offset", "User Zero"})
        << strings({"$1RE", "$1RG", "$1Rm", "$1RA", "$1RB"}) << QStringList();
}

// Yes to another model sets the window up for it as start-up does, tabs and
// lists removed or changed for the first unit included, then reads it with
// its own requests: none is refused.
void ReconnectorTest::anotherModelTakenOver()
{
    QFETCH(QString, first);
    QFETCH(QString, next);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, enableList);
    QFETCH(QStringList, remoteZero);
    QFETCH(QStringList, reads);
    QFETCH(QStringList, writes);
    Rig r;
    QVERIFY(r.start(first.split(QLatin1Char(' '))));
    const QString caption = r.caption();
    r.answer = true;
    QVERIFY(r.replug(next.split(QLatin1Char(' '))));
    QTRY_VERIFY_WITH_TIMEOUT(r.backAgain(), BackMs);
    QTRY_VERIFY_WITH_TIMEOUT(r.uploaded(), BackMs);

    QCOMPARE(r.asked.size(), 1);
    QVERIFY2(r.asked.at(0).startsWith(QStringLiteral("Confirm|")), qPrintable(r.asked.at(0)));
    QCOMPARE(r.messages, QStringList()); // no Warning: nothing refused, nothing silent
    QCOMPARE(r.f.child->tabKeys(), tabs);
    QCOMPARE(entries(r.f.find<QComboBox>("enableCombo")), enableList);
    QVERIFY(r.f.find<QComboBox>("enableCombo")->isEnabled());
    QCOMPARE(entries(r.f.find<QComboBox>("remoteZeroCombo")), remoteZero);
    QCOMPARE(entries(r.f.find<QComboBox>("zeroOperationCombo")).size(), 6);
    QVERIFY(r.f.child->zeroButton()->isEnabled());
    QVERIFY(r.f.find<QComboBox>("unitCombo")->isEnabled());
    const QStringList requests = r.host->requests();
    for (const QString &read : reads)
        QVERIFY2(requests.contains(read), qPrintable(read));
    QCOMPARE(r.writes(), writes);
    QCOMPARE(r.f.status(), QStringLiteral("Data Current"));
    QCOMPARE(r.f.document().identity(), r.f.session.unit);
    QVERIFY(r.caption() != caption);
    QCOMPARE(r.caption(), r.f.session.unit.caption);
    QVERIFY(r.f.child->positionTimer()->isActive());
}

void ReconnectorTest::anotherModelKept_data()
{
    QTest::addColumn<bool>("download"); // the answer to the download's question
    QTest::newRow("download: no") << false;
    QTest::newRow("download: yes") << true;
}

// No to another model keeps the editor as it was, with the first unit's
// setup; the caption names the unit on the line and says so, and a download
// into that unit asks first, naming both.
void ReconnectorTest::anotherModelKept()
{
    QFETCH(bool, download);
    Rig r;
    QVERIFY(r.start(args("--model R-LA --enable none")));
    const UnitIdentity first = r.f.document().identity();
    const QStringList tabs = r.f.child->tabKeys();
    r.typeOffset(QStringLiteral("7.25"));
    r.answer = false;
    QVERIFY(r.replug(args("--model S --enable none")));
    QTRY_VERIFY_WITH_TIMEOUT(r.backAgain(), BackMs);
    QCOMPARE(r.asked.size(), 1);
    const UnitIdentity connected = r.f.session.unit;
    QCOMPARE(connected.qmxtype, quint16(2));
    QCOMPARE(r.caption(), UnitCaption::otherSetup(connected.caption));
    QCOMPARE(r.f.document().identity(), first);
    QCOMPARE(r.f.child->tabKeys(), tabs);
    QCOMPARE(r.offsetEdit()->text(), QStringLiteral("7.25"));
    QCOMPARE(r.f.status(), QStringLiteral("Data Changed"));
    QVERIFY(!r.uploaded());
    QCOMPARE(r.writes(), QStringList());

    r.asked.clear();
    r.answer = download;
    r.f.child->findChild<QAction *>(QStringLiteral("menudisplaydownload"))->trigger();
    QCOMPARE(r.asked.size(), 1);
    const QString &question = r.asked.at(0);
    QVERIFY2(question.startsWith(QStringLiteral("Confirm|")), qPrintable(question));
    QVERIFY2(question.contains(UnitCaption::model(first)), qPrintable(question));
    QVERIFY2(question.contains(UnitCaption::model(connected)), qPrintable(question));
    QVERIFY(r.f.child->positionTimer()->isActive());
    if (!download) {
        QCOMPARE(r.writes(), QStringList());
        QCOMPARE(r.f.status(), QStringLiteral("Data Changed"));
        return;
    }
    QCOMPARE(r.writes().value(0), QStringLiteral("$1WE"));
    QVERIFY(r.writes().contains(QStringLiteral("$1SO7.25")));
    QCOMPARE(r.writes().last(), QStringLiteral("$1WP"));
}

// Kept the editor, the user then reads the unit on the line after all: the
// window is set up for it first, and it is read with its own requests.
void ReconnectorTest::uploadTakesOverTheUnitOnTheLine()
{
    Rig r;
    QVERIFY(r.start(args("--model R-LA --enable none")));
    r.answer = false;
    QVERIFY(r.replug(args("--model S-MM15 --enable letters")));
    QTRY_VERIFY_WITH_TIMEOUT(r.backAgain(), BackMs);
    QVERIFY(!r.uploaded());
    r.messages.clear();

    r.f.child->findChild<QAction *>(QStringLiteral("menudisplayupload"))->trigger();
    QVERIFY(r.uploaded());
    QCOMPARE(r.messages, QStringList());
    QCOMPARE(r.f.child->tabKeys(), strings({"general", "ssi", "multi"}));
    QCOMPARE(entries(r.f.find<QComboBox>("enableCombo")), strings({"A", "B", "C", "D"}));
    QVERIFY(r.host->requests().contains(QStringLiteral("$1RT")));
    QVERIFY(!r.host->requests().contains(QStringLiteral("$1RG")));
    QCOMPARE(r.writes(), QStringList());
    QCOMPARE(r.f.document().identity(), r.f.session.unit);
    QCOMPARE(r.caption(), r.f.session.unit.caption);
    QCOMPARE(r.f.status(), QStringLiteral("Data Current"));
}

void ReconnectorTest::realBoxesDefaultToNo_data()
{
    QTest::addColumn<bool>("download"); // Yes clicked at the download's question
    QTest::newRow("Enter, Enter") << false;
    QTest::newRow("Enter, then Yes") << true;
}

// The questions as real boxes that block until answered: Enter takes their
// default, which is No; the download then writes nothing.
void ReconnectorTest::realBoxesDefaultToNo()
{
    QFETCH(bool, download);
    Rig r;
    QVERIFY(r.start(args("--model R-LA --enable none")));
    r.typeOffset(QStringLiteral("7.25"));
    Dialogs::setHook({});
    MessageBoxAnswerer boxes;
    QVERIFY(r.replug(args("--model S --enable none")));
    QTRY_VERIFY_WITH_TIMEOUT(r.backAgain(), BackMs);
    QTRY_VERIFY(confirmSeen(boxes));
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().at(0).title, QStringLiteral("Confirm"));
    QCOMPARE(boxes.seen().at(0).defaultButton, QMessageBox::No);
    QVERIFY(!r.uploaded());
    QCOMPARE(r.caption(), UnitCaption::otherSetup(r.f.session.unit.caption));

    if (download)
        boxes.click(QMessageBox::Yes);
    r.f.child->findChild<QAction *>(QStringLiteral("menudisplaydownload"))->trigger();
    // Yes: the unit refuses what the other model's setup holds beyond its
    // own, and a Warning says so.
    QCOMPARE(boxes.seen().size(), download ? 3 : 2);
    if (download)
        QCOMPARE(boxes.seen().at(2).title, QStringLiteral("Warning"));
    QCOMPARE(boxes.seen().at(1).title, QStringLiteral("Confirm"));
    QCOMPARE(boxes.seen().at(1).defaultButton, QMessageBox::No);
    QVERIFY(boxes.seen().at(1).text.contains(UnitCaption::model(r.f.session.unit)));
    if (download)
        QVERIFY(r.writes().contains(QStringLiteral("$1SO7.25")));
    else
        QCOMPARE(r.writes(), QStringList());
}

QTEST_MAIN(ReconnectorTest)
#include "tst_reconnector.moc"
