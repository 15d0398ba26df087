#include "threadedlinefixture.h"

#include "core/link/channel.h"
#include "core/link/exchange.h"
#include "core/link/exchangerecorder.h"
#include "core/platform/serialport.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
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

QTEST_MAIN(ThreadedLineTest)
#include "tst_threadedline.moc"
