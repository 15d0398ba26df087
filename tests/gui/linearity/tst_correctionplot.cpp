// The breakpoint editor's correction plot: its series follow the working
// copy, rows out of order or repeating a raw position are marked and named,
// and the read-out's position is marked while the read-out is live.
#include "gui/app/windowwiring.h"
#include "gui/linearity/breakpointeditor.h"
#include "gui/linearity/correctionplot.h"
#include "linearityguifixture.h"
#include "platform/messageboxanswerer.h"
#include "simtest.h"
#include "transfer/guiprobechannel.h"
#include "gui/position/positioncontroller.h"
#include "gui/transfer/transfercontroller.h"
#include "gui/platform/twips.h"
#include "gui/widgets/positionreadout.h"

#include <QChart>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QScatterSeries>
#include <QTimer>
#include <QValueAxis>
#include <cmath>
#include <limits>

using Points = QList<QPointF>;
using RowNumbers = QList<int>;

namespace {

template<class T>
T *control(const BreakpointEditor &editor, const char *name)
{
    T *widget = editor.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// (raw, corrected - raw) of `rows`, those numbered in `only` when given.
Points deviations(const Rows &rows, const RowNumbers &only = {}, bool keep = true)
{
    Points points;
    for (int i = 0; i < rows.size(); ++i)
        if (only.isEmpty() || only.contains(i) == keep)
            points << QPointF(rows[i].first, rows[i].second - rows[i].first);
    return points;
}

void addPoint(BreakpointEditor &editor, const QString &raw, const QString &corrected)
{
    control<QLineEdit>(editor, "rawPositionEdit")->setText(raw);
    control<QLineEdit>(editor, "correctedPositionEdit")->setText(corrected);
    control<QPushButton>(editor, "addPointButton")->click();
}

void removeLines(BreakpointEditor &editor, const QList<int> &lines)
{
    auto *list = control<QListWidget>(editor, "pointList");
    for (int line : lines)
        list->item(line)->setSelected(true);
    control<QPushButton>(editor, "removePointButton")->click();
}

// The whole curve in row order; the rows in order as round points, the
// others (`faulty`) as the fault markers; the label names them.
void checkDrawn(const CorrectionPlot &plot, const Rows &rows, const RowNumbers &faulty,
                const QString &text)
{
    QCOMPARE(plot.curveSeries()->points(), deviations(rows));
    if (faulty.isEmpty()) {
        QCOMPARE(plot.pointSeries()->points(), deviations(rows));
        QVERIFY(plot.faultSeries()->points().isEmpty());
    } else {
        QCOMPARE(plot.pointSeries()->points(), deviations(rows, faulty, false));
        QCOMPARE(plot.faultSeries()->points(), deviations(rows, faulty));
    }
    QCOMPARE(plot.faultLabel()->text(), text);
    QCOMPARE(plot.faultLabel()->isVisibleTo(&plot), !text.isEmpty());
}

// The mark is a vertical line at `raw` over the whole deviation axis, on a
// raw axis that shows it.
void checkMark(const CorrectionPlot &plot, double raw)
{
    QCOMPARE(plot.position(), std::optional<double>(raw));
    QVERIFY(plot.positionSeries()->isVisible());
    const QValueAxis *deviation = plot.deviationAxis();
    QCOMPARE(plot.positionSeries()->points(),
             (Points { QPointF(raw, deviation->min()), QPointF(raw, deviation->max()) }));
    QVERIFY(plot.rawAxis()->min() <= raw && raw <= plot.rawAxis()->max());
}

void checkNoMark(const CorrectionPlot &plot)
{
    QVERIFY(!plot.position());
    QVERIFY(!plot.positionSeries()->isVisible());
}

// A main window started on a simulated unit whose magnet stands still,
// polled by the program's own position controller on a clock of the test.
struct PolledWindow
{
    MainWindowFixture f;
    SimChannel sim;
    GuiProbeChannel probe { sim };
    QDateTime now = QDateTime(QDate(2026, 3, 4), QTime(10, 0, 0));

    explicit PolledWindow(const char *simArgs)
        : sim(SimTest::options(QString::fromLatin1(simArgs).split(QLatin1Char(' '))))
    {
        f.session.channel = &probe;
        probe.setWindow(f.child.get());
        (WindowWiring::attachTransfer(*f.child))->setSleep([](int) {});
        auto *position = WindowWiring::attachPosition(*f.child);
        position->setSleep([](int) {});
        position->setClock([this] { return now; });
    }
    void tick(int stepMs = 125)
    {
        now = now.addMSecs(stepMs);
        emit f.child->positionTick();
    }
    void holdMagnet(double inches) { sim.line().unit(1)->magnet().hold(inches); }
};

} // namespace

class CorrectionPlotTest : public QObject
{
    Q_OBJECT

private slots:
    void besideTheControls();
    void followsEdits();
    void removeAllThroughBox_data();
    void removeAllThroughBox();
    void faultsShownAndNamed_data();
    void faultsShownAndNamed();
    void faultsFollowEdits();
    void axesHoldTheTable_data();
    void axesHoldTheTable();
    void positionMark_data();
    void positionMark();
    void markFollowsEditorTimer();
    void markFollowsPolling();
    void paletteColours_data();
    void paletteColours();
};

// The plot takes the part right of the controls of the design, which keep
// their places, and lies inside the editor.
void CorrectionPlotTest::besideTheControls()
{
    LinearityFixture f;
    f.setTable({ { 5, 5.02 }, { 3, 3.01 } }, 0);
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    editor.show();
    const CorrectionPlot *plot = editor.correctionPlot();
    QVERIFY(editor.rect().contains(plot->geometry()));
    QCOMPARE(plot->geometry(), Twips::rect(7200, 120, 4935, 4470, &editor));
    QCOMPARE(control<QListWidget>(editor, "pointList")->geometry(),
             Twips::rect(120, 120, 3735, 4470, &editor));
    QCOMPARE(control<QPushButton>(editor, "cancelButton")->geometry(),
             Twips::rect(5640, 4320, 1335, 375, &editor));
    for (const QObject *child : editor.children()) {
        const auto *widget = qobject_cast<const QWidget *>(child);
        if (widget && widget != plot && !widget->isWindow())
            QVERIFY2(widget->geometry().right() < plot->x(), qPrintable(widget->objectName()));
    }
    QVERIFY(plot->faultLabel()->geometry().bottom() < plot->height());
}

// Add, a refused Add, Remove and Remove All: the plot shows the working
// copy at once, before OK.
void CorrectionPlotTest::followsEdits()
{
    LinearityFixture f;
    Rows rows { { 1, 1.1 }, { 3, 3.2 } };
    f.setTable(rows, 0);
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    const CorrectionPlot &plot = *editor.correctionPlot();
    checkDrawn(plot, rows, {}, QString());

    addPoint(editor, QStringLiteral("2"), QStringLiteral("1.95"));
    rows.insert(1, { 2, 1.95 });
    checkDrawn(plot, rows, {}, QString());

    addPoint(editor, QStringLiteral("3"), QStringLiteral("3.5")); // a repeat: refused
    QCOMPARE(f.messages.size(), 1);
    checkDrawn(plot, rows, {}, QString());

    addPoint(editor, QStringLiteral("-4"), QStringLiteral("-4.25"));
    rows.prepend({ -4, -4.25 });
    checkDrawn(plot, rows, {}, QString());
    QVERIFY(plot.deviationAxis()->min() <= -0.25 && plot.deviationAxis()->max() >= 0.2);

    removeLines(editor, { 0, 2 });
    rows = { { 1, 1.1 }, { 3, 3.2 } };
    checkDrawn(plot, rows, {}, QString());

    control<QPushButton>(editor, "removeAllPointsButton")->click();
    checkDrawn(plot, {}, {}, QString());
    QCOMPARE(f.table().size(), 2); // only OK writes back
}

void CorrectionPlotTest::removeAllThroughBox_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

// The real question box, answered by a timer as the user would.
void CorrectionPlotTest::removeAllThroughBox()
{
    QFETCH(bool, yes);
    LinearityFixture f;
    const Rows rows { { 5, 5.01 }, { 3, 2.98 } };
    f.setTable(rows, 0);
    Dialogs::setHook({});
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    editor.show();
    MessageBoxAnswerer answerer;
    answerer.click(yes ? QMessageBox::Yes : QMessageBox::No);
    control<QPushButton>(editor, "removeAllPointsButton")->click();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().text, QStringLiteral("Remove all linearity points?"));
    if (yes)
        checkDrawn(*editor.correctionPlot(), {}, {}, QString());
    else
        checkDrawn(*editor.correctionPlot(), rows, { 1 }, QStringLiteral("Row 2 is out of order"));
}

