#include "setup/mainwindowfixture.h"
#include "simtest.h"

#include "app/reconnector.h"
#include "link/channel.h"
#include "link/commlog.h"
#include "link/exchange.h"
#include "platform/qtserialportadapter.h"
#include "position/positioncontroller.h"
#include "setup/positionreadout.h"
#include "transfer/transfercontroller.h"

#include <QMenu>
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
        return m_inner.sendmessage(message, showerrors);
    }
    QString reply() const override { return m_inner.reply(); }
    bool isBusy() const override { return m_inner.isBusy(); }
    bool replyCut() const override { return m_inner.replyCut(); }
    int writedelay() const override { return m_inner.writedelay(); }
    void setWritedelay(int ms) override { m_inner.setWritedelay(ms); }
    int sent = 0;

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
    QStringList asked;  // the Yes/No boxes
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
        (new TransferController(*f.child))->setSleep([](int) {});
        new PositionController(*f.child);
        reconnector = new Reconnector(*f.child);
        reconnector->watcher().setByIdDir(dir.filePath(QStringLiteral("by-id")));
        Dialogs::setHook([this](Dialogs::Kind kind, const QString &text, const QString &title) {
            if (kind == Dialogs::Kind::YesNo)
                asked << QStringLiteral("default Yes|") + title + QLatin1Char('|') + text;
            else if (kind == Dialogs::Kind::YesNoDefaultNo)
                asked << title + QLatin1Char('|') + text;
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
    bool uploaded() const { return host->requests().contains(QStringLiteral("$1Ru")); }
    QString caption() const { return f.child->windowTitle(); }
};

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
    if (changed)
        r.f.child->dataChanged();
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
        QCOMPARE(r.caption(), MainWindow::otherSetupCaption(connected));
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
    QCOMPARE(r.host->requests().count(QStringLiteral("$1RV")), 1);
    QTRY_COMPARE_WITH_TIMEOUT(r.host->requests().count(QStringLiteral("$1RV")), 2, 2 * Reconnector::RetryMs);
    QCOMPARE(r.caption(), caption + QStringLiteral(" - reconnecting"));
    QVERIFY(!r.uploaded());
    QVERIFY(!r.port.isOpen());
}

// "&Reconnect" comes last in the File menu and closes, reopens, identifies
// and uploads at once.
void ReconnectorTest::reconnectMenuItem()
{
    Rig r;
    QVERIFY(r.start(args("--model R-LA --enable none")));
    const QString caption = r.caption();
    auto *file = r.f.child->findChild<QMenu *>(QStringLiteral("menufile"));
    QVERIFY(file);
    QAction *item = file->actions().last();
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

QTEST_MAIN(ReconnectorTest)
#include "tst_reconnector.moc"
