// Saves a picture of the position trend window fed with a made-up movement
// over 80 s, the limit switches polled during the last 50 s, for looking at
// it at different resolutions:
//   QT_QPA_PLATFORM=offscreen QT_FONT_DPI=192 trendshots docs/trend-192dpi.png
// A second argument "dark" shows it with a dark palette.
#include "gui/position/positiontrendwindow.h"

#include <QApplication>
#include <QtMath>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral("/tmp/trend.png");
    if (argc > 2 && QByteArray(argv[2]) == "dark") {
        QPalette dark(QColor(53, 53, 53));
        dark.setColor(QPalette::Base, QColor(35, 35, 35));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        dark.setColor(QPalette::Highlight, QColor(90, 170, 255));
        QApplication::setPalette(dark);
    }
    PositionTrendWindow window;
    window.setUnitText(QStringLiteral("Inches"));
    int limitindex = 0;
    for (int tick = 0; tick < 80 * 8; ++tick) {
        const double t = tick / 8.0;
        const double position = 5 + 3 * std::sin(t / 6) + 0.4 * std::sin(t * 1.7);
        window.addSample(tick * 125, std::round(position * 1000) / 1000);
        if (t < 30)
            continue;
        // One switch per tick, 2, 3, 4, 5, 1, ... as the main window polls.
        limitindex = (limitindex + 1) % 5;
        const bool on = limitindex == 0 ? position > 7 : limitindex == 1 ? position < 3
                                                                          : limitindex == 3;
        window.setLimitState(limitindex, on ? PositionPoller::LimitState::On
                                            : PositionPoller::LimitState::Off);
    }
    window.open();
    QApplication::processEvents();
    return window.grab().save(path) ? 0 : 1;
}
