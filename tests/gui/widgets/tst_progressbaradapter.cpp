// A transfer's steps on the progress bar: the value is set at once, the
// painting waits for the event loop and covers only the stretch that
// changed, and the screen must end up as a whole paint of the bar.

#include "gui/widgets/progressbaradapter.h"
#include "widgets/paintcounter.h"
#include "widgets/screenpixels.h"

#include <QProgressBar>
#include <QTest>
#include <QVBoxLayout>

Q_DECLARE_METATYPE(Qt::LayoutDirection)

class ProgressBarAdapterTest : public QObject
{
    Q_OBJECT
private slots:
    void screenShowsWhatAWholePaintShows_data();
    void screenShowsWhatAWholePaintShows();
    void valueIsSetAtOnceWithoutPainting();
};

void ProgressBarAdapterTest::screenShowsWhatAWholePaintShows_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<Qt::LayoutDirection>("direction");

    QList<int> upward;
    for (int v = 0; v <= 100; v += 3)
        upward << v;
    QTest::newRow("percent, step by step") << 100 << upward << false << Qt::LeftToRight;
    QTest::newRow("few steps, large strides") << 4 << QList<int> {0, 1, 2, 3, 4} << false << Qt::LeftToRight;
    QTest::newRow("back to the start") << 10 << QList<int> {0, 7, 9, 2, 10, 0} << false << Qt::LeftToRight;
    QTest::newRow("inverted") << 10 << QList<int> {0, 3, 6, 10} << true << Qt::LeftToRight;
    QTest::newRow("right to left") << 10 << QList<int> {0, 3, 6, 10} << false << Qt::RightToLeft;
}

void ProgressBarAdapterTest::screenShowsWhatAWholePaintShows()
{
    QFETCH(int, maximum);
    QFETCH(QList<int>, values);
    QFETCH(bool, inverted);
    QFETCH(Qt::LayoutDirection, direction);
    QWidget window;
    auto *bar = new QProgressBar(&window);
    bar->setTextVisible(false);
    bar->setInvertedAppearance(inverted);
    bar->setLayoutDirection(direction);
    bar->setGeometry(8, 8, 420, 17);
    window.resize(440, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ProgressBarAdapter progress(bar);
    progress.setRange(0, maximum);
    for (int value : values) {
        progress.setValue(value);
        QCOMPARE(bar->value(), value);
        ScreenPixels::settle();
        QVERIFY2(ScreenPixels::same(bar, QStringLiteral("progressbar")), qPrintable(QString::number(value)));
    }
}

// The transfer goes on right after a step; the bar paints later.
void ProgressBarAdapterTest::valueIsSetAtOnceWithoutPainting()
{
    PaintCounter counter;
    QProgressBar bar;
    bar.setTextVisible(false);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    ProgressBarAdapter progress(&bar);
    progress.setRange(0, 4);
    ScreenPixels::settle();
    bar.installEventFilter(&counter);
    progress.setValue(2);
    QCOMPARE(bar.value(), 2);
    QCOMPARE(counter.paints, 0);
    QTRY_VERIFY(counter.paints > 0);
}

QTEST_MAIN(ProgressBarAdapterTest)
#include "tst_progressbaradapter.moc"
