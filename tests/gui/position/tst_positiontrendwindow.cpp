/*
 * Feeds a position trend window with samples, limit states and poller ticks, then compares what
 * its plot, history and exported files hold. Most checks use the rule that the newest sample sits
 * at x = 0 and older ones at negative seconds, so expected values follow from the 125 ms sample
 * spacing. Samples reach the history at once but the curve in a later redraw, so tests wait after
 * feeding; span, pause and clear are checked without a wait. Each test gets its own window, and
 * messages are caught by a hook instead of a blocking box.
 */
#include "gui/platform/dialogs.h"
#include "core/position/positioncsv.h"
#include "gui/position/positiontrendplot.h"
#include "gui/position/positiontrendwindow.h"

#include <QAction>
#include <QChart>
#include <QComboBox>
#include <QImage>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

using Limit = PositionHistory::Limit;
using State = PositionPoller::LimitState;

// The position trend window fed as the main window feeds it, shown on the
// offscreen platform.
class PositionTrendWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, and again for each data row,
    // so the seven rows of span each start with a new window at its default settings.
    void init();
    void cleanup();
    void samplesAppearInTheSeries();
    void samplesKeepTheirUnit();
    void redrawsAreFewAndWhole();
    void hiddenWindowRecordsWithoutDrawing();
    void span_data();
    void span();
    void pauseStopsTheScrolling();
    void clearEmpties();
    void limitBands();
    void takesThePollersTicks();
    void exportCsv();
    void exportPng();
    void exportFailureIsShown();
    void memoryStaysBounded();
    void followsThePalette();

private:
    QLineSeries *series() const { return m_window->plot()->positionSeries(); }
    // Finds the action by its object name. An unknown name gives null, so renaming an action in
    // the window makes the tests that trigger it crash rather than fail.
    QAction *action(const char *name) const
    {
        return m_window->findChild<QAction *>(QString::fromLatin1(name));
    }
    // `count` samples 125 ms apart from `startMs`, position `first` + i.
    void feed(int count, qint64 startMs = 0, double first = 0)
    {
        // The event loop does not run between the samples, so no timer of the window can fire
        // until the caller waits. The last sample lies at startMs + (count - 1) * 125 with
        // position first + count - 1.
        for (int i = 0; i < count; ++i)
            m_window->addSample(startMs + i * 125, first + i);
    }
    // Feeds and waits for the redraw that follows.
    void feedAndDraw(int count, qint64 startMs = 0, double first = 0)
    {
        feed(count, startMs, first);
        // Two intervals leave room for a redraw that was not yet due when the last sample came in.
        QTest::qWait(PositionTrendWindow::RedrawIntervalMs * 2);
    }

    // Owned here and reset in cleanup, so the window does not outlive the message hook.
    std::unique_ptr<PositionTrendWindow> m_window;
    QStringList m_messages;
    // Replaced in init, which also deletes the folder of the test before, along with the files
    // exported into it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void PositionTrendWindowTest::init()
{
    m_messages.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    // Must be set before a test can fail an export: a real message box would wait for an answer
    // that nobody gives. The hook keeps the text for the test to compare.
    Dialogs::setHook([this](Dialogs::Kind, const QString &text, const QString &) {
        m_messages << text;
        return false;
    });
    m_window = std::make_unique<PositionTrendWindow>();
    m_window->open();
    // A hidden window records without drawing, so the tests that look at the curve need the window
    // exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void PositionTrendWindowTest::cleanup()
{
    // The window goes first, while the hook that captures this test object is still in place.
    m_window.reset();
    Dialogs::setHook({});
}

void PositionTrendWindowTest::samplesAppearInTheSeries()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Position Trend"));
    m_window->setUnitText(QStringLiteral("Inches"));
    QCOMPARE(m_window->plot()->positionAxis()->titleText(), QStringLiteral("Position (Inches)"));
    feed(8, 1000, 2.5);
    QTRY_COMPARE(series()->count(), 8);
    // The newest sample at the right edge (0 s), the others before it.
    QCOMPARE(series()->at(7), QPointF(0, 9.5));
    // The eight samples run from 1000 to 1875 ms, so the first lies (1000 - 1875) / 1000 = -0.875
    // s from the right edge.
    QCOMPARE(series()->at(0), QPointF(-0.875, 2.5));
    const QValueAxis *axis = m_window->plot()->positionAxis();
    QVERIFY(axis->min() <= 2.5 && axis->max() >= 9.5);
    QCOMPARE(m_window->plot()->timeAxis()->min(), -60.0);
}

