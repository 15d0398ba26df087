#pragma once

#include <QRect>

class QWidget;

// Window measures are given in twips: 1440 per inch, so 15 per pixel at
// 96 dpi. Pixels scale with the logical dpi of the widget's screen.
namespace Twips {
int toPixels(int twips, qreal logicalDpi);
int toPixels(int twips, const QWidget *widget = nullptr);
QRect rect(int left, int top, int width, int height, const QWidget *widget = nullptr);
QSize size(int width, int height, const QWidget *widget = nullptr);
} // namespace Twips
