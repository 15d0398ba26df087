/*
 * Drives Exchange through whole round trips and checks what a caller sees afterwards: the return
 * value, reply(), the log text, the signals and the requests that reached the unit. Each test
 * first starts the line with switches that shape the simulated unit, such as silence, delays,
 * split replies or a vanishing line, and only then uses the exchange, log, port and host of the
 * shared fixture. The cleanup stops that line again before the next test. sendmessage blocks while
 * it waits, so events run only in between, where the QTRY macros and qWait turn the event loop.
 */
#include "linkfixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTest>

#include <chrono>
#include <thread>
#include <QTimer>

namespace {
const QString version = QStringLiteral("12/08/04 QMX-RR-LA-LIN");
const QString timeoutError = QStringLiteral("TIMEOUT ERROR");

QStringList unit(const QStringList &more = QStringList())
{
    return QStringList{QStringLiteral("--model"), QStringLiteral("RR-LA-LIN")} + more;
}
} // namespace

// The message exchange against the simulated unit on a real pseudo-terminal.
class TestExchange : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every data row too, and also when a failed check has left the test
    // early.
    void cleanup() { m_line.stop(); }

    void replies_data();
    void replies();
    void versionLogLine();
    void timeouts_data();
    void timeouts();
    void showErrorsReportsTheTimeout();
    void lateRemainderIsDiscarded();
    void setRequestPausesWritedelay();
    void logSwitches_data();
    void logSwitches();
    void logIsCutToFiveThousand();
    void runawayReplyIsCapped();
    void brokenLine_data();
    void brokenLine();
    void noEventsRunDuringTheWait();

private:
    LinkFixture m_line;
};

// The reply column is what reply() returns, with a leading star and the closing CR taken off; the
// received column is the raw text that the log shows, so "*OK\r" is logged but OK is returned.
void TestExchange::replies_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("received");

    QTest::newRow("plain") << unit() << QStringLiteral("$1RV") << version << version + QLatin1Char('\r');
    QTest::newRow("star") << unit({QStringLiteral("--star")}) << QStringLiteral("$1RV") << version
                          << QLatin1Char('*') + version + QLatin1Char('\r');
    QTest::newRow("three pieces") << unit({QStringLiteral("--pieces"), QStringLiteral("3")})
                                  << QStringLiteral("$1RV") << version << version + QLatin1Char('\r');
    QTest::newRow("star in pieces")
        << unit({QStringLiteral("--star"), QStringLiteral("--pieces"), QStringLiteral("5")})
        << QStringLiteral("$1WE") << QStringLiteral("OK") << QStringLiteral("*OK\r");
    // Each piece starts the wait afresh, so the whole reply may take far
    // longer than one wait.
    QTest::newRow("pieces whose gaps add up past one wait")
        << unit({QStringLiteral("--pieces"), QStringLiteral("3"), QStringLiteral("--piece-gap"), QStringLiteral("200")})
        << QStringLiteral("$1RV") << version << version + QLatin1Char('\r');
    // The noise is a lone CR in a piece of its own: it ends the exchange.
    QTest::newRow("CR alone")
        << unit({QStringLiteral("--garbage"), QStringLiteral("\r"), QStringLiteral("--pieces"),
                 QStringLiteral("4"), QStringLiteral("--piece-gap"), QStringLiteral("300")})
        << QStringLiteral("$1WE") << QString() << QStringLiteral("\r");
    // The first CR ends the reply wherever it stands in a piece; what
    // follows it is stray and thrown away before the next request.
    QTest::newRow("CR inside a piece ends it")
        << unit({QStringLiteral("--garbage"), QStringLiteral("x\ry"), QStringLiteral("--pieces"), QStringLiteral("2")})
        << QStringLiteral("$1WE") << QStringLiteral("x") << QStringLiteral("x\r");
}

void TestExchange::replies()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QFETCH(QString, reply);
    QFETCH(QString, received);
    START_LINE(m_line, args);

    QVERIFY(m_line.exchange->sendmessage(message));
    QCOMPARE(m_line.exchange->reply(), reply);
    QCOMPARE(m_line.log.text(), CommLog::logLine(message, received));
    QCOMPARE(m_line.host->requests(), QStringList{message});
    QVERIFY(!m_line.exchange->isBusy());
}

// The expected line is spelled out here instead of being built with logLine, so the layout is held
// fixed independently of that function: 11 characters of request, 19 spaces up to column 30, then
// the reply.
void TestExchange::versionLogLine()
{
    START_LINE(m_line, unit());
    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1RV")));
    QCOMPARE(m_line.log.text(), QStringLiteral(" Sent: $1RV") + QString(19, QLatin1Char(' '))
                                    + QStringLiteral(" Recv: ") + version + QStringLiteral("\r\r\n"));
}

