/*
 * Checks how the read-out of a real main window fits its text: at the design size if there is
 * room, else in a smaller font, else with its middle cut out. One window is made in initTestCase
 * and shared by all tests, so a test that resizes or watches the read-out puts it back afterwards.
 * What the widget reports through shownText() and shownFont() is compared with the expected fit,
 * then inkOf() measures the pixels it paints. The later tests cover refitting, skipped repaints
 * and partial repaints.
 */
#include "mainwindow/mainwindowfixture.h"

#include "core/position/positionformat.h"
#include "widgets/paintcounter.h"
#include "gui/widgets/positionreadout.h"
#include "widgets/screenpixels.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace {
enum class Drawn { DesignSize, Smaller, Elided };

// Columns of the read-out's inside that hold text: pixels nearer the text
// colour than the background, in device pixels.
struct Ink
{
    // -1 means that no ink was seen. Ask found() before width(): without ink the width comes out
    // as -1 - (-1) + 1 = 1, not 0.
    int left = -1;
    int right = -1;
    bool found() const { return left >= 0; }
    int width() const { return right - left + 1; }
};

// grab() renders the label anew, so this measures a whole paint and not what earlier partial
// paints left on the screen.
Ink inkOf(QLabel *label)
{
    const QImage image = label->grab().toImage();
    // At 192 dpi the image has two pixels for each layout pixel, so the layout rectangle must be
    // scaled before it can index the image.
    const qreal ratio = image.devicePixelRatio();
    const QRect inside(label->contentsRect().topLeft() * ratio,
                       label->contentsRect().size() * ratio);
    // Red alone tells text from background: lookAfterChanges expects 192 for the one and 128 for
    // the other, and the limit of 160 lies halfway.
    Ink ink;
    for (int x = inside.left(); x <= inside.right(); ++x)
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            if (qRed(image.pixel(x, y)) > 160) {
                // Columns are visited from left to right, so the first hit fixes left and each
                // later one moves right. One hit settles a column.
                if (!ink.found())
                    ink.left = x;
                ink.right = x;
                break;
            }
    return ink;
}
} // namespace
// addColumn and QFETCH can carry the enum only as a known metatype.
Q_DECLARE_METATYPE(Drawn)

// The read-out of the main window, run once at 96 and once at 192 dpi.
class PositionReadoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeTextVisible_data();
    void wholeTextVisible();
    void lookAfterChanges();
    void paintsOnlyChanges();
    void partialPaintsLeaveWholeText_data();
    void partialPaintsLeaveWholeText();

private:
    // A failed QCOMPARE or QVERIFY returns from the helper alone, so a caller that wants to stop
    // must ask currentTestFailed().
    void verifyDrawn(const QString &text, Drawn drawn);
    void verifyInk();

    std::unique_ptr<MainWindowFixture> m_f;
    PositionReadout *m_readout = nullptr;
};

void PositionReadoutTest::initTestCase()
{
    // The run at 192 dpi must not quietly run at 96.
    const int dpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
    // An unset variable reads as 0 and skips the check; 192 asks for a ratio of 192 / 96 = 2. A
    // failure in initTestCase keeps the other tests from running.
    if (dpi > 0)
        QCOMPARE(qApp->devicePixelRatio(), dpi / 96.0);
    qInfo("device pixel ratio %g", qApp->devicePixelRatio());
    m_f = std::make_unique<MainWindowFixture>();
    m_f->child->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->child.get()));
    // The cast gives null if the window's read-out is another kind of widget, which the next check
    // turns into a failure.
    m_readout = qobject_cast<PositionReadout *>(m_f->child->positionReadout());
    QVERIFY(m_readout);
}

