// The log's text area adds rows at the top by moving the rows already drawn
// and painting only the new ones; what the screen shows must be what a
// whole paint shows, and the rows must be the text.

#include "core/link/commlog.h"
#include "gui/link/commlogwindow.h"
#include "widgets/screenpixels.h"

#include "gui/link/logtextview.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <cmath>

class LogTextViewTest : public QObject
{
    Q_OBJECT
private slots:
    void screenShowsWhatAWholePaintShows_data();
    void screenShowsWhatAWholePaintShows();
    void selectAndCopy_data();
    void selectAndCopy();
    void selectionStaysWithItsRows();
    void everyRowInReachWhenScrolled();
};

void LogTextViewTest::screenShowsWhatAWholePaintShows_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("settleEvery"); // lines between two looks at the screen
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("before"); // what happens first

    QTest::newRow("first rows, one at a time") << 8 << 1 << QStringLiteral("OK\r") << QString();
    QTest::newRow("the scroll bar appears") << 40 << 3 << QStringLiteral("1.2345\r") << QString();
    QTest::newRow("full log, cut at the end") << 100 << 5 << QStringLiteral("12.345\r") << QString();
    QTest::newRow("many rows at a time") << 100 << 23 << QStringLiteral("12.345\r") << QString();
    QTest::newRow("long replies: the cut end in view")
        << 20 << 2 << QString(900, QLatin1Char('x')) + QLatin1Char('\r') << QString();
    QTest::newRow("scrolled down first") << 30 << 6 << QStringLiteral("OK\r") << QStringLiteral("scroll");
    QTest::newRow("scrolled right first") << 30 << 6 << QStringLiteral("OK\r") << QStringLiteral("right");
    QTest::newRow("with a selection") << 30 << 6 << QStringLiteral("OK\r") << QStringLiteral("select");
}

void LogTextViewTest::screenShowsWhatAWholePaintShows()
{
    QFETCH(int, lines);
    QFETCH(int, settleEvery);
    QFETCH(QString, reply);
    QFETCH(QString, before);
    CommLogWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    LogTextView *rows = window.logText;
    for (int i = 0; i < 40; ++i)
        CommLog::addLine(&window, QStringLiteral("$1SO%1").arg(i), QStringLiteral("OK\r"));
    ScreenPixels::settle();
    if (before == QStringLiteral("scroll"))
        rows->verticalScrollBar()->setValue(5);
    if (before == QStringLiteral("right"))
        rows->horizontalScrollBar()->setValue(rows->horizontalScrollBar()->maximum());
    if (before == QStringLiteral("select")) {
        rows->setSelection(3, 200);
    }
    ScreenPixels::settle();

    for (int i = 0; i < lines; ++i) {
        CommLog::addLine(&window, QStringLiteral("$1RB%1").arg(i % 101), reply);
        if ((i + 1) % settleEvery == 0 || i + 1 == lines) {
            // The screen catches up with the rows within the view's lag.
            ScreenPixels::settle(LogTextView::CatchUpMs + 50);
            QVERIFY(ScreenPixels::same(rows->viewport(), QStringLiteral("logtextview")));
        }
    }
    QString text = window.text();
    text.remove(QLatin1Char('\r'));
    QCOMPARE(rows->toPlainText(), text);
    QCOMPARE(rows->verticalScrollBar()->value(), 0);
}

namespace {

// The point of the area at the start of column `column` of row `row`, a
// little inside the row.
QPoint at(const LogTextView &view, int row, int column)
{
    const QFontMetricsF metrics(view.font());
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('0'));
    return QPoint(int(4 + column * advance + 0.5), 4 + row * QFontMetrics(view.font()).height() + 3);
}

} // namespace

void LogTextViewTest::selectAndCopy_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("copied");
    QTest::newRow("drag within a row") << QStringLiteral("drag 0 1 0 5") << QStringLiteral("bbb ");
    QTest::newRow("drag over rows") << QStringLiteral("drag 0 5 2 2") << QStringLiteral("12\ncc dd\nee");
    QTest::newRow("drag upwards") << QStringLiteral("drag 2 2 0 5") << QStringLiteral("12\ncc dd\nee");
    QTest::newRow("shift-click extends") << QStringLiteral("shift 1 3 1 5") << QStringLiteral("dd");
    QTest::newRow("double click: a word") << QStringLiteral("double 1 4") << QStringLiteral("dd");
    QTest::newRow("select all") << QStringLiteral("all") << QStringLiteral("abbb 12\ncc dd\neeee");
    QTest::newRow("a click selects nothing") << QStringLiteral("drag 1 2 1 2") << QString();
}