void TestExchange::timeouts_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");

    QTest::newRow("silent unit") << unit({QStringLiteral("--mute-after"), QStringLiteral("0")})
                                 << QStringLiteral("$1RV");
    QTest::newRow("no unit at the node") << unit() << QStringLiteral("$2RV");
    QTest::newRow("reply without its CR") << unit({QStringLiteral("--no-cr")}) << QStringLiteral("$1RV");
    // A gap of 2000 ms outlasts the wait that each piece starts afresh, so the second piece comes
    // too late; the gaps of 200 ms in replies_data stay within it.
    QTest::newRow("pieces too far apart")
        << unit({QStringLiteral("--pieces"), QStringLiteral("2"), QStringLiteral("--piece-gap"), QStringLiteral("2000")})
        << QStringLiteral("$1RV");
}

void TestExchange::timeouts()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    START_LINE(m_line, args);
    const QString older = CommLog::logLine(QStringLiteral("$1WE"), QStringLiteral("OK\r"));
    m_line.log.setText(older);
    QSignalSpy reported(m_line.exchange.get(), &Exchange::timeoutReported);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(!m_line.exchange->sendmessage(message));
    // 51 empty cycles of 5 ms at the least.
    QVERIFY2(clock.elapsed() >= 250, qPrintable(QString::number(clock.elapsed())));
    // Part of a reply that arrived before the time-out is not handed out: the rows without a CR
    // and with distant pieces end with the same error text as a silent unit.
    QCOMPARE(m_line.exchange->reply(), timeoutError);
    QCOMPARE(m_line.log.text(), older);
    QCOMPARE(reported.count(), 0);
    QVERIFY(!m_line.exchange->isBusy());
}

// The signal is tied to the second argument: the same silent unit reports nothing in timeouts(),
// but here one signal carries the request in its text.
void TestExchange::showErrorsReportsTheTimeout()
{
    START_LINE(m_line, unit({QStringLiteral("--mute-after"), QStringLiteral("0")}));
    QSignalSpy reported(m_line.exchange.get(), &Exchange::timeoutReported);
    QVERIFY(!m_line.exchange->sendmessage(QStringLiteral("$1RV"), true));
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.at(0).at(0).toString(), QStringLiteral("Timeout sending message: $1RV"));
    QCOMPARE(m_line.exchange->reply(), timeoutError);
}

void TestExchange::lateRemainderIsDiscarded()
{
    // Late by far more than any wait, however slowly the cycles run.
    START_LINE(m_line, unit({QStringLiteral("--delay"), QStringLiteral("900"), QStringLiteral("--fault-code"),
                             QStringLiteral("RV")}));
    QVERIFY(!m_line.exchange->sendmessage(QStringLiteral("$1RV")));
    // Running the event loop here lets the late version reply gather in the port, so there really
    // is stale input when $1WE is sent. If it were taken as the answer, reply() would hold the
    // version text instead of OK.
    QTRY_VERIFY_WITH_TIMEOUT(m_line.port->bytesAvailable() > 0, 5000);
    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1WE")));
    QCOMPARE(m_line.exchange->reply(), QStringLiteral("OK"));
}

void TestExchange::setRequestPausesWritedelay()
{
    START_LINE(m_line, unit());
    m_line.exchange->setWritedelay(300);
    QCOMPARE(m_line.exchange->writedelay(), 300);
    QElapsedTimer clock;
    clock.start();
    // An upper-case S after the node number makes this a set request, and the write delay is slept
    // before sendmessage returns, so the call itself lasts at least 300 ms.
    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1SO1.5")));
    QVERIFY2(clock.elapsed() >= 300, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_line.exchange->reply(), QStringLiteral("OK"));
}

void TestExchange::logSwitches_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("logging");
    QTest::addColumn<bool>("positionRequests");
    QTest::addColumn<bool>("logged");

    QTest::newRow("position request hidden") << QStringLiteral("$1RD") << true << false << false;
    QTest::newRow("position request shown") << QStringLiteral("$1RD") << true << true << true;
    QTest::newRow("limit request") << QStringLiteral("$1RL1V") << true << false << true;
    QTest::newRow("logging off") << QStringLiteral("$1RV") << false << false << false;
}

void TestExchange::logSwitches()
{
    QFETCH(QString, message);
    QFETCH(bool, logging);
    QFETCH(bool, positionRequests);
    QFETCH(bool, logged);
    START_LINE(m_line, unit({QStringLiteral("--position"), QStringLiteral("2.5")}));
    // Longer than the cap: with logging off not even the cut may touch it.
    const QString older(logging ? 100 : 6000, QLatin1Char('x'));
    m_line.log.setText(older);
    m_line.log.setLogging(logging);
    m_line.log.setPositionRequests(positionRequests);

    QVERIFY(m_line.exchange->sendmessage(message));
    QVERIFY(!m_line.exchange->reply().isEmpty());
    const QString line = CommLog::logLine(message, m_line.exchange->reply() + QLatin1Char('\r'));
    QCOMPARE(m_line.log.text(), logged ? line + older : older);
}

