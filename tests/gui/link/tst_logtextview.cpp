// The log's text area adds rows at the top by moving the rows already drawn
// and painting only the new ones; what the screen shows must be what a
// whole paint shows, and the rows must be the text.

#include "core/link/commlog.h"
#include "gui/link/commlogwindow.h"
#include "widgets/screenpixels.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>

class LogTextViewTest : public QObject
{
    Q_OBJECT
private slots:
    void screenShowsWhatAWholePaintShows_data();
    void screenShowsWhatAWholePaintShows();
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
    QPlainTextEdit *rows = window.logText;
    for (int i = 0; i < 40; ++i)
        CommLog::addLine(&window, QStringLiteral("$1SO%1").arg(i), QStringLiteral("OK\r"));
    ScreenPixels::settle();
    if (before == QStringLiteral("scroll"))
        rows->verticalScrollBar()->setValue(5);
    if (before == QStringLiteral("right"))
        rows->horizontalScrollBar()->setValue(rows->horizontalScrollBar()->maximum());
    if (before == QStringLiteral("select")) {
        QTextCursor cursor = rows->textCursor();
        cursor.setPosition(3);
        cursor.setPosition(200, QTextCursor::KeepAnchor);
        rows->setTextCursor(cursor);
    }
    ScreenPixels::settle();

    for (int i = 0; i < lines; ++i) {
        CommLog::addLine(&window, QStringLiteral("$1RB%1").arg(i % 101), reply);
        if ((i + 1) % settleEvery == 0 || i + 1 == lines) {
            // The screen catches up with the rows within a fifth of a second.
            ScreenPixels::settle(250);
            QVERIFY(ScreenPixels::same(rows->viewport(), QStringLiteral("logtextview")));
        }
    }
    QString text = window.text();
    text.remove(QLatin1Char('\r'));
    QCOMPARE(rows->toPlainText(), text);
    QCOMPARE(rows->verticalScrollBar()->value(), 0);
}

QTEST_MAIN(LogTextViewTest)
#include "tst_logtextview.moc"
