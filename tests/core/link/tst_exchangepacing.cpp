#include "linkfixture.h"

#include "core/link/lineresync.h"

#include <QTest>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {
using Clock = SimOutbox::Clock;

// How far above its nominal length a pause may run in the median of a few
// exchanges. Generous, so that a loaded machine does not fail the test, and
// still far below the settle time a needless wait for a quiet line would add.
constexpr double SlackMs = 60.0;
// Below its nominal length a pause may only look shorter by clock reading.
constexpr double EarlyMs = 0.5;

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values.at(values.size() / 2);
}

QString shown(const std::vector<double> &values)
{
    QStringList texts;
    for (double v : values)
        texts << QString::number(v, 'f', 2);
    return texts.join(QStringLiteral(", "));
}

// Notes when each request is handed to the line. The exchange's wait for a
// reply starts there; the simulated unit notes a request only once its
// thread gets to read it, which on a loaded machine can be milliseconds
// later.
class StampingPort : public QtSerialPortAdapter
{
public:
    bool write(const QByteArray &data) override
    {
        m_written.push_back(Clock::now());
        return QtSerialPortAdapter::write(data);
    }
    const std::vector<Clock::time_point> &written() const { return m_written; }

private:
    std::vector<Clock::time_point> m_written;
};
} // namespace

// The pacing of the protocol on the wire, seen from the simulated unit: 10 ms
// (or the write delay after a set request) after each reply and 5 ms before
// each request, the wait of 51 cycles of 5 ms for a reply, and after a
// time-out the quiet line before the next request. Lower bounds are exact;
// upper bounds are the median with a generous slack.
class TestExchangePacing : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { m_line.stop(); }

    void pausesBetweenReplyAndRequest_data();
    void pausesBetweenReplyAndRequest();
    void openingPauseAfterAnIdleLine();
    void waitForAReply_data();
    void waitForAReply();

private:
    LinkFixture m_line;
};

void TestExchangePacing::pausesBetweenReplyAndRequest_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("writedelay");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pauseMs"); // closing pause + opening pause

    QTest::newRow("read request") << QStringLiteral("$1RV") << 15 << 6 << 15;
    QTest::newRow("limit state request") << QStringLiteral("$1RL1V") << 15 << 6 << 15;
    QTest::newRow("lower-case s is no set request") << QStringLiteral("$1sP3") << 200 << 4 << 15;
    QTest::newRow("set request, write delay 15") << QStringLiteral("$1SP3") << 15 << 6 << 20;
    QTest::newRow("set request, write delay 25") << QStringLiteral("$1SP3") << 25 << 6 << 30;
    QTest::newRow("set request, write delay 200") << QStringLiteral("$1SP3") << 200 << 4 << 205;
}

void TestExchangePacing::pausesBetweenReplyAndRequest()
{
    QFETCH(QString, request);
    QFETCH(int, writedelay);
    QFETCH(int, count);
    QFETCH(int, pauseMs);
    START_LINE(m_line, QStringList());
    m_line.exchange->setWritedelay(writedelay);

    for (int i = 0; i < count; ++i)
        QVERIFY(m_line.exchange->sendmessage(request));
    const QVector<SimHost::Timing> timings = m_line.host->timings();
    QCOMPARE(timings.size(), count);
    std::vector<double> gaps;
    for (int i = 1; i < count; ++i) {
        QVERIFY(timings.at(i - 1).replyDue.has_value());
        gaps.push_back(ms(timings.at(i).arrived - *timings.at(i - 1).replyDue));
    }
    const QString seen = shown(gaps);
    QVERIFY2(*std::min_element(gaps.begin(), gaps.end()) >= pauseMs - EarlyMs, qPrintable(seen));
    QVERIFY2(median(gaps) <= pauseMs + SlackMs, qPrintable(seen));
    QCOMPARE(m_line.exchange->settles(), 0);
}