void CorrectionPlotTest::faultsShownAndNamed_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<RowNumbers>("faulty"); // 0-based
    QTest::addColumn<QString>("text");
    const auto table = [](std::initializer_list<double> raws) {
        Rows rows;
        for (double raw : raws)
            rows << qMakePair(raw, raw + 0.01 * (rows.size() + 1));
        return rows;
    };
    QTest::newRow("rising") << table({ 1, 2, 3 }) << RowNumbers() << QString();
    QTest::newRow("empty") << Rows() << RowNumbers() << QString();
    QTest::newRow("falling pair") << table({ 5, 3 }) << RowNumbers { 1 }
                                  << QStringLiteral("Row 2 is out of order");
    QTest::newRow("rows 3 and 7") << table({ 1, 2, 0.5, 3, 4, 5, 4.5 }) << RowNumbers { 2, 6 }
                                  << QStringLiteral("Rows 3, 7 are out of order");
    QTest::newRow("a repeat in order") << table({ 1, 2, 3, 4, 4 }) << RowNumbers { 4 }
                                       << QStringLiteral("Row 5 repeats a raw position");
    QTest::newRow("two repeats") << table({ -1, -1, -1 }) << RowNumbers { 1, 2 }
                                 << QStringLiteral("Rows 2, 3 repeat a raw position");
    QTest::newRow("one row both") << table({ 1, 5, 1 }) << RowNumbers { 2 }
                                  << QStringLiteral("Row 3 is out of order\nRow 3 repeats a raw position");
    QTest::newRow("both kinds") << table({ 2, 2, 1, 6, 7, 6.5 }) << RowNumbers { 1, 2, 5 }
                                << QStringLiteral("Rows 3, 6 are out of order\nRow 2 repeats a raw position");
}

