#include "widgets/palettes.h"

#include "gui/widgets/contrast.h"
#include "gui/widgets/limitindicator.h"

#include <QImage>
#include <QtTest>

// The limit lights keep their fixed fill colours; their rim keeps each light
// visible on a light and on a dark window.
class LimitIndicatorTest : public QObject
{
    Q_OBJECT

private slots:
    void visibleOnTheWindow_data();
    void visibleOnTheWindow();
};

void LimitIndicatorTest::visibleOnTheWindow_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("rim"); // invalid: any colour that stands out
    const QColor off(85, 0, 0), on(238, 0, 0), unpolled(0, 0, 0);
    for (const auto &[name, fill] : {std::pair{"off", off}, {"on", on}, {"not polled", unpolled}}) {
        QTest::addRow("light, %s", name) << Palettes::light() << fill << QColor(0, 0, 0);
        QTest::addRow("dark, %s", name) << Palettes::dark() << fill << QColor();
        QTest::addRow("high contrast, %s", name) << Palettes::highContrast() << fill << QColor();
    }
}

// Drawn on a window of the palette at the design's size (255 twips): the
// centre has the fixed fill, the rim stands out from the window.
void LimitIndicatorTest::visibleOnTheWindow()
{
    QFETCH(QPalette, palette);
    QFETCH(QColor, fill);
    QFETCH(QColor, rim);
    QWidget window;
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(40, 40);
    auto *light = new LimitIndicator(&window);
    light->setGeometry(10, 10, 17, 17);
    light->setColor(fill);

    const QColor background = palette.color(QPalette::Window);
    const QColor rimColour = LimitIndicator::rimColor(light->palette());
    QVERIFY(Contrast::ratio(rimColour, background) >= Contrast::GraphicMinimum);
    if (rim.isValid())
        QCOMPARE(rimColour, rim);

    const QImage image = window.grab().toImage();
    QCOMPARE(image.pixelColor(2, 2), background);
    QCOMPARE(image.pixelColor(10 + 8, 10 + 8), fill);
    // Across the left edge of the circle, on its middle row.
    double strongest = 1;
    for (int x = 9; x <= 12; ++x)
        strongest = qMax(strongest, Contrast::ratio(image.pixelColor(x, 10 + 8), background));
    QVERIFY2(strongest >= Contrast::GraphicMinimum, qPrintable(QString::number(strongest)));
}

QTEST_MAIN(LimitIndicatorTest)
#include "tst_limitindicator.moc"