void TestExchange::logIsCutToFiveThousand()
{
    START_LINE(m_line, unit());
    m_line.log.setText(QString(4990, QLatin1Char('x')));
    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1RV")));
    // The new line has 30 + 7 + 23 + 2 = 62 characters, so 4990 would become 5052; the oldest 52
    // at the end are dropped.
    QCOMPARE(m_line.log.text().size(), 5000);
    QVERIFY(m_line.log.text().startsWith(CommLog::logLine(QStringLiteral("$1RV"), version + QLatin1Char('\r'))));
}

void TestExchange::runawayReplyIsCapped()
{
    START_LINE(m_line, unit({QStringLiteral("--baud"), QStringLiteral("57600"), QStringLiteral("--runaway-after"),
                             QStringLiteral("1"), QStringLiteral("--runaway-for"), QStringLiteral("2000")}));
    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1WE")));

    // The unit never ends its reply: the exchange ends at the cap, not in a hang.
    QVERIFY(!m_line.exchange->sendmessage(QStringLiteral("$1RV")));
    // Unlike a time-out, a reply stopped at the cap keeps its text: sendmessage returns false, yet
    // reply() holds MaxReplyLength characters and the log shows them without a CR of their own.
    const QString garbled = m_line.exchange->reply();
    QCOMPARE(garbled.size(), Exchange::MaxReplyLength);
    QVERIFY(!garbled.contains(QLatin1Char('\r')));
    QVERIFY(m_line.log.text().startsWith(CommLog::logLine(QStringLiteral("$1RV"), garbled)));
    QVERIFY(!m_line.exchange->isBusy());
}

void TestExchange::brokenLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("closeAfterMs"); // -1: the unit's line vanishes by itself
    QTest::addColumn<int>("goodExchanges");

    QTest::newRow("unplugged while idle") << unit() << 0 << 1;
    // The delay applies to RV only, so the good $1WE exchange passes first; the cut after 100 ms
    // then falls inside the wait of 51 cycles of 5 ms for the version.
    QTest::newRow("unplugged during the wait")
        << unit({QStringLiteral("--delay"), QStringLiteral("1500"), QStringLiteral("--fault-code"), QStringLiteral("RV")})
        << 100 << 1;
    QTest::newRow("line vanishes after two requests")
        << unit({QStringLiteral("--vanish-after"), QStringLiteral("2")}) << -1 << 2;
}

void TestExchange::brokenLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, closeAfterMs);
    QFETCH(int, goodExchanges);
    START_LINE(m_line, args);
    QSignalSpy failed(m_line.exchange.get(), &Exchange::portFailed);

    for (int i = 0; i < goodExchanges; ++i)
        QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1WE")));
    if (closeAfterMs == 0) {
        m_line.host->closeLine();
        QTRY_COMPARE(failed.count(), 1);
    }
    // Unplugged from outside while the exchange waits, blocked, for a reply.
    std::thread unplug;
    if (closeAfterMs > 0) {
        unplug = std::thread([this, closeAfterMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(closeAfterMs));
            m_line.host->closeLine();
        });
    }
    // QVERIFY and QCOMPARE return from the test when they fail, and destroying a thread that is
    // still joinable ends the program. Declared after the thread, the guard runs before its
    // destructor on those paths as well; in rows that start no thread, joinable() is false.
    const auto joined = qScopeGuard([&unplug] {
        if (unplug.joinable())
            unplug.join();
    });
    const QString logged = m_line.log.text();

    // Each request on the dead line fails with the usual error text, but the loss of the port is
    // signalled just once for all three.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!m_line.exchange->sendmessage(QStringLiteral("$1RV")));
        QCOMPARE(m_line.exchange->reply(), timeoutError);
    }
    QTRY_COMPARE(failed.count(), 1);
    QVERIFY(!failed.at(0).at(0).toString().isEmpty());
    QVERIFY(!m_line.port->isOpen());
    QCOMPARE(m_line.log.text(), logged);
    // Gives the event loop time to deliver a second signal, if there were one, before the count is
    // checked again.
    QTest::qWait(50);
    QCOMPARE(failed.count(), 1);
}

// The wait blocks in the port: a timer that falls due meanwhile fires only
// once the exchange is over, so nothing can start inside it.
void TestExchange::noEventsRunDuringTheWait()
{
    // The reply takes 100 ms and the timer is due after 30, so it expires well within the wait. It
    // can fire only when QTRY_VERIFY turns the event loop at the end.
    START_LINE(m_line, unit({QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("--fault-code"),
                             QStringLiteral("RV")}));
    bool fired = false;
    QTimer tick;
    tick.setSingleShot(true);
    connect(&tick, &QTimer::timeout, this, [&] { fired = true; });
    tick.start(30);

    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1RV")));
    QVERIFY(!fired);
    QCOMPARE(m_line.exchange->reply(), version);
    QTRY_VERIFY(fired);
}

// Creates a QCoreApplication, whose event loop the QTRY macros, qWait and the timer need, without
// requiring a display.
QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