// 8 samples a second for a second and a half: a few replaces of the whole
// series, never a point added on its own.
void PositionTrendWindowTest::redrawsAreFewAndWhole()
{
    int replaced = 0;
    int added = 0;
    connect(series(), &QXYSeries::pointsReplaced, this, [&replaced] { ++replaced; });
    connect(series(), &QXYSeries::pointAdded, this, [&added] { ++added; });
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 12; ++i) {
        m_window->addSample(i * 125, i);
        QTest::qWait(125);
    }
    const qint64 elapsed = clock.elapsed();
    QTRY_COMPARE(series()->count(), 12);
    // The clock is read before the wait for the last points, so a redraw may still follow it; the
    // extra two allow for that and for rounding down.
    QVERIFY2(replaced <= elapsed / PositionTrendWindow::RedrawIntervalMs + 2,
             qPrintable(QStringLiteral("%1 redraws in %2 ms").arg(replaced).arg(elapsed)));
    // At least two replaces show that the curve is drawn while samples arrive, not just once at
    // the end.
    QVERIFY(replaced >= 2);
    QCOMPARE(added, 0);
}

void PositionTrendWindowTest::hiddenWindowRecordsWithoutDrawing()
{
    m_window->hide();
    int replaced = 0;
    connect(series(), &QXYSeries::pointsReplaced, this, [&replaced] { ++replaced; });
    feedAndDraw(20);
    QCOMPARE(replaced, 0);
    QCOMPARE(m_window->history().size(), 20);
    // The count is compared right after open(), without waiting, so opening has to redraw by
    // itself.
    m_window->open(); // shows what was recorded meanwhile
    QCOMPARE(series()->count(), 20);
}

void PositionTrendWindowTest::span_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("seconds");
    // A span includes the samples at both of its ends: 10 s hold 80 steps of 125 ms, hence 81
    // points, and 600 s hold 4801.
    QTest::addColumn<int>("points"); // of 5000 samples 125 ms apart
    QTest::newRow("shortest") << 10 << 10 << 81;
    QTest::newRow("30 s") << 30 << 30 << 241;
    QTest::newRow("2 min") << 120 << 120 << 961;
    QTest::newRow("longest") << 600 << 600 << 4801;
    QTest::newRow("below the shortest") << 1 << 10 << 81;
    QTest::newRow("beyond the longest") << 3600 << 600 << 4801;
    QTest::newRow("between two choices") << 100 << 120 << 961;
}

void PositionTrendWindowTest::span()
{
    QFETCH(int, asked);
    QFETCH(int, seconds);
    QFETCH(int, points);
    // Wide enough that even 10 minutes need not be thinned out.
    m_window->resize(5000, 600);
    QTest::qWait(50);
    QCOMPARE(m_window->spanSeconds(), PositionTrendWindow::DefaultSpanSeconds);
    // The last sample is at 4999 * 125 ms = 624.875 s, so even the longest span is filled
    // completely and older samples fall out of it.
    feedAndDraw(5000);
    m_window->setSpanSeconds(asked);
    QCOMPARE(m_window->spanSeconds(), seconds);
    const auto *combo = m_window->findChild<QComboBox *>(QStringLiteral("span"));
    // The combo box has to follow a span set from code, and show the adjusted value: 100 asked
    // gives 120 in both places.
    QCOMPARE(combo->currentData().toInt(), seconds);
    QCOMPARE(m_window->plot()->timeAxis()->min(), -double(seconds));
    QCOMPARE(series()->count(), points);
    QCOMPARE(series()->at(0).x(), -double(seconds));
    QCOMPARE(series()->at(points - 1), QPointF(0, 4999));
}

