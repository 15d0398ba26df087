#include "threadedlinefixture.h"

#include "core/link/channel.h"
#include "core/link/exchange.h"
#include "core/link/exchangerecorder.h"
#include "core/link/sessionlog.h"
#include "core/platform/pause.h"
#include "core/platform/serialport.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

namespace {
QStringList unit(const QStringList &extra = {})
{
    return QStringList{QStringLiteral("--model"), QStringLiteral("R-LA"), QStringLiteral("--enable"),
                       QStringLiteral("none"), QStringLiteral("--baud"), QStringLiteral("9600")}
        + extra;
}

struct Recorder : ExchangeRecorder
{
    QStringList lines;
    void record(const QString &line) override { lines << line; }
};

// The stamps of a session's record, oldest first.
QVector<QDateTime> stampsOf(SessionLog &session)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("session.log"));
    QString error;
    if (!session.saveTo(path, &error))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QVector<QDateTime> stamps;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            stamps << QDateTime::fromString(QString::fromLatin1(line.left(23)),
                                            QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }
    return stamps;
}
} // namespace

class ThreadedLineTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { m_line.stop(); }
    void jobsRunInOrderOffThisThread();
    void eventsRunWhileAJobWaits();
    void pacingOnTheLineThread();
    void logAndRecordComeBackHere();
    void brokenLineIsReported();
    void endingDuringAJobIsPrompt();
    void recordKeepsEachExchangesTime();
    void eventComesAfterTheExchangesBeforeIt();
    void endingCutsTheReplyWait_data();
    void endingCutsTheReplyWait();
    void endingCutsAJobsPause();

private:
    ThreadedLineFixture m_line;
};

// Each job runs to its end on the line's thread before the next starts;
// every `done` comes back on this thread, in the same order.
void ThreadedLineTest::jobsRunInOrderOffThisThread()
{
    START_THREADED_LINE(m_line, unit());
    QStringList order;
    QThread *const here = QThread::currentThread();
    bool offThread = true;
    bool doneHere = true;
    for (const char *code : {"RV", "RD", "RE"}) {
        const QString request = QStringLiteral("$1") + QLatin1String(code);
        m_line.line->run(
            [&, request](const LineAccess &access) {
                offThread = offThread && QThread::currentThread() != here;
                access.channel->sendmessage(request);
            },
            [&, request] {
                doneHere = doneHere && QThread::currentThread() == here;
                order << request;
            });
    }
    QCOMPARE(m_line.line->pending(), 3);
    QVERIFY(m_line.waitIdle());
    QVERIFY(offThread);
    QVERIFY(doneHere);
    QCOMPARE(order, QString::fromLatin1("$1RV $1RD $1RE").split(QLatin1Char(' ')));
    QCOMPARE(m_line.host->requests(), order);
    QVERIFY(m_line.line->isOpen());
}

// A job that waits for a slow reply does not hold this thread: its timers
// keep firing meanwhile.
void ThreadedLineTest::eventsRunWhileAJobWaits()
{
    START_THREADED_LINE(m_line, unit({QStringLiteral("--delay"), QStringLiteral("200"),
                                      QStringLiteral("--fault-code"), QStringLiteral("RV")}));
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    timer.start(10);
    int ticksAtEnd = -1;
    bool done = false;
    m_line.line->run([](const LineAccess &access) { access.channel->sendmessage(QStringLiteral("$1RV")); },
                     [&] {
                         ticksAtEnd = ticks;
                         done = true;
                     });
    QTRY_VERIFY(done);
    QVERIFY2(ticksAtEnd >= 5, qPrintable(QString::number(ticksAtEnd)));
}

// On its own thread the exchange keeps its pauses: 10 ms after a reply
// and 5 ms before the next request, and no more than a loaded machine adds.
void ThreadedLineTest::pacingOnTheLineThread()
{
    START_THREADED_LINE(m_line, unit());
    m_line.host->clearRequests();
    QVERIFY(m_line.runAndWait([](const LineAccess &access) {
        for (int n = 0; n < 9; ++n)
            access.channel->sendmessage(QStringLiteral("$1RD"));
    }));
    const QVector<SimHost::Timing> timings = m_line.host->timings();
    QCOMPARE(timings.size(), 9);
    std::vector<double> gaps;
    for (int i = 1; i < timings.size(); ++i) {
        QVERIFY(timings.at(i - 1).replyDue.has_value());
        gaps.push_back(std::chrono::duration<double, std::milli>(timings.at(i).arrived
                                                                 - *timings.at(i - 1).replyDue)
                           .count());
    }
    std::sort(gaps.begin(), gaps.end());
    const double pauseMs = Exchange::ClosingPauseMs + Exchange::OpeningPauseMs;
    QVERIFY2(gaps.front() >= pauseMs - 0.5, qPrintable(QString::number(gaps.front())));
    QVERIFY2(gaps.at(gaps.size() / 2) <= pauseMs + 60.0, qPrintable(QString::number(gaps.at(gaps.size() / 2))));
}