// The read-out holds 10 characters of its monospaced font at the design
// size and about 25 at the smallest size (the trailing space included).
void PositionReadoutTest::wholeTextVisible_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("places");
    QTest::addColumn<Drawn>("drawn");
    const auto row = [](const char *reply, const char *places, Drawn drawn) {
        QTest::addRow("%s, %s places", reply, places)
            << QString::fromLatin1(reply) << QString::fromLatin1(places) << drawn;
    };
    row("12.3456", "3", Drawn::DesignSize);              // "12.346 "
    row("-0.5", "2", Drawn::DesignSize);                 // "-0.50 "
    // The limit lies between this row and the next: "-12.34568 " has 10 characters and just fits,
    // one more decimal makes 11 and needs a smaller font.
    row("-12.345678", "5", Drawn::DesignSize);           // "-12.34568 "
    row("-12.345678", "6", Drawn::Smaller);              // "-12.345678 "
    row("-12345.678", "0", Drawn::DesignSize);           // "-12346. "
    row("-1234.5678", "3", Drawn::DesignSize);           // "-1234.568 "
    row("-12345.678", "3", Drawn::Smaller);              // "-12345.678 "
    row("-12345.678", "6", Drawn::Smaller);              // "-12345.678000 "
    row("12345.678", "6", Drawn::Smaller);
    row("-123456789012.345678", "6", Drawn::Smaller);    // 21 characters
    row("-1234567890123.4567", "6", Drawn::Smaller);     // 22 characters
    // From here to the last -1e300 row the text outgrows even the smallest font, be it through
    // digits before the point or, as for "5" with 30 places, behind it.
    row("-1234567890123456789", "6", Drawn::Elided);     // 27 characters
    row("-123456789012.345678", "12", Drawn::Elided);
    row("-12.345678", "30", Drawn::Elided);
    row("5", "30", Drawn::Elided);
    row("-1e300", "0", Drawn::Elided);
    row("-1e300", "30", Drawn::Elided);
    row("0", "0", Drawn::DesignSize);
}

void PositionReadoutTest::wholeTextVisible()
{
    QFETCH(QString, reply);
    QFETCH(QString, places);
    QFETCH(Drawn, drawn);
    // Each row must be a reply that readout() can turn into a text, since the result is
    // dereferenced at once.
    const QString text = *PositionFormat::readout(reply, places);
    m_readout->setText(text);
    QCOMPARE(m_readout->text(), text); // what the breakpoint editor reads

    const QString shown = m_readout->shownText();
    const QFont font = m_readout->shownFont();
    // Passing the read-out as paint device makes the metrics use its resolution.
    QVERIFY2(QFontMetricsF(font, m_readout).horizontalAdvance(shown) <= m_readout->textWidth(),
             qPrintable(shown));
    QVERIFY(font.pointSizeF() >= PositionReadout::MinimumPointSize);
    QCOMPARE(font.family(), m_readout->font().family());
    QVERIFY(font.bold());
    verifyDrawn(text, drawn);
    // verifyDrawn may have failed and returned; measuring the ink would then only add a second
    // failure.
    if (!QTest::currentTestFailed())
        verifyInk();
}

void PositionReadoutTest::verifyDrawn(const QString &text, Drawn drawn)
{
    const QString shown = m_readout->shownText();
    const QFont font = m_readout->shownFont();
    if (drawn == Drawn::DesignSize) {
        QCOMPARE(font.pointSizeF(), PositionReadout::DesignPointSize);
        QCOMPARE(shown, text);
    } else if (drawn == Drawn::Smaller) {
        QCOMPARE(shown, text);
        QVERIFY(font.pointSizeF() < PositionReadout::DesignPointSize);
        // No smaller than needed.
        QFont larger = font;
        // The next size up must already be too wide, or the fit went down one step too many.
        larger.setPointSizeF(font.pointSizeF() + PositionReadout::Step);
        QVERIFY(QFontMetricsF(larger, m_readout).horizontalAdvance(text) > m_readout->textWidth());
    } else {
        QCOMPARE(font.pointSizeF(), PositionReadout::MinimumPointSize);
        // The part before the ellipsis must be the start of the text and the part after it the
        // end. A mark at 0 would leave nothing of the start.
        const int mark = shown.indexOf(QChar(0x2026));
        QVERIFY2(mark > 0, qPrintable(shown));
        QVERIFY(text.startsWith(shown.left(mark)));
        QVERIFY(text.endsWith(shown.mid(mark + 1)));
        QCOMPARE(shown.at(0), text.at(0)); // the sign
        // Both ends keep digits, and no more is cut than needed.
        QVERIFY(shown.mid(mark + 1).trimmed().size() >= 5);
        // The count includes the mark and the trailing space.
        QVERIFY(shown.size() >= 20);
    }
}

