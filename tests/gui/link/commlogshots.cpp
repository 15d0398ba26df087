// Saves a picture of the communications log window with its text area's
// context menu open, for the manual:
//   QT_QPA_PLATFORM=offscreen QT_FONT_DPI=96 commlogshots /tmp/commlog-menu.png
#include "core/link/commlog.h"
#include "gui/link/commlogwindow.h"
#include "core/link/sessionlog.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include "gui/link/logtextview.h"
#include <QTest>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/commlog-menu.png");

    SessionLog record;
    CommLogWindow window;
    window.setSessionLog(&record);
    window.move(0, 0);
    window.show();
    const QStringList replies{QStringLiteral("$1RV|V2.31 01 QMX-RR-LA-LIN"), QStringLiteral("$1RM|mm"),
                              QStringLiteral("$1RO|0.000"), QStringLiteral("$1RL|1"),
                              QStringLiteral("$1WE|OK")};
    for (const QString &pair : replies)
        CommLog::addLine(&window, pair.section(u'|', 0, 0), pair.section(u'|', 1) + u'\r');

    // A selected reply, as the user would copy it.
    const QString rows = window.logText->toPlainText();
    window.logText->setSelection(rows.indexOf(QStringLiteral("V2.31")), rows.indexOf(QStringLiteral(" QMX-")));
    // The menu where a right click in the upper third of the text puts it.
    const QPoint click(window.logText->width() / 3, window.logText->height() / 4);
    QMenu *menu = window.createContextMenu(click);
    menu->popup(window.logText->viewport()->mapToGlobal(click));
    QTest::qWait(200);
    menu->setActiveAction(menu->actions().constLast());
    QTest::qWait(100);

    QImage shot = window.grab().toImage();
    QPainter painter(&shot);
    painter.drawPixmap(window.mapFromGlobal(menu->pos()), menu->grab());
    painter.end();
    return shot.save(path) ? 0 : 1;
}