// A table from a file or the unit in any order: every row is drawn in its
// place, the faulty ones in their own marker, and named under the plot.
void CorrectionPlotTest::faultsShownAndNamed()
{
    QFETCH(Rows, rows);
    QFETCH(RowNumbers, faulty);
    QFETCH(QString, text);
    LinearityFixture f;
    f.setTable(rows, 0);
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    editor.show();
    const CorrectionPlot &plot = *editor.correctionPlot();
    checkDrawn(plot, rows, faulty, text);
    QCOMPARE(control<QListWidget>(editor, "pointList")->count(), rows.size());
    QCOMPARE(plot.faultSeries()->markerShape() == plot.pointSeries()->markerShape(), false);
    QVERIFY(plot.faultSeries()->color() != plot.pointSeries()->color());
    QCOMPARE(plot.faultLabel()->palette().color(QPalette::WindowText), plot.faultColor());
}

// Adding to a table out of order keeps it out of order; removing the
// faulty row clears the label.
void CorrectionPlotTest::faultsFollowEdits()
{
    LinearityFixture f;
    f.setTable({ { 5, 5.02 }, { 3, 3.01 } }, 0);
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    const CorrectionPlot &plot = *editor.correctionPlot();
    addPoint(editor, QStringLiteral("4"), QStringLiteral("4.03"));
    checkDrawn(plot, { { 4, 4.03 }, { 5, 5.02 }, { 3, 3.01 } }, { 2 },
               QStringLiteral("Row 3 is out of order"));
    removeLines(editor, { 2 });
    checkDrawn(plot, { { 4, 4.03 }, { 5, 5.02 } }, {}, QString());
}