void PositionTrendWindowTest::pauseStopsTheScrolling()
{
    feedAndDraw(10);
    action("pause")->trigger();
    QVERIFY(m_window->isPaused());
    const QList<QPointF> frozen = series()->points();
    // Continues the first ten samples without a gap: times from 1250 ms, positions from 10.
    feedAndDraw(10, 1250, 10);
    QCOMPARE(series()->points(), frozen);
    QCOMPARE(m_window->history().size(), 20); // still recorded
    // A span changed while paused keeps the same right edge.
    m_window->setSpanSeconds(10);
    // The frozen samples cover just 1.125 s, so the shorter span of 10 s drops none of them, and
    // equal points prove that the right edge did not move to the newer samples.
    QCOMPARE(series()->points(), frozen);
    action("pause")->trigger();
    QVERIFY(!m_window->isPaused());
    // Resuming redraws at once, with the ten samples recorded during the pause.
    QCOMPARE(series()->count(), 20);
    QCOMPARE(series()->at(19), QPointF(0, 19));
}

void PositionTrendWindowTest::clearEmpties()
{
    feedAndDraw(10);
    QCOMPARE(series()->count(), 10);
    action("clear")->trigger();
    QCOMPARE(series()->count(), 0);
    QVERIFY(m_window->history().isEmpty());
    feedAndDraw(3, 5000, 7);
    // Times count back from the newest sample, 5250 ms, so the one at 5000 ms lies at -0.25 s and
    // nothing of the cleared samples shifts the axis.
    QCOMPARE(series()->points(), QList<QPointF>({{-0.25, 7}, {-0.125, 8}, {0, 9}}));
}

// Switch 1 on, then off; switch 3 on all along; the others never polled.
void PositionTrendWindowTest::limitBands()
{
    PositionTrendPlot *plot = m_window->plot();
    feedAndDraw(4);
    QVERIFY(!plot->limitsShown()); // nothing known: no lanes
    m_window->setLimitState(0, State::On);
    m_window->setLimitState(2, State::On);
    feed(4, 500);
    m_window->setLimitState(0, State::Off);
    // Unchanged carries no state, so switch 2 stays unknown instead of turning off.
    m_window->setLimitState(1, State::Unchanged);
    feedAndDraw(4, 1000);
    QVERIFY(plot->limitsShown());
    QCOMPARE(m_window->history().latest().limits,
             PositionHistory::Limits({Limit::Off, Limit::Unknown, Limit::On, Limit::Unknown,
                                      Limit::Unknown}));
    // The x values of one switch's band for one state. Each edge of a stretch appears twice, so
    // one unbroken stretch gives four values.
    const auto xs = [plot](int index, Limit state) {
        QList<double> list;
        for (const QPointF &point : plot->band(index, state)->points())
            list << point.x();
        return list;
    };
    // The newest sample is at 1375 ms. Switch 1 is on from the sample at 500 ms, which is -0.875
    // s, until the first off sample at 1000 ms, which is -0.375 s; the off band starts at that
    // same x, leaving no gap.
    QCOMPARE(xs(0, Limit::On), QList<double>({-0.875, -0.875, -0.375, -0.375}));
    QCOMPARE(xs(0, Limit::Off), QList<double>({-0.375, -0.375, 0, 0}));
    QCOMPARE(xs(2, Limit::On), QList<double>({-0.875, -0.875, 0, 0}));
    QVERIFY(plot->band(1, Limit::On)->points().isEmpty());
    QVERIFY(plot->band(2, Limit::Off)->points().isEmpty());
    // No longer polled: unknown from the next sample on, and once the known
    // ones have left the span, no lanes.
    m_window->clearLimitStates();
    feed(1, 1500);
    QCOMPARE(m_window->history().latest().limits, PositionHistory::Limits());
    m_window->setSpanSeconds(10);
    // With 12000 ms at the right edge the span starts at 2000 ms, past the last sample with a
    // known state at 1375 ms.
    feedAndDraw(1, 12000);
    QVERIFY(!plot->limitsShown());
}

