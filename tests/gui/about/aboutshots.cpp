// Saves pictures of the about box and the help window, for looking at them at
// different screen resolutions:
//   xvfb-run -s "-screen 0 1600x1200x24 -dpi 192" aboutshots /tmp/about-192
#include "gui/about/aboutbox.h"
#include "gui/about/helpwindow.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/about");

    AboutBox box;
    box.show();
    QTest::qWait(200);
    box.grab().save(prefix + QStringLiteral("-box.png"));

    HelpWindow help;
    help.show();
    for (const QString &page : {QStringLiteral("index.html"), QStringLiteral("editor.html"),
                                QStringLiteral("files.html"), QStringLiteral("report.html")}) {
        help.showPage(page);
        QTest::qWait(200);
        help.grab().save(prefix + QStringLiteral("-help-") + page.section(QLatin1Char('.'), 0, 0)
                         + QStringLiteral(".png"));
    }
    return 0;
}
