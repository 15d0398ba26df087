/*
 * Paints a circle in the last colour set, asking for a repaint only when that colour changes. The
 * rim is worked out from the palette at each paint.
 */
#include "gui/widgets/limitindicator.h"

#include "gui/widgets/contrast.h"

#include <QPainter>

LimitIndicator::LimitIndicator(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void LimitIndicator::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    QWidget::update();
}

QColor LimitIndicator::rimColor(const QPalette &palette)
{
    return Contrast::readableOn(palette.color(QPalette::WindowText),
                                palette.color(QPalette::Window), Contrast::GraphicMinimum);
}

void LimitIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(rimColor(palette()), 1));
    painter.setBrush(m_color);
    // Leaves room for the 1-wide pen: a side of 16 gives an outline from 0.5 to 15.5.
    const int side = qMin(width(), height()) - 1;
    painter.drawEllipse(QRectF(0.5, 0.5, side, side));
}