void PositionTrendWindowTest::takesThePollersTicks()
{
    PositionPoller::Tick tick;
    // Carries the trailing space of the read-out's text, which must not keep the number from being
    // read.
    tick.readout = QStringLiteral("-12.346 ");
    tick.limitindex = 3;
    tick.limitState = State::On;
    m_window->takeTick(tick);
    PositionPoller::Tick failed; // no position reply, no limit polled
    m_window->takeTick(failed);
    tick.readout = QStringLiteral("1.500 ");
    m_window->takeTick(tick);
    // Three ticks give two samples: the one without a position adds none, not even a zero.
    QCOMPARE(m_window->history().size(), 2);
    QCOMPARE(m_window->history().at(0).position, -12.346);
    QCOMPARE(m_window->history().at(1).position, 1.5);
    QCOMPARE(m_window->history().at(1).limits[3], Limit::On);
}

// A new unit applies to the samples after it: the axis names the units of
// the samples shown, and once the older ones have scrolled out, only the new.
void PositionTrendWindowTest::samplesKeepTheirUnit()
{
    const QValueAxis *axis = m_window->plot()->positionAxis();
    m_window->setSpanSeconds(10);
    m_window->setUnitText(QStringLiteral("Inches"));
    feedAndDraw(8, 0, 1);
    m_window->setUnitText(QStringLiteral("Millimeters"));
    // The new unit is set but has no sample yet, so the title still names the old one.
    QCOMPARE(axis->titleText(), QStringLiteral("Position (Inches)"));
    feedAndDraw(8, 1000, 25.4);
    QCOMPARE(m_window->unitText(), QStringLiteral("Millimeters"));
    const PositionHistory &history = m_window->history();
    // A sample stores an index into the history's list of units rather than the text.
    const auto unitOf = [&history](int i) { return history.units().value(history.at(i).unit); };
    QCOMPARE(unitOf(7), QStringLiteral("Inches"));
    QCOMPARE(unitOf(8), QStringLiteral("Millimeters"));
    QCOMPARE(axis->titleText(), QStringLiteral("Position (Inches, Millimeters)"));
    // The newest sample is at 12875 ms, so the span starts at 2875 ms and leaves out both earlier
    // groups, the last of which ends at 1875 ms. The history still keeps them with their units.
    feedAndDraw(8, 12000, 50);
    QCOMPARE(axis->titleText(), QStringLiteral("Position (Millimeters)"));
    QCOMPARE(unitOf(0), QStringLiteral("Inches"));
}

// Only the samples shown go into the table; Cancel writes nothing.
void PositionTrendWindowTest::exportCsv()
{
    m_window->setUnitText(QStringLiteral("Millimeters"));
    m_window->setSpanSeconds(10);
    feedAndDraw(200); // 25 s
    QString answer;
    QString caption;
    QString suggestion;
    // Takes the place of the file dialog, which would block. It reads answer by reference: still
    // null at the first trigger, as after Cancel, and a path at the second.
    m_window->setSaveDialog([&](QWidget *, const QString &title, const QString &suggested,
                                const QString &) {
        caption = title;
        suggestion = suggested;
        return answer;
    });
    action("exportCsv")->trigger();
    QCOMPARE(caption, QStringLiteral("Export CSV"));
    QVERIFY(suggestion.endsWith(QLatin1String(".csv")));
    QVERIFY(QDir(m_dir->path()).isEmpty());
    answer = m_dir->filePath(QStringLiteral("trend")); // ".csv" added
    action("exportCsv")->trigger();
    QFile file(answer + QStringLiteral(".csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QCOMPARE(text, PositionCsv::text(m_window->history().lastSeconds(10),
                                     QStringLiteral("Millimeters")));
    // One heading line and the 81 samples of the last 10 s out of the 200 recorded.
    QCOMPARE(text.count('\n'), 1 + 81);
    // Sample 199 at 199 * 125 ms = 24.875 s; the five limit columns are empty because no switch
    // was polled.
    QVERIFY(text.endsWith("24.875,199,,,,,\n"));
    QVERIFY(m_messages.isEmpty());
}