// The rows are read-only but can be selected and copied as in any text
// area: by dragging, shift-click, double click and Ctrl+A, then Ctrl+C or
// the context menu's "Copy".
void LogTextViewTest::selectAndCopy()
{
    QFETCH(QString, gesture);
    QFETCH(QString, copied);
    LogTextView view;
    view.resize(300, 200);
    view.setPlainText(QStringLiteral("abbb 12\ncc dd\neeee"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    const QStringList g = gesture.split(QLatin1Char(' '));
    auto place = [&](int i) { return at(view, g.at(i).toInt(), g.at(i + 1).toInt()); };
    QWidget *area = view.viewport();
    if (g.first() == QStringLiteral("drag")) {
        QTest::mousePress(area, Qt::LeftButton, {}, place(1));
        QTest::mouseMove(area, place(3));
        QTest::mouseRelease(area, Qt::LeftButton, {}, place(3));
    } else if (g.first() == QStringLiteral("shift")) {
        QTest::mouseClick(area, Qt::LeftButton, {}, place(1));
        QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, place(3));
    } else if (g.first() == QStringLiteral("double")) {
        QTest::mouseDClick(area, Qt::LeftButton, {}, place(1));
    } else {
        QTest::keySequence(&view, QKeySequence::SelectAll);
    }
    QCOMPARE(view.selectedText(), copied);
    QScopedPointer<QMenu> menu(view.createStandardContextMenu(&view));
    QCOMPARE(menu->actions().first()->isEnabled(), !copied.isEmpty());
    QTest::keySequence(&view, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), copied.isEmpty() ? QStringLiteral("before") : copied);
    QCOMPARE(view.toPlainText(), QStringLiteral("abbb 12\ncc dd\neeee"));
}

// New rows push the selected rows down, and a cut takes what it cuts out of
// the selection with it.
void LogTextViewTest::selectionStaysWithItsRows()
{
    LogTextView view;
    view.setPlainText(QStringLiteral("row one\nrow two\n"));
    view.setSelection(4, 11); // "one\nrow"
    view.prependRows(QStringLiteral("new a\nnew b\n"), 1000);
    QCOMPARE(view.selectedText(), QStringLiteral("one\nrow"));
    view.prependRows(QStringLiteral("newest\n"), 25); // cuts into "row one"
    QCOMPARE(view.toPlainText(), QStringLiteral("newest\nnew a\nnew b\nrow on"));
    QCOMPARE(view.selectedText(), QStringLiteral("on"));
}

// The scroll ranges may lag a full log's row or two behind while nobody
// scrolls; as soon as the user does, the last row and the end of the
// widest row are in reach.
void LogTextViewTest::everyRowInReachWhenScrolled()
{
    LogTextView view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QStringList rows;
    for (int i = 0; i < 40; ++i)
        rows << QStringLiteral("row %1").arg(i);
    view.setPlainText(rows.join(QLatin1Char('\n')));
    // Long and short rows in turn, the text cut at a fixed length: the
    // number of rows goes up and down by one or two.
    for (int i = 0; i < 12; ++i) {
        view.prependRows(QString(i % 3 == 0 ? 60 : 3, QLatin1Char('x')) + QLatin1Char('\n'), 300);
        QTest::qWait(LogTextView::CatchUpMs / 4);
    }
    QTest::qWait(LogTextView::CatchUpMs + 50);
    const int rowHeight = QFontMetrics(view.font()).height();
    const QString text = view.toPlainText();
    const int count = int(text.count(QLatin1Char('\n'))) + 1;
    int widest = 0;
    for (const QString &row : text.split(QLatin1Char('\n')))
        widest = std::max(widest, int(row.size()));
    const qreal advance = QFontMetricsF(view.font()).horizontalAdvance(QLatin1Char('0'));

    QScrollBar *down = view.verticalScrollBar();
    QVERIFY(down->maximum() > 0);
    // The ranges lag as they may: a row's height short of the rows.
    down->setRange(0, down->maximum() - rowHeight);
    down->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(down->maximum(), 8 + count * rowHeight - view.viewport()->height());
    QCOMPARE(down->value(), down->maximum());
    QScrollBar *across = view.horizontalScrollBar();
    across->setRange(0, across->maximum() - rowHeight);
    across->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(across->maximum(), 8 + int(std::ceil(widest * advance)) - view.viewport()->width());
    QCOMPARE(across->value(), across->maximum());
    // Any other step goes where it went, in the exact range.
    const int exact = down->maximum();
    const int stale = exact - rowHeight;
    down->setRange(0, stale);
    down->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(down->maximum(), exact);
    QCOMPARE(down->value(), stale - down->singleStep());
}

QTEST_MAIN(LogTextViewTest)
#include "tst_logtextview.moc"