// The log window and the session record are written here, from what the
// line's thread reports, including requests without a reply and the line's
// own events.
void ThreadedLineTest::logAndRecordComeBackHere()
{
    START_THREADED_LINE(m_line, unit());
    Recorder recorder;
    m_line.line->setRecorder(&recorder);
    QVERIFY(m_line.runAndWait([](const LineAccess &access) {
        access.channel->sendmessage(QStringLiteral("$1RV"));
        access.channel->sendmessage(QStringLiteral("$7RV")); // nobody there
    }));
    QTRY_COMPARE(recorder.lines.size(), 2);
    m_line.line->recordEvent(QStringLiteral("line failed"));
    QVERIFY(recorder.lines.at(0).startsWith(QStringLiteral(" Sent: $1RV")));
    QVERIFY(recorder.lines.at(0).contains(QStringLiteral(" Recv: ")));
    QVERIFY(recorder.lines.at(1).endsWith(QStringLiteral("no reply\r\n")));
    QCOMPARE(recorder.lines.at(2), Line::eventLine(QStringLiteral("line failed")));
    QVERIFY(m_line.log.text().startsWith(QStringLiteral(" Sent: $1RV")));
}

void ThreadedLineTest::brokenLineIsReported()
{
    START_THREADED_LINE(m_line, unit());
    QSignalSpy failed(m_line.line.get(), &Line::failed);
    m_line.host->closeLine();
    QVERIFY(m_line.runAndWait(
        [](const LineAccess &access) { access.channel->sendmessage(QStringLiteral("$1RD")); }));
    QTRY_COMPARE(failed.count(), 1);
    QVERIFY(!m_line.line->isOpen());
}

// A program that ends in the middle of a long job does not wait for it:
// every request left fails at once.
void ThreadedLineTest::endingDuringAJobIsPrompt()
{
    START_THREADED_LINE(m_line, unit({QStringLiteral("--mute-after"), QStringLiteral("0")}));
    int sent = 0;
    m_line.line->run([&sent](const LineAccess &access) {
        for (int n = 0; n < 100; ++n, ++sent)
            access.channel->sendmessage(QStringLiteral("$1RD"));
    });
    QTest::qWait(100);
    QElapsedTimer ending;
    ending.start();
    m_line.line.reset();
    QVERIFY2(ending.elapsed() < 2000, qPrintable(QString::number(ending.elapsed())));
    QCOMPARE(sent, 100);
}

// The record's lines reach this thread in batches, yet each is stamped with
// the time its exchange ended on the line's thread: replies 40 ms late leave
// their lines at least as far apart.
void ThreadedLineTest::recordKeepsEachExchangesTime()
{
    START_THREADED_LINE(m_line, unit({QStringLiteral("--delay"), QStringLiteral("40")}));
    SessionLog session;
    m_line.line->setRecorder(&session);
    const QStringList requests = QString::fromLatin1("$1RV $1RE $1RD $1RL").split(QLatin1Char(' '));
    QVector<QDateTime> before;
    QVector<QDateTime> after;
    QVERIFY(m_line.runAndWait([&](const LineAccess &access) {
        for (const QString &request : requests) {
            before << QDateTime::currentDateTime();
            access.channel->sendmessage(request);
            after << QDateTime::currentDateTime();
        }
    }));
    const QVector<QDateTime> stamps = stampsOf(session);
    QCOMPARE(stamps.size(), requests.size());
    for (int i = 0; i < stamps.size(); ++i) {
        const QString which = requests.at(i) + QLatin1Char(' ') + stamps.at(i).toString(QStringLiteral("HH:mm:ss.zzz"));
        QVERIFY2(stamps.at(i) >= before.at(i) && stamps.at(i) <= after.at(i), qPrintable(which));
        if (i > 0)
            QVERIFY2(stamps.at(i - 1).msecsTo(stamps.at(i)) >= 40, qPrintable(which));
    }
    m_line.line->setRecorder(nullptr);
}

