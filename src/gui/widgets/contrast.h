#pragma once

#include <QColor>

// Contrast of two colours as the WCAG measure it (1 for equal colours, 21 for
// black on white), and the nearest colour that reaches a wanted contrast.
namespace Contrast {

// Text needs this much against its background to stay readable ...
constexpr double TextMinimum = 4.5;
// ... a shape's outline this much to stay visible.
constexpr double GraphicMinimum = 3.0;

// Relative luminance from 0 (black) to 1 (white).
double luminance(const QColor &color);
double ratio(const QColor &a, const QColor &b);

// `preferred` when it has `minimum` against `background`; otherwise
// `preferred` mixed towards white or black, whichever lies farther from the
// background, just far enough to reach `minimum` (or as far as it goes).
QColor readableOn(const QColor &preferred, const QColor &background, double minimum);

} // namespace Contrast
