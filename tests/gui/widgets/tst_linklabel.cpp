/*
 * Checks the colour arithmetic in Contrast first, then a real LinkLabel that relies on the same
 * measure. The arithmetic tests are plain tables of colours. The label tests each build a fresh
 * LinkOnWindow, so no palette, focus or signal count carries over between rows. The label's colour
 * is checked twice, once as its palette reports it and once from grabbed pixels, since a style
 * could draw something else. Activation is counted with signal spies.
 */
#include "widgets/palettes.h"

#include "gui/widgets/contrast.h"
#include "gui/widgets/linklabel.h"

#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// The web link label: readable on every palette, and a link for the keyboard
// as for the mouse.
class LinkLabelTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot once per row of the slot with the same name plus "_data", so the two
    // names must stay in step.
    void contrastRatio_data();
    void contrastRatio();
    void readableOn_data();
    void readableOn();
    void textColour_data();
    void textColour();
    void drawnInItsColour_data();
    void drawnInItsColour();
    void followsANewPalette();
    void keys_data();
    void keys();
    void click();
    void focusFrameOnlyWithFocus();
};

namespace {
QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

// A window of `palette` holding a link, as the dialogs hold theirs.
struct LinkOnWindow
{
    QWidget window;
    // Owned by `window` as its child and destroyed with it; a test must not delete it.
    LinkLabel *link;

    explicit LinkOnWindow(const QPalette &palette)
    {
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.resize(220, 40);
        link = new LinkLabel(QStringLiteral("www.brelvik.example"), &window);
        link->setAlignment(Qt::AlignCenter);
        link->setGeometry(10, 10, 200, 20);
    }
};

// The highest contrast of any pixel of `image` against `background`.
double strongestContrast(const QImage &image, const QColor &background)
{
    // 1 is the lowest ratio there is, so an image of nothing but background gives 1.
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = qMax(best, Contrast::ratio(image.pixelColor(x, y), background));
    return best;
}
} // namespace

// Reference values of the WCAG measure.
void LinkLabelTest::contrastRatio_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << rgb(0, 0, 0) << rgb(255, 255, 255) << 21.0;
    QTest::newRow("white on black") << rgb(255, 255, 255) << rgb(0, 0, 0) << 21.0;
    QTest::newRow("equal colours") << rgb(53, 53, 53) << rgb(53, 53, 53) << 1.0;
    QTest::newRow("blue on white") << rgb(0, 0, 255) << rgb(255, 255, 255) << 8.59;
    QTest::newRow("grey 767676 on white") << rgb(118, 118, 118) << rgb(255, 255, 255) << 4.54;
    QTest::newRow("blue on dark grey") << rgb(0, 0, 255) << rgb(53, 53, 53) << 1.43;
}

void LinkLabelTest::contrastRatio()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    // The table is rounded to two decimals: blue on white is 1.05 / 0.1222 = 8.593 against 8.59,
    // well inside the tolerance.
    QVERIFY2(qAbs(Contrast::ratio(a, b) - ratio) < 0.01, qPrintable(QString::number(Contrast::ratio(a, b))));
}

void LinkLabelTest::readableOn_data()
{
    QTest::addColumn<QColor>("preferred");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<bool>("kept");
    QTest::newRow("blue on white, kept") << rgb(0, 0, 255) << rgb(255, 255, 255) << 4.5 << true;
    QTest::newRow("blue on dark grey") << rgb(0, 0, 255) << rgb(53, 53, 53) << 4.5 << false;
    // About 3.1 as given: enough for an outline at 3.0, too little for text at 4.5.
    QTest::newRow("mid blue on dark grey") << rgb(42, 130, 218) << rgb(53, 53, 53) << 4.5 << false;
    QTest::newRow("yellow on white") << rgb(255, 255, 0) << rgb(255, 255, 255) << 4.5 << false;
    QTest::newRow("dark red on dark grey, outline") << rgb(85, 0, 0) << rgb(53, 53, 53) << 3.0 << false;
    // Black reaches about 5.3 on this grey, but white only about 3.9, so 4.5 can be met on the
    // darker side alone. The next row starts at about 1.5 and must therefore be darkened, not
    // lightened.
    QTest::newRow("black on mid grey, darker side") << rgb(0, 0, 0) << rgb(128, 128, 128) << 4.5 << true;
    QTest::newRow("grey on mid grey") << rgb(100, 100, 100) << rgb(128, 128, 128) << 4.5 << false;
}

// The result reaches the minimum, and no farther than rounding needs: the
// colour stays as near the preferred one as it can.
void LinkLabelTest::readableOn()
{
    QFETCH(QColor, preferred);
    QFETCH(QColor, background);
    QFETCH(double, minimum);
    QFETCH(bool, kept);
    const QColor found = Contrast::readableOn(preferred, background, minimum);
    const double ratio = Contrast::ratio(found, background);
    QVERIFY2(ratio >= minimum, qPrintable(found.name() + QLatin1Char(' ') + QString::number(ratio)));
    if (kept)
        QCOMPARE(found, preferred);
    else
        QVERIFY2(ratio < minimum + 0.3, qPrintable(found.name() + QLatin1Char(' ') + QString::number(ratio)));
}

void LinkLabelTest::textColour_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QColor>("expected"); // invalid: any colour that reads
    QTest::newRow("light: the design's blue") << Palettes::light() << rgb(0, 0, 255);
    QTest::newRow("dark, theme link 2a82da") << Palettes::dark() << QColor();
    QTest::newRow("dark, link left at blue") << Palettes::dark(rgb(0, 0, 255)) << QColor();
    // This link already has about 5.8 on the dark window, so it must come through unchanged.
    QTest::newRow("dark, light link: the theme's") << Palettes::dark(rgb(138, 180, 248)) << rgb(138, 180, 248);
    QTest::newRow("high contrast: the theme's yellow") << Palettes::highContrast() << rgb(255, 255, 0);
}