void CorrectionPlotTest::axesHoldTheTable_data()
{
    QTest::addColumn<Rows>("rows");
    const double most = std::numeric_limits<double>::max();
    QTest::newRow("empty") << Rows();
    QTest::newRow("one row") << Rows { { 5, 5 } };
    QTest::newRow("thousandths") << Rows { { 1.003, 1 }, { 24.001, 24 } };
    QTest::newRow("negative") << Rows { { -500.25, -500 }, { -12.25, -12 } };
    QTest::newRow("wide") << Rows { { -5000, -4999.5 }, { 123456.5, 123456 } };
    // Texts beyond the double range are read as the largest double.
    QTest::newRow("largest doubles") << Rows { { most, -most }, { -most, most } };
}

// Both axes are finite and show every point and the line of no correction,
// with marks at whole steps.
void CorrectionPlotTest::axesHoldTheTable()
{
    QFETCH(Rows, rows);
    LinearityFixture f;
    f.setTable(rows, 0);
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    const CorrectionPlot &plot = *editor.correctionPlot();
    const QValueAxis *raw = plot.rawAxis();
    const QValueAxis *deviation = plot.deviationAxis();
    for (const QValueAxis *axis : { raw, deviation }) {
        QVERIFY(std::isfinite(axis->min()) && std::isfinite(axis->max()));
        QVERIFY(axis->min() < axis->max());
        QVERIFY(axis->tickInterval() > 0);
        const double steps = (axis->max() - axis->min()) / axis->tickInterval();
        QVERIFY2(steps >= 2 && steps <= 12, qPrintable(QString::number(steps)));
    }
    QVERIFY(deviation->min() <= 0 && deviation->max() >= 0);
    for (const QPointF &point : plot.curveSeries()->points()) {
        if (std::abs(point.x()) > 1e300 || std::abs(point.y()) > 1e300)
            continue; // beyond what an axis shows
        QVERIFY(raw->min() < point.x() && point.x() < raw->max());
        QVERIFY(deviation->min() < point.y() && point.y() < deviation->max());
    }
}

void CorrectionPlotTest::positionMark_data()
{
    QTest::addColumn<QString>("readout");
    QTest::addColumn<bool>("polling"); // the main window's position timer runs
    QTest::addColumn<bool>("silent");  // the read-out is grey
    QTest::addColumn<bool>("shown");
    QTest::addColumn<double>("raw");
    QTest::newRow("live") << QStringLiteral("12.346 ") << true << false << true << 12.346;
    QTest::newRow("negative") << QStringLiteral("-0.50 ") << true << false << true << -0.5;
    QTest::newRow("no places") << QStringLiteral("12. ") << true << false << true << 12.0;
    QTest::newRow("far outside the table") << QStringLiteral("500.0 ") << true << false << true << 500.0;
    QTest::newRow("blanked") << QString() << true << false << false << 0.0;
    QTest::newRow("timer stopped") << QStringLiteral("12.346 ") << false << false << false << 0.0;
    QTest::newRow("grey") << QStringLiteral("12.346 ") << true << true << false << 0.0;
    QTest::newRow("not a number") << QStringLiteral("TIMEOUT ERROR") << true << false << false << 0.0;
    QTest::newRow("lone minus") << QStringLiteral("- ") << true << false << false << 0.0;
    QTest::newRow("number and more") << QStringLiteral("12.5 in") << true << false << false << 0.0;
}

// Each tick of the editor looks at the read-out: a live number is marked,
// anything else takes a mark shown before away.
void CorrectionPlotTest::positionMark()
{
    QFETCH(QString, readout);
    QFETCH(bool, polling);
    QFETCH(bool, silent);
    QFETCH(bool, shown);
    QFETCH(double, raw);
    LinearityFixture f;
    f.setTable({ { 1, 1.01 }, { 3, 2.99 } }, 0);
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    editor.positionTimer()->stop(); // ticks by hand
    const CorrectionPlot &plot = *editor.correctionPlot();
    auto *shownReadout = qobject_cast<PositionReadout *>(f.child->positionReadout());
    QVERIFY(shownReadout);
    editor.tick();
    checkNoMark(plot); // the timer has not started yet

    f.child->positionTimer()->start();
    shownReadout->setText(QStringLiteral("2.000 "));
    editor.tick();
    checkMark(plot, 2.0);

    shownReadout->setText(readout);
    if (!polling)
        f.child->stopPositionTimer();
    if (silent)
        shownReadout->showSilent(QDateTime::currentDateTime());
    editor.tick();
    if (shown)
        checkMark(plot, raw);
    else
        checkNoMark(plot);
}

