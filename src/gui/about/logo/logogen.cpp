#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QLinearGradient>

// Draws the about box's logo: a transducer rod with its head, a ring magnet
// pointing at a scale, on a blue badge; 61 x 52 pixels, or a multiple of it.
// Not part of the build; run once to remake the pictures:
//   logogen logo.png 1 && logogen logo@2x.png 2
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int scale = argc > 2 ? QByteArray(argv[2]).toInt() : 1;
    QImage img(61 * scale, 52 * scale, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    // Rounded square badge, deep blue.
    QLinearGradient g(0, 0, 0, 52);
    g.setColorAt(0, QColor(30, 70, 150));
    g.setColorAt(1, QColor(12, 36, 96));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 60, 51), 8, 8);
    // Scale ticks along the top.
    p.setPen(QPen(QColor(200, 220, 255), 1.2));
    for (int i = 0; i <= 8; ++i) {
        const qreal x = 8 + i * 5.6;
        p.drawLine(QPointF(x, 8), QPointF(x, i % 4 == 0 ? 16 : 12.5));
    }
    // Transducer rod with its head on the left.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 240, 248));
    p.drawRoundedRect(QRectF(5, 28, 12, 12), 2, 2);
    p.drawRect(QRectF(17, 31.5, 38, 5));
    // Ring magnet, amber, and the pointer to the scale.
    p.setBrush(QColor(255, 176, 32));
    p.drawRoundedRect(QRectF(35, 24, 8, 20), 2, 2);
    QPainterPath arrow;
    arrow.moveTo(39, 18.5);
    arrow.lineTo(35.5, 22.5);
    arrow.lineTo(42.5, 22.5);
    arrow.closeSubpath();
    p.drawPath(arrow);
    p.end();
    return img.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