void LinkLabelTest::textColour()
{
    QFETCH(QPalette, palette);
    QFETCH(QColor, expected);
    LinkOnWindow on(palette);
    const QColor colour = on.link->palette().color(QPalette::WindowText);
    // The label's own palette holds the adjusted colour, so the expected one is worked out from
    // the window's palette.
    QCOMPARE(colour, LinkLabel::textColor(palette));
    const double ratio = Contrast::ratio(colour, palette.color(QPalette::Window));
    QVERIFY2(ratio >= Contrast::TextMinimum, qPrintable(colour.name() + QLatin1Char(' ') + QString::number(ratio)));
    // Without an exact colour, the blue and red channels are compared; white or a grey has them
    // equal and would fail.
    if (expected.isValid())
        QCOMPARE(colour, expected);
    else // a link still: more blue than red
        QVERIFY(colour.blue() > colour.red());
}

void LinkLabelTest::drawnInItsColour_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << Palettes::light();
    QTest::newRow("dark") << Palettes::dark();
    QTest::newRow("high contrast") << Palettes::highContrast();
}

// What the style draws, not only what the palette says: the underline is
// drawn in the text colour, so some pixel has the full contrast.
void LinkLabelTest::drawnInItsColour()
{
    QFETCH(QPalette, palette);
    LinkOnWindow on(palette);
    const QImage image = on.window.grab().toImage();
    // This pixel lies outside the link, whose geometry starts at (10, 10), so it is bare window.
    const QColor background = image.pixelColor(1, 1);
    QCOMPARE(background, palette.color(QPalette::Window));
    // The maximum is taken because smoothed glyph edges blend into the background and have less
    // contrast than the text colour.
    const double strongest = strongestContrast(image, background);
    QVERIFY2(strongest >= Contrast::TextMinimum, qPrintable(QString::number(strongest)));
}

// A theme changed while the program runs reaches the link.
void LinkLabelTest::followsANewPalette()
{
    LinkOnWindow on(Palettes::light());
    QCOMPARE(on.link->palette().color(QPalette::WindowText), rgb(0, 0, 255));
    // Set on the window, not on the link: the change has to arrive through palette inheritance.
    on.window.setPalette(Palettes::dark());
    QCOMPARE(on.link->palette().color(QPalette::WindowText), LinkLabel::textColor(Palettes::dark()));
    QVERIFY(Contrast::ratio(on.link->palette().color(QPalette::WindowText), rgb(53, 53, 53)) >= 4.5);
    // Going back shows that the colour is worked out from the new palette; one derived from the
    // last adjusted colour need not return to pure blue.
    on.window.setPalette(Palettes::light());
    QCOMPARE(on.link->palette().color(QPalette::WindowText), rgb(0, 0, 255));
}

void LinkLabelTest::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("activations");
    QTest::newRow("Return") << int(Qt::Key_Return) << 1;
    QTest::newRow("Enter (keypad)") << int(Qt::Key_Enter) << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << 0;
    QTest::newRow("a letter") << int(Qt::Key_W) << 0;
}

void LinkLabelTest::keys()
{
    QFETCH(int, key);
    QFETCH(int, activations);
    LinkOnWindow on(Palettes::light());
    // The policy is a set of bits, so a wider one such as Qt::StrongFocus passes too.
    QVERIFY(on.link->focusPolicy() & Qt::TabFocus);
    QSignalSpy activated(on.link, &LinkLabel::activated);
    QTest::keyClick(on.link, Qt::Key(key));
    // An exact count, so a key that activated the link twice would fail as well.
    QCOMPARE(activated.size(), activations);
}

void LinkLabelTest::click()
{
    LinkOnWindow on(Palettes::light());
    QCOMPARE(on.link->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(on.link->font().underline());
    QSignalSpy activated(on.link, &LinkLabel::activated);
    QTest::mouseClick(on.link, Qt::RightButton);
    QCOMPARE(activated.size(), 0);
    // The spy keeps counting across both clicks, so the total of 1 belongs to the left button
    // alone.
    QTest::mouseClick(on.link, Qt::LeftButton);
    QCOMPARE(activated.size(), 1);
}

// A user who reached the link by Tab sees where the focus is.
void LinkLabelTest::focusFrameOnlyWithFocus()
{
    LinkOnWindow on(Palettes::light());
    auto *other = new QLineEdit(&on.window);
    // Small and in the corner, so that it does not cover the link.
    other->setGeometry(0, 0, 5, 5);
    on.window.show();
    QApplication::setActiveWindow(&on.window);
    // A widget has the focus only while its window is active, so the focus checks below depend on
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&on.window));
    // Moves the focus off the link before the first picture, wherever activation put it.
    other->setFocus();
    const QImage without = on.link->grab().toImage();
    // The link was created before the line edit, so Tab from the edit, the last stop, wraps round
    // to it.
    QTest::keyClick(other, Qt::Key_Tab);
    QVERIFY(on.link->hasFocus());
    const QImage with = on.link->grab().toImage();
    QVERIFY(with != without);
}

// Creates the QApplication before the slots run; Palettes::light() needs its style, even in the
// data slots.
QTEST_MAIN(LinkLabelTest)
#include "tst_linklabel.moc"
