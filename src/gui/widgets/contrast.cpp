#include "gui/widgets/contrast.h"

#include <QtMath>

namespace Contrast {
namespace {
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : qPow((channel + 0.055) / 1.055, 2.4);
}

QColor mixed(const QColor &from, const QColor &to, double share)
{
    const auto part = [share](double a, double b) { return a + (b - a) * share; };
    return QColor::fromRgbF(float(part(from.redF(), to.redF())),
                            float(part(from.greenF(), to.greenF())),
                            float(part(from.blueF(), to.blueF())));
}
} // namespace

double luminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
        + 0.0722 * linear(rgb.blueF());
}

double ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor readableOn(const QColor &preferred, const QColor &background, double minimum)
{
    if (ratio(preferred, background) >= minimum)
        return preferred.toRgb();
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    const QColor end = ratio(white, background) >= ratio(black, background) ? white : black;
    // The smallest share of the far end that reaches the minimum; the
    // contrast grows with the share, so halving the interval finds it.
    double low = 0, high = 1;
    for (int step = 0; step < 16; ++step) {
        const double middle = (low + high) / 2;
        if (ratio(mixed(preferred, end, middle), background) >= minimum)
            high = middle;
        else
            low = middle;
    }
    // Drawn with 8-bit channels: their rounding must not fall back below
    // the minimum.
    QColor found(mixed(preferred, end, high).rgb());
    const int step = end == white ? 1 : -1;
    while (ratio(found, background) < minimum && found != end)
        found = QColor(qBound(0, found.red() + step, 255), qBound(0, found.green() + step, 255),
                       qBound(0, found.blue() + step, 255));
    return found;
}

} // namespace Contrast