// After a quiet line the whole opening pause is slept before the request.
void TestExchangePacing::openingPauseAfterAnIdleLine()
{
    START_LINE(m_line, QStringList());
    std::vector<double> delays;
    for (int i = 0; i < 5; ++i) {
        QThread::msleep(30);
        const Clock::time_point called = Clock::now();
        QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1RD")));
        delays.push_back(ms(m_line.host->timings().constLast().arrived - called));
    }
    const QString seen = shown(delays);
    QVERIFY2(*std::min_element(delays.begin(), delays.end()) >= Exchange::OpeningPauseMs - EarlyMs,
             qPrintable(seen));
    QVERIFY2(median(delays) <= Exchange::OpeningPauseMs + SlackMs, qPrintable(seen));
}

void TestExchangePacing::waitForAReply_data()
{
    QTest::addColumn<bool>("settle");
    QTest::addColumn<int>("laterWaitMs"); // how long the later requests wait
    QTest::addColumn<int>("quietMs"); // from a time-out to the next request
    // After a time-out the version request goes first; a unit that does not
    // give it within a second of quiet is not sent the request.
    QTest::newRow("after a time-out the version request goes first")
        << true << LineResync::SilenceMs << Exchange::OpeningPauseMs;
    QTest::newRow("the node search's way: no settle")
        << false << Exchange::MaxWaitCycles * Exchange::CycleMs << Exchange::OpeningPauseMs;
}

// Without an answer the exchange gives up 51 cycles of 5 ms after its
// request; then, unless told otherwise, the next request asks for the
// version first, and is not sent when no version reply comes within a
// second of quiet. Both are timed from the moment the request is handed to
// the line, where the exchange's own wait starts.
void TestExchangePacing::waitForAReply()
{
    QFETCH(bool, settle);
    QFETCH(int, laterWaitMs);
    QFETCH(int, quietMs);
    auto stamping = std::make_unique<StampingPort>();
    const StampingPort *port = stamping.get();
    QString error;
    QVERIFY2(m_line.start(QStringList(), &error, std::move(stamping)), qPrintable(error));
    m_line.exchange->setSettleAfterTimeout(settle);
    const int count = 4;
    std::vector<Clock::time_point> returned;
    for (int i = 0; i < count; ++i) {
        QVERIFY(!m_line.exchange->sendmessage(QStringLiteral("$2RV")));
        returned.push_back(Clock::now());
    }
    QCOMPARE(m_line.host->timings().size(), count);
    const std::vector<Clock::time_point> &written = port->written();
    QCOMPARE(int(written.size()), count);
    std::vector<double> waits;
    std::vector<double> apart; // from one request to the next
    std::vector<double> quiet; // from a return to the next request
    for (size_t i = 0; i < size_t(count); ++i) {
        waits.push_back(ms(returned.at(i) - written.at(i)));
        if (i > 0) {
            apart.push_back(ms(written.at(i) - written.at(i - 1)));
            quiet.push_back(ms(written.at(i) - returned.at(i - 1)));
        }
    }
    const int waitMs = Exchange::MaxWaitCycles * Exchange::CycleMs;
    QCOMPARE(waitMs, 255);
    QVERIFY2(waits.front() >= waitMs - EarlyMs, qPrintable(shown(waits)));
    QVERIFY2(waits.front() <= waitMs + SlackMs, qPrintable(shown(waits)));
    const std::vector<double> later(waits.begin() + 1, waits.end());
    QVERIFY2(*std::min_element(later.begin(), later.end()) >= laterWaitMs - EarlyMs,
             qPrintable(shown(waits)));
    QVERIFY2(median(later) <= laterWaitMs + SlackMs, qPrintable(shown(waits)));
    // The quiet time runs from the time-out, which comes no sooner than the
    // wait after its request and a moment before the return.
    for (size_t i = 0; i < apart.size(); ++i) {
        const int before = i == 0 ? waitMs : laterWaitMs;
        QVERIFY2(apart.at(i) >= before + quietMs - EarlyMs, qPrintable(shown(apart)));
    }
    QVERIFY2(median(quiet) <= quietMs + SlackMs, qPrintable(shown(quiet)));
}

QTEST_GUILESS_MAIN(TestExchangePacing)
#include "tst_exchangepacing.moc"
