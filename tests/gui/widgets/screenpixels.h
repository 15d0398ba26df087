#pragma once

#include <QBackingStore>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

// What the screen shows of a widget, against what the widget paints when it
// is asked to paint itself whole: widgets that paint only what changed must
// leave the screen as a whole paint would.
namespace ScreenPixels {

// Lets the event loop run for `ms` milliseconds, the paints that are due
// among them.
inline void settle(int ms = 24)
{
    for (int waited = 0; waited < ms; waited += 8)
        QTest::qWait(8);
}

// The window's pixels as last put on the screen, cut to the widget.
inline QImage shown(QWidget *widget)
{
    QWidget *window = widget->window();
    const qreal ratio = widget->devicePixelRatioF();
    // The raster backing store is the window's image in device pixels; the
    // offscreen platform's window grab gives only its logical size's worth.
    QImage all;
    QPaintDevice *store = window->backingStore() ? window->backingStore()->paintDevice() : nullptr;
    if (store && store->devType() == QInternal::Image)
        all = *static_cast<QImage *>(store);
    else
        all = window->screen()->grabWindow(window->winId()).toImage();
    const QRect area(widget->mapTo(window, QPoint(0, 0)) * ratio, widget->size() * ratio);
    QImage part = all.copy(area).convertToFormat(QImage::Format_RGB32);
    part.setDevicePixelRatio(ratio);
    return part;
}

inline QImage paintedWhole(QWidget *widget)
{
    QImage whole = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    whole.setDevicePixelRatio(widget->devicePixelRatioF());
    return whole;
}

// True when the screen shows what a whole paint shows, wherever the widget
// is not covered by a sibling. Saves both pictures beside the test when
// they differ, to look at, in the temporary folder.
inline bool same(QWidget *widget, const QString &name)
{
    const QImage screen = shown(widget);
    const QImage whole = paintedWhole(widget);
    const qreal ratio = widget->devicePixelRatioF();
    bool equal = screen.size() == whole.size();
    for (const QRect &visible : widget->visibleRegion()) {
        const QRect area(visible.topLeft() * ratio, visible.size() * ratio);
        for (int y = area.top(); equal && y <= area.bottom(); ++y)
            for (int x = area.left(); equal && x <= area.right(); ++x)
                equal = screen.pixel(x, y) == whole.pixel(x, y);
    }
    if (equal)
        return true;
    screen.save(QDir::temp().filePath(name + QStringLiteral("-screen.png")));
    whole.save(QDir::temp().filePath(name + QStringLiteral("-whole.png")));
    return false;
}

} // namespace ScreenPixels