// What is painted: the ink of the shown text, from its first character to
// its last, lies inside the box with a gap on the left.
void PositionReadoutTest::verifyInk()
{
    const QString shown = m_readout->shownText();
    const QFontMetricsF metrics(m_readout->shownFont(), m_readout);
    const qreal ratio = m_readout->devicePixelRatioF();
    const Ink ink = inkOf(m_readout);
    QVERIFY(ink.found());
    QVERIFY2(ink.left > m_readout->contentsRect().left() * ratio,
             qPrintable(QStringLiteral("ink from %1").arg(ink.left)));
    // The trailing space leaves no ink, so it is trimmed before measuring. The tolerance is 3
    // layout pixels, which makes 6 device pixels at 192 dpi.
    const qreal glyphs = metrics.boundingRect(shown.trimmed()).width() * ratio;
    QVERIFY2(qAbs(ink.width() - glyphs) <= 3 * ratio,
             qPrintable(QStringLiteral("ink %1 wide, text %2").arg(ink.width()).arg(glyphs)));
}

// A narrower box or a larger design font is fitted again; an empty read-out
// draws nothing; the design look stays.
void PositionReadoutTest::lookAfterChanges()
{
    const QString text = QStringLiteral("-1234.567 ");
    m_readout->setText(text);
    QCOMPARE(m_readout->shownFont().pointSizeF(), PositionReadout::DesignPointSize);
    const QSize size = m_readout->size();
    // The ten characters need more than two thirds of the box at the design size. Multiplying
    // first matters, since 2 / 3 alone is 0 in integers.
    m_readout->resize(size.width() * 2 / 3, size.height());
    QVERIFY(m_readout->shownFont().pointSizeF() < PositionReadout::DesignPointSize);
    QCOMPARE(m_readout->shownText(), text);
    // Besides showing that the font grows back, this restores the size for the tests that follow.
    m_readout->resize(size);
    QCOMPARE(m_readout->shownFont().pointSizeF(), PositionReadout::DesignPointSize);

    m_readout->clear();
    QVERIFY(!inkOf(m_readout).found());
    // The limit in inkOf() rests on these two colours and has to move with them.
    QCOMPARE(m_readout->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    QCOMPARE(m_readout->palette().color(QPalette::Window), QColor(128, 0, 0));
    QVERIFY(m_readout->autoFillBackground());
}

// Every tick sets the text; the same position again draws nothing.
void PositionReadoutTest::paintsOnlyChanges()
{
    PaintCounter counter;
    m_readout->setText(QStringLiteral("-12.345678 "));
    // Lets the first paint happen before the counter is installed, or it would be counted as a
    // repaint.
    QTest::qWait(50);
    m_readout->installEventFilter(&counter);
    for (int tick = 0; tick < 3; ++tick) {
        m_readout->setText(QStringLiteral("-12.345678 "));
        // Gives a requested paint time to arrive; without the wait the count could be 0 merely
        // because the event loop never ran.
        QTest::qWait(20);
    }
    QCOMPARE(counter.paints, 0);
    // One changed digit must paint, which also proves that the counter sees paints at all.
    m_readout->setText(QStringLiteral("-12.345679 "));
    QTRY_VERIFY(counter.paints > 0);
    m_readout->removeEventFilter(&counter);
}

void PositionReadoutTest::partialPaintsLeaveWholeText_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("last digit") << QStringList {QStringLiteral("1.2345 "), QStringLiteral("1.2346 ")};
    QTest::newRow("sign and length change")
        << QStringList {QStringLiteral("9.9999 "), QStringLiteral("10.0000 "), QStringLiteral("-0.0001 "),
                        QStringLiteral("0.0000 ")};
    QTest::newRow("shorter, then blank")
        << QStringList {QStringLiteral("-1234.567 "), QStringLiteral("4.567 "), QString(),
                        QStringLiteral("1.000 ")};
    // The font size changes between these texts, so even a character that stays the same has to be
    // drawn again.
    QTest::newRow("smaller font, then elided")
        << QStringList {QStringLiteral("1.000 "), QStringLiteral("-123456789012.123456 "),
                        QStringLiteral("-123456789012345678901234567890.12345 "), QStringLiteral("2.000 ")};
}

// showText marks only the changed characters; the box must still end up
// as a whole paint of the new text.
void PositionReadoutTest::partialPaintsLeaveWholeText()
{
    QFETCH(QStringList, texts);
    for (const QString &text : texts) {
        // The texts follow one another in the same box without clearing, so a remnant of the
        // former text would show up in the comparison.
        m_readout->showText(text);
        QCOMPARE(m_readout->text(), text);
        ScreenPixels::settle();
        QVERIFY2(ScreenPixels::same(m_readout, QStringLiteral("readout")), qPrintable(text));
    }
}

QTEST_MAIN(PositionReadoutTest)
#include "tst_positionreadout.moc"
