#include "gui/app/windowwiring.h"
#include "mainwindow/mainwindowfixture.h"
#include "simtest.h"
#include "threadedlinefixture.h"

#include "core/data/breakpointtable.h"
#include "core/link/exchangerecorder.h"
#include "core/startup/identifier.h"
#include "gui/app/reconnector.h"
#include "gui/mainwindow/mainwindowstartup.h"
#include "gui/position/positioncontroller.h"
#include "gui/transfer/transfercontroller.h"
#include "gui/widgets/positionreadout.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

namespace {

QStringList args(const char *line)
{
    return QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The session's record, line by line.
struct Record : ExchangeRecorder
{
    void record(const QString &line) override { lines << line; }
    // Index of the first line from `from` on that starts with `start`; -1 for none.
    int find(const QString &start, int from = 0) const
    {
        for (int i = from; i < lines.size(); ++i) {
            if (lines.at(i).startsWith(start))
                return i;
        }
        return -1;
    }
    QStringList lines;
};

// A main window with its position controller and reconnector on the
// program's threaded line, opened through a symbolic link that stands for
// /dev/ttyUSB0, to a simulated unit on a pty.
struct LineRig
{
    QTemporaryDir dir;
    QString device;
    ThreadedLineFixture line;
    Record record;
    MainWindowFixture f;
    Reconnector *reconnector = nullptr;
    QStringList titles; // every caption the window took, in order

    // `transfers`: the window also reads the unit's setup, as the program's
    // does after a reconnect.
    bool start(const QStringList &simArgs, bool transfers = false)
    {
        QString error;
        if (!dir.isValid() || !line.start(simArgs, &error))
            return false;
        device = dir.filePath(QStringLiteral("ttyUSB0"));
        if (!QFile::link(line.host->devicePath(), device))
            return false;
        auto id = std::make_shared<Identification>();
        const QString path = device;
        const bool ran = line.runAndWait([path, id](const LineAccess &access) {
            access.port->close();
            access.port->setPortName(path);
            if (access.port->open())
                *id = Identifier::identify(*access.channel, QStringLiteral("1"), 1);
        });
        if (!ran || !id->found)
            return false;
        f.session.line = line.line.get();
        line.line->setRecorder(&record);
        f.session.unit = MainWindowStartup::identityOf(*id);
        f.child->adaptToUnit(f.session.unit);
        WindowWiring::attachPosition(*f.child);
        if (transfers)
            (WindowWiring::attachTransfer(*f.child))->setSleep([](int) {});
        reconnector = WindowWiring::attachReconnector(*f.child);
        reconnector->watcher().setByIdDir(dir.filePath(QStringLiteral("by-id")));
        QObject::connect(f.child.get(), &QWidget::windowTitleChanged,
                         [this](const QString &title) { titles << title; });
        f.child->startPositionTimer();
        return true;
    }
    // The adapter is pulled out: its pty goes away with its link.
    void unplug()
    {
        line.host->closeLine();
        QFile::remove(device);
    }
    // The adapter comes back under the same path, to a fresh unit.
    bool plugBack(const QStringList &simArgs)
    {
        auto next = SimTest::startHost(simArgs);
        if (!next)
            return false;
        line.host = std::move(next);
        return QFile::link(line.host->devicePath(), device);
    }
    QString caption() const { return f.child->windowTitle(); }
    PositionReadout *readout() const
    {
        return qobject_cast<PositionReadout *>(f.child->positionReadout());
    }
    bool live() const { return !readout()->text().isEmpty() && !readout()->isSilent(); }
};

} // namespace

// The reconnect on the program's threaded line: no box holds it, and the
// session's record tells what happened to the line.
class ReconnectorLineTest : public QObject
{
    Q_OBJECT
private slots:
    void failureUnderAnOpenBox();
    void reconnectMenuItem();
    void positionBeforeSetup();
};

// A box is open (a real one, blocking as for the user) when the line fails:
// the caption says " - reconnecting" and the read-out goes grey at once, the
// unit is reopened when it comes back and the read-out is live again, all
// while nobody answers the box.
void ReconnectorLineTest::failureUnderAnOpenBox()
{
    const QStringList unit = args("--model R-LA --enable none --position 5");
    LineRig r;
    QVERIFY(r.start(unit));
    const QString caption = r.caption();
    QTRY_VERIFY(r.live());
    QTRY_COMPARE(r.reconnector->watcher().device(), r.device);

    Dialogs::setHook({});
    QMessageBox box(QMessageBox::Information, Dialogs::applicationTitle(),
                    QStringLiteral("Nobody reads this."), QMessageBox::Ok, r.f.child.get());
    enum class Stage { Unplug, Failed, Back, Live } stage = Stage::Unplug;
    QElapsedTimer since;
    qint64 greyMs = -1;
    qint64 liveMs = -1;
    QTimer step;
    step.setInterval(10);
    QObject::connect(&step, &QTimer::timeout, [&] {
        if (stage == Stage::Unplug && box.isVisible()) {
            r.unplug();
            since.start();
            stage = Stage::Failed;
        } else if (stage == Stage::Failed && r.readout()->isSilent()
                   && r.caption() == caption + Reconnector::reconnectingSuffix()) {
            greyMs = since.elapsed();
            if (!r.plugBack(unit))
                box.done(QMessageBox::Ok);
            since.restart();
            stage = Stage::Back;
        } else if (stage == Stage::Back && r.live()) {
            liveMs = since.elapsed();
            stage = Stage::Live;
            // Answered at last, a little later.
            QTimer::singleShot(300, &box, [&box] { box.done(QMessageBox::Ok); });
        }
    });
    step.start();
    QTimer::singleShot(20000, &box, [&box] { box.done(QMessageBox::Ok); });
    box.exec();
    step.stop();

    QVERIFY2(greyMs >= 0 && greyMs <= 1000, qPrintable(QString::number(greyMs)));
    QVERIFY2(liveMs >= 0 && liveMs <= 2000, qPrintable(QString::number(liveMs)));
    QCOMPARE(r.titles.first(), caption + Reconnector::reconnectingSuffix());
    QCOMPARE(r.caption(), caption);
    QVERIFY(!r.reconnector->isReconnecting());
    QVERIFY(r.line.host->requests().contains(QStringLiteral("$1RV")));

    // The line's events are lines of their own, between the exchanges
    // around them; nothing is sent into the dead line.
    const int failed = r.record.find(Line::eventLine(QStringLiteral("Line failed: ")).chopped(2));
    const int reconnecting = r.record.find(Line::eventLine(QStringLiteral("Reconnecting")), failed);
    const int reconnected = r.record.find(
        Line::eventLine(QStringLiteral("Reconnected to ") + r.device), reconnecting);
    QVERIFY2(failed > 0 && reconnecting > failed && reconnected > reconnecting,
             qPrintable(r.record.lines.join(QString())));
    QVERIFY(r.record.lines.at(failed - 1).contains(QLatin1String("$1RD")));
    const QStringList between = r.record.lines.mid(reconnecting + 1, reconnected - reconnecting - 1);
    QVERIFY2(!between.isEmpty() && between.first().contains(QLatin1String("$1RV")),
             qPrintable(between.join(QString())));
    QCOMPARE(between.filter(QStringLiteral("$1RD")), QStringList());
    QTRY_VERIFY(r.record.find(QStringLiteral(" Sent: $1RD"), reconnected) > 0);
    r.f.child->stopPositionTimer();
    QVERIFY(r.line.waitIdle());
}

// "&Reconnect" closes the line and opens it again as one job, after the
// tick that may hold the line; the record says so.
void ReconnectorLineTest::reconnectMenuItem()
{
    LineRig r;
    QVERIFY(r.start(args("--model R-LA --enable none --position 5")));
    const QString caption = r.caption();
    QTRY_VERIFY(r.live());
    r.line.host->clearRequests();
    r.f.child->findChild<QAction *>(QStringLiteral("menufilereconnect"))->trigger();
    QCOMPARE(r.caption(), caption + Reconnector::reconnectingSuffix());
    QTRY_VERIFY(!r.reconnector->isReconnecting());
    QCOMPARE(r.titles, QStringList({caption + Reconnector::reconnectingSuffix(), caption}));
    QVERIFY(r.line.line->isOpen());
    QCOMPARE(r.line.line->portName(), r.device);
    const QStringList requests = r.line.host->requests();
    QVERIFY2(requests.contains(QStringLiteral("$1RV")), qPrintable(requests.join(QLatin1Char(' '))));
    QVERIFY(r.record.find(Line::eventLine(QStringLiteral("Reconnecting"))) >= 0);
    QVERIFY(r.record.find(Line::eventLine(QStringLiteral("Reconnected to ") + r.device)) >= 0);
    QVERIFY(r.record.find(QStringLiteral(" *** Line failed")) < 0);
    QTRY_VERIFY(r.live());
    r.f.child->stopPositionTimer();
    QVERIFY(r.line.waitIdle());
}

// At 1200 bit/s reading the setup takes seconds: the position is asked
// right after identification and the setup is read after it, with nothing
// written to the unit in between or after.
void ReconnectorLineTest::positionBeforeSetup()
{
    const QStringList unit = args("--model RR-LA-LIN --enable panel --position 5 --baud 1200");
    LineRig r;
    QVERIFY(r.start(unit, true));
    QTRY_COMPARE(r.reconnector->watcher().device(), r.device);
    r.unplug();
    QTRY_VERIFY(r.reconnector->isReconnecting());
    QVERIFY(r.plugBack(unit));
    QTRY_VERIFY_WITH_TIMEOUT(!r.reconnector->isReconnecting(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(r.line.host->requests().contains(QStringLiteral("$1Ru")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(r.f.child->isEnabled() && r.live(), 20000);
    r.f.child->stopPositionTimer();
    QVERIFY(r.line.waitIdle());

    const QStringList requests = r.line.host->requests();
    const QString sent = requests.join(QLatin1Char(' '));
    const int identified = requests.indexOf(QStringLiteral("$1RE"));
    QVERIFY2(identified > 0, qPrintable(sent));
    QCOMPARE(requests.mid(0, identified + 2), strings({"$1RV", "$1RE", "$1RD"}));
    for (const QString &request : requests)
        QVERIFY2(!request.startsWith(QLatin1String("$1S")) && !request.startsWith(QLatin1String("$1W")),
                 qPrintable(sent));
    QCOMPARE(r.f.document().breakpoints().linearity, BreakpointTable::LinearityUnknown);
}

QTEST_MAIN(ReconnectorLineTest)
#include "tst_reconnectorline.moc"