// The line fails in the middle of a job: the failure, recorded when this
// thread hears of it, comes after the exchanges that went before it,
// though they were still on their way here.
void ThreadedLineTest::eventComesAfterTheExchangesBeforeIt()
{
    START_THREADED_LINE(m_line, unit());
    Recorder recorder;
    m_line.line->setRecorder(&recorder);
    connect(m_line.line.get(), &Line::failed, this,
            [this] { m_line.line->recordEvent(QStringLiteral("Line failed")); });
    std::atomic<bool> sent{false};
    std::atomic<bool> closed{false};
    m_line.line->run([&](const LineAccess &access) {
        access.channel->sendmessage(QStringLiteral("$1RV"));
        access.channel->sendmessage(QStringLiteral("$1RE"));
        sent = true;
        for (int n = 0; n < 1000 && !closed; ++n)
            QThread::msleep(10);
        access.channel->sendmessage(QStringLiteral("$1RD"));
    });
    QVERIFY(QTest::qWaitFor([&] { return sent.load(); }, 10000));
    m_line.host->closeLine();
    closed = true;
    QVERIFY(m_line.waitIdle());
    QCOMPARE(recorder.lines.size(), 3);
    QVERIFY2(recorder.lines.at(0).startsWith(QStringLiteral(" Sent: $1RV")), qPrintable(recorder.lines.at(0)));
    QVERIFY2(recorder.lines.at(1).startsWith(QStringLiteral(" Sent: $1RE")), qPrintable(recorder.lines.at(1)));
    QCOMPARE(recorder.lines.at(2), Line::eventLine(QStringLiteral("Line failed")));
    m_line.line->setRecorder(nullptr);
}

void ThreadedLineTest::endingCutsTheReplyWait_data()
{
    QTest::addColumn<QStringList>("sim");
    // Pieces keep coming for 3 s: the wait never times out meanwhile.
    QTest::newRow("reply in slow pieces")
        << QStringList{QStringLiteral("--pieces"), QStringLiteral("20"), QStringLiteral("--piece-gap"),
                       QStringLiteral("150")};
    // Text without end reaches the reply's cap only after 4 s.
    QTest::newRow("unit never stops") << QStringList{QStringLiteral("--runaway-after"), QStringLiteral("0")};
    QTest::newRow("no reply") << QStringList{QStringLiteral("--mute-after"), QStringLiteral("0")};
}

// A line let go of while its job waits for a reply ends that wait at once:
// before the reply is complete, is cut at its cap or times out. The
// request went out, so the record says it got no reply.
void ThreadedLineTest::endingCutsTheReplyWait()
{
    QFETCH(QStringList, sim);
    START_THREADED_LINE(m_line, unit(sim));
    Recorder recorder;
    m_line.line->setRecorder(&recorder);
    Channel::Outcome outcome = Channel::Outcome::Reply;
    m_line.line->run([&outcome](const LineAccess &access) {
        access.channel->sendmessage(QStringLiteral("$1RV"));
        outcome = access.channel->outcome();
    });
    QVERIFY(QTest::qWaitFor([this] { return !m_line.host->requests().isEmpty(); }, 10000));
    m_line.line.reset();
    QCOMPARE(int(outcome), int(Channel::Outcome::LineDown));
    QCOMPARE(recorder.lines, QStringList{CommLog::unansweredLine(QStringLiteral("$1RV"))});
}

// A job's own pause (a zero waits for the unit's new position) ends with the
// line, before its time.
void ThreadedLineTest::endingCutsAJobsPause()
{
    START_THREADED_LINE(m_line, unit());
    std::atomic<bool> pausing{false};
    qint64 pausedMs = -1;
    m_line.line->run([&](const LineAccess &) {
        QElapsedTimer paused;
        paused.start();
        pausing = true;
        Pause::sleep(10000);
        pausedMs = paused.elapsed();
    });
    QVERIFY(QTest::qWaitFor([&] { return pausing.load(); }, 10000));
    m_line.line.reset();
    QVERIFY2(pausedMs >= 0 && pausedMs < 10000, qPrintable(QString::number(pausedMs)));
}

QTEST_MAIN(ThreadedLineTest)
#include "tst_threadedline.moc"
