#include "core/link/threadedline.h"
#include "core/transfer/queuedprogress.h"

#include <QThread>
#include <QtTest>
#include <memory>

// Progress reported by a job on the line's thread reaches a sink on this
// thread: in order, on this thread, before the job's end; dropped once the
// sink's owner is gone.
class QueuedProgressTest : public QObject
{
    Q_OBJECT

private slots:
    void sameThreadGoesStraightThrough();
    void fromTheLineArrivesInOrderBeforeDone();
    void droppedOnceContextIsGone();
};

namespace {

struct Recorder : TransferProgress
{
    QStringList steps;
    bool foreignThread = false;

    void setRange(int minimum, int maximum) override
    {
        note(QStringLiteral("range %1-%2").arg(minimum).arg(maximum));
    }
    void setValue(int value) override { note(QStringLiteral("value %1").arg(value)); }
    void note(const QString &step)
    {
        foreignThread = foreignThread || QThread::currentThread() != qApp->thread();
        steps << step;
    }
};

const QStringList reported { QStringLiteral("range 0-3"), QStringLiteral("value 0"),
                             QStringLiteral("value 1"),   QStringLiteral("value 2"),
                             QStringLiteral("value 3"),   QStringLiteral("shown") };

void report(QueuedProgress &progress, Recorder &recorder)
{
    progress.setRange(0, 3);
    for (int value = 0; value <= 3; ++value)
        progress.setValue(value);
    progress.post([&recorder] { recorder.note(QStringLiteral("shown")); });
}

} // namespace

// A line that runs its jobs at once: the bar is where the job is when each
// request goes out.
void QueuedProgressTest::sameThreadGoesStraightThrough()
{
    QObject context;
    Recorder recorder;
    QueuedProgress progress(&recorder, &context);
    progress.setRange(0, 3);
    QCOMPARE(recorder.steps, QStringList { QStringLiteral("range 0-3") });
    progress.setValue(2);
    QCOMPARE(recorder.steps.last(), QStringLiteral("value 2"));
}

void QueuedProgressTest::fromTheLineArrivesInOrderBeforeDone()
{
    ThreadedLine line;
    QObject context;
    Recorder recorder;
    auto progress = std::make_shared<QueuedProgress>(&recorder, &context);
    bool jobOnOtherThread = false;
    bool done = false;
    QStringList atDone;
    line.run(
        [&, progress](const LineAccess &) {
            jobOnOtherThread = QThread::currentThread() != qApp->thread();
            report(*progress, recorder);
        },
        [&] {
            atDone = recorder.steps;
            done = true;
        });
    QTRY_VERIFY(done);
    QVERIFY(jobOnOtherThread);
    QCOMPARE(atDone, reported);
    QVERIFY(!recorder.foreignThread);
}

void QueuedProgressTest::droppedOnceContextIsGone()
{
    ThreadedLine line;
    auto context = std::make_unique<QObject>();
    Recorder recorder;
    auto progress = std::make_shared<QueuedProgress>(&recorder, context.get());
    bool done = false;
    // The job's steps are queued; the context goes before they are delivered.
    line.run([&, progress](const LineAccess &) { report(*progress, recorder); },
             [&] { done = true; });
    QThread::msleep(50);
    context.reset();
    QTRY_VERIFY(done);
    QTest::qWait(20);
    QVERIFY(recorder.steps.isEmpty());
}

QTEST_MAIN(QueuedProgressTest)
#include "tst_queuedprogress.moc"