// The editor's own timer does the looking, every 100 ms.
void CorrectionPlotTest::markFollowsEditorTimer()
{
    LinearityFixture f;
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    editor.show();
    const CorrectionPlot &plot = *editor.correctionPlot();
    f.child->positionTimer()->start();
    f.child->positionReadout()->setText(QStringLiteral("4.250 "));
    QTRY_COMPARE(plot.position(), std::optional<double>(4.25));
    checkMark(plot, 4.25);
    f.child->positionReadout()->setText(QStringLiteral("-3.125 "));
    QTRY_COMPARE(plot.position(), std::optional<double>(-3.125));
    f.child->positionReadout()->clear();
    QTRY_VERIFY(!plot.position());
    checkNoMark(plot);
}

// The program's own polling of a simulated unit: the mark stands at the
// magnet, follows it, goes when the unit has been silent for a second and
// comes back with its next reply.
void CorrectionPlotTest::markFollowsPolling()
{
    PolledWindow w("--model R-LIN --enable none --position 5");
    QVERIFY(w.f.child->start());
    QVERIFY(w.f.child->positionTimer()->isActive());
    BreakpointEditor editor(WindowWiring::contextOf(*w.f.child), w.f.child->positionView());
    editor.positionTimer()->stop(); // ticks by hand
    const CorrectionPlot &plot = *editor.correctionPlot();
    w.tick();
    editor.tick();
    checkMark(plot, 5.0);

    w.holdMagnet(7.5);
    w.tick();
    editor.tick();
    checkMark(plot, 7.5);

    w.probe.script(QStringLiteral("RD"), QStringLiteral("TIMEOUT ERROR"));
    w.tick();
    editor.tick();
    checkMark(plot, 7.5); // a missed reply or two do not count yet
    for (int i = 0; i < 8; ++i)
        w.tick();
    editor.tick();
    QVERIFY(qobject_cast<PositionReadout *>(w.f.child->positionReadout())->isSilent());
    checkNoMark(plot);

    w.probe.script(QStringLiteral("RD"), QStringLiteral("6.5"));
    w.tick();
    editor.tick();
    checkMark(plot, 6.5);
}

void CorrectionPlotTest::paletteColours_data()
{
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor(255, 255, 255) << QColor(0, 0, 0);
    QTest::newRow("dark") << QColor(35, 35, 35) << QColor(230, 230, 230);
}

// The chart's background, texts and mark follow the palette, also when it
// changes while the editor is open; the fault colour stays readable on it.
void CorrectionPlotTest::paletteColours()
{
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    LinearityFixture f;
    f.setTable({ { 5, 5.02 }, { 3, 3.01 } }, 0);
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    CorrectionPlot &plot = *editor.correctionPlot();
    QPalette colours = editor.palette();
    colours.setColor(QPalette::Base, base);
    colours.setColor(QPalette::Text, text);
    editor.setPalette(colours);
    QCOMPARE(plot.chart()->backgroundBrush().color(), base);
    QCOMPARE(plot.rawAxis()->labelsBrush().color(), text);
    QCOMPARE(plot.deviationAxis()->titleBrush().color(), text);
    QCOMPARE(plot.positionSeries()->pen().color(), text);
    // Contrast of the fault colour with the base: at least 3 to 1.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double a = luminance(plot.faultColor()) + 0.05;
    const double b = luminance(base) + 0.05;
    QVERIFY2(std::max(a, b) / std::min(a, b) >= 3.0, qPrintable(plot.faultColor().name()));
    QCOMPARE(plot.faultLabel()->palette().color(QPalette::WindowText), plot.faultColor());
}

QTEST_MAIN(CorrectionPlotTest)
#include "tst_correctionplot.moc"
