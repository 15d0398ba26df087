// Saves a picture of every page of the main window, for looking at the
// layout at different screen resolutions:
//   xvfb-run -s "-screen 0 1600x1200x24 -dpi 192" childshots /tmp/child-192
#include "gui/link/commloghost.h"
#include "gui/mainwindow/mainwindow.h"
#include "core/startup/session.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTabBar>

// The window works on a session without a channel: the model bits and the record below are set by
// hand, so no unit is needed to fill the pages.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/child");
    Session session;
    CommLogHost log;
    MainWindow child(session, log);
    UnitIdentity unit;
    unit.qmxtype = 0x7F;
    unit.enable = 1;
    child.document().setIdentity(unit);
    SetupRecord r;
    r.Units = QStringLiteral("MM");
    r.Offset = QStringLiteral("-12.5");
    r.QmxScale = QStringLiteral("1.0");
    r.Places = QStringLiteral("3");
    r.enableflag = QStringLiteral("PANEL");
    r.RemoteZero = QStringLiteral("USER");
    r.ZeroMode = QStringLiteral("1");
    r.LimBoundNum = QStringLiteral("10");
    r.displaymode = QStringLiteral("REL");
    r.refmag = r.dispmag = r.gapnumber = r.nummags = QStringLiteral("15");
    // Limit switches count from 1 to 5 in the record. The texts are 11 and 10 characters long, so
    // a limit box that cuts its text at some resolution shows it in the picture.
    for (int n = 1; n <= 5; ++n) {
        r.LimLo[n] = QStringLiteral("-123456.789");
        r.LimHi[n] = QStringLiteral("123456.789");
    }
    child.document().loadFromUnit(r, {});
    child.updateBoxes();
    child.positionReadout()->setText(QStringLiteral("-1234.567 "));
    child.show();
    // Indexing tabKeys() by page number needs PageCount tabs in place, so this loop runs before
    // any tab is removed. Handling the events first lets the chosen page get its layout before it
    // is grabbed.
    for (int page = 0; page < MainWindow::PageCount; ++page) {
        child.chooseTab(child.tabKeys().at(page));
        QApplication::processEvents();
        child.grab().save(QStringLiteral("%1-%2.png").arg(prefix).arg(page));
    }
    const QStringList keep {QStringLiteral("general"), QStringLiteral("rpm"),
                            QStringLiteral("limits"), QStringLiteral("multi"),
                            QStringLiteral("linear"), QStringLiteral("dualanalog")};
    // Nothing puts the removed tabs back, which is why the picture with fewer tabs comes last.
    // Names in the list that the window has no tab for do no harm.
    for (const QString &key : child.tabKeys())
        if (!keep.contains(key))
            child.removeTab(key);
    child.chooseTab(QStringLiteral("general"));
    QApplication::processEvents();
    child.grab().save(prefix + QStringLiteral("-six-tabs.png"));
    return 0;
}