void PositionTrendWindowTest::exportPng()
{
    feedAndDraw(100);
    const QString path = m_dir->filePath(QStringLiteral("trend.png"));
    m_window->setSaveDialog([&](QWidget *, const QString &, const QString &, const QString &) {
        return path;
    });
    action("exportPng")->trigger();
    const QImage image(path);
    QVERIFY(!image.isNull());
    const qreal ratio = m_window->devicePixelRatioF();
    // The picture is in device pixels: at a ratio of 2 it is twice the plot's width and height.
    QCOMPARE(image.size(), m_window->plot()->size() * ratio);
    // What the plot shows, pixel for pixel, with the curve in it: a pixel
    // close to the curve's colour (drawn smoothed, so rarely exactly it).
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
             m_window->plot()->grab().toImage().convertToFormat(QImage::Format_RGB32));
    const QColor curve = m_window->plot()->positionSeries()->pen().color();
    // Adds up the differences of the three channels: 20, 20 and 19 make 59 and pass, 20 in each
    // make 60 and do not.
    const auto near = [&curve](const QColor &c) {
        return qAbs(c.red() - curve.red()) + qAbs(c.green() - curve.green())
            + qAbs(c.blue() - curve.blue()) < 60;
    };
    bool found = false;
    for (int y = 0; y < image.height() && !found; ++y) {
        for (int x = 0; x < image.width() && !found; ++x)
            found = near(image.pixelColor(x, y));
    }
    QVERIFY(found);
}

void PositionTrendWindowTest::exportFailureIsShown()
{
    feedAndDraw(3);
    const QString path = m_dir->filePath(QStringLiteral("no such folder/trend.csv"));
    // Called with a path directly, so no dialog is involved. The folder does not exist, so the
    // file cannot be created.
    QVERIFY(!m_window->exportCsv(path));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.first().contains(QDir::toNativeSeparators(path)));
    QVERIFY(!m_window->exportPng(m_dir->filePath(QStringLiteral("no such folder/trend.png"))));
    QCOMPARE(m_messages.size(), 2);
}

// Ten times the samples of a ring buffer's length at the longest span: the
// history stays at its capacity and the curve at about two points per pixel
// of the plot's width.
void PositionTrendWindowTest::memoryStaysBounded()
{
    m_window->setSpanSeconds(600);
    m_window->setLimitState(0, State::On);
    const int capacity = m_window->history().capacity();
    for (int i = 0; i < capacity * 10; ++i) {
        // Positions repeat 0, 0.5, ... 3, so both extremes occur within any seven samples in a
        // row, wherever the history starts after dropping old ones.
        m_window->addSample(i * 125, (i % 7) * 0.5);
        m_window->setLimitState(0, i % 2 ? State::On : State::Off); // worst case for the bands
    }
    QTest::qWait(PositionTrendWindow::RedrawIntervalMs * 2);
    QCOMPARE(m_window->history().size(), capacity);
    QCOMPARE(m_window->history().capacity(), PositionHistory::DefaultCapacity);
    const qreal width = m_window->plot()->positionChart()->plotArea().width();
    // Two points per pixel column: a plot area 700 pixels wide allows 1404 points, though the span
    // holds 4801 samples.
    QVERIFY2(series()->count() <= 2 * int(width) + 4,
             qPrintable(QStringLiteral("%1 points for %2 pixels").arg(series()->count()).arg(width)));
    // Every bucket's extremes are kept: the curve still spans 0 to 3.
    QVERIFY(m_window->plot()->positionAxis()->min() <= 0);
    QVERIFY(m_window->plot()->positionAxis()->max() >= 3);
    // The state flips with each sample, so a stretch is as short as it can be; four points for
    // each of the 4801 samples in 600 s is the upper limit.
    QVERIFY(m_window->plot()->band(0, Limit::On)->count() <= 4 * 4801);
}

void PositionTrendWindowTest::followsThePalette()
{
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    dark.setColor(QPalette::Highlight, QColor(80, 160, 255));
    // The colours are compared without waiting or feeding a sample, so the change of palette
    // itself has to recolour background, labels and curve.
    m_window->setPalette(dark);
    const QChart *chart = m_window->plot()->positionChart();
    QCOMPARE(chart->backgroundBrush().color(), QColor(30, 30, 30));
    QCOMPARE(m_window->plot()->positionAxis()->labelsBrush().color(), QColor(220, 220, 220));
    QCOMPARE(series()->pen().color(), QColor(80, 160, 255));
}

// Creates the application object that widgets need, then runs the test slots. The moc file is
// included below because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(PositionTrendWindowTest)
#include "tst_positiontrendwindow.moc"
