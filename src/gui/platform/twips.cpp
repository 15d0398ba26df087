/*
 * Converts twips to whole pixels with the widget's vertical dpi, else the primary screen's, else
 * 96 when there is neither.
 */
#include "gui/platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace Twips {

int toPixels(int twips, qreal logicalDpi)
{
    // Rounds to the nearest pixel: 100 twips at 96 dpi are 6.67, so 7.
    return static_cast<int>(std::lround(twips * logicalDpi / 1440.0));
}

int toPixels(int twips, const QWidget *widget)
{
    qreal dpi = 96.0;
    if (widget)
        dpi = widget->logicalDpiY();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchY();
    return toPixels(twips, dpi);
}

QRect rect(int left, int top, int width, int height, const QWidget *widget)
{
    // Each measure is rounded by itself, not the right and bottom edges.
    return QRect(toPixels(left, widget), toPixels(top, widget), toPixels(width, widget),
                 toPixels(height, widget));
}

QSize size(int width, int height, const QWidget *widget)
{
    return QSize(toPixels(width, widget), toPixels(height, widget));
}

} // namespace Twips
