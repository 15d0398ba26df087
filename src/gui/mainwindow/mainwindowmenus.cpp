/*
 * Fills the main window's menu bar once, from the constructor, and leaves a pointer to each item
 * in a public member, through which other code can reach it. The three creators share addMenu(),
 * addItem() and addSeparator(), which attach the object names; addItem() also collects the items
 * in m_items. The MenuShortcutGuard works on that list, so it is built after the creators have
 * run. The menus own the items; the members only refer to them.
 */
#include "gui/mainwindow/mainwindowmenus.h"

#include "gui/widgets/menushortcutguard.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

MainWindowMenus::MainWindowMenus(QMainWindow *window) : QObject(window), m_window(window)
{
    // The order of these calls is the order on the bar: File, Transfer, then View and Help.
    createFile();
    createTransfer();
    createViewAndHelp();
    // The items' keys win over the keys the window's controls know.
    new MenuShortcutGuard(window, m_items);
}

// Each access key is used once within its menu.
void MainWindowMenus::createFile()
{
    QMenu *file = addMenu(QStringLiteral("menufile"), tr("&File"));
    open = addItem(file, QStringLiteral("menufileload"), tr("&Open..."),
                   QKeySequence(Qt::CTRL | Qt::Key_O));
    saveAs = addItem(file, QStringLiteral("menufilesave"), tr("&Save as..."),
                     QKeySequence(Qt::CTRL | Qt::Key_S));
    compareFile = addItem(file, QStringLiteral("menucomparefile"), tr("Co&mpare with File..."));
    print = addItem(file, QStringLiteral("menufileprint"), tr("&Print Setup..."),
                    QKeySequence(Qt::CTRL | Qt::Key_P));
    exportReport = addItem(file, QStringLiteral("menufileexport"),
                           tr("Expor&t Setup Report..."));
    addSeparator(file, QStringLiteral("sep1"));
    reconnect = addItem(file, QStringLiteral("menufilereconnect"), tr("&Reconnect"));
    exit = addItem(file, QStringLiteral("menufileexit"), tr("E&xit"));
}

void MainWindowMenus::createTransfer()
{
    QMenu *transfer = addMenu(QStringLiteral("menudisplay"), tr("&Transfer"));
    download = addItem(transfer, QStringLiteral("menudisplaydownload"),
                       tr("&Download Setup Data to QMX"), QKeySequence(Qt::CTRL | Qt::Key_D));
    // D is taken by the item above, both as access key and with Ctrl, so this one uses L for both.
    linearityDownload = addItem(transfer, QStringLiteral("menulindown"),
                                tr("Download &Linearity Data to QMX"),
                                QKeySequence(Qt::CTRL | Qt::Key_L));
    upload = addItem(transfer, QStringLiteral("menudisplayupload"), tr("&Upload from QMX"),
                     QKeySequence(Qt::CTRL | Qt::Key_U));
    compareUnit = addItem(transfer, QStringLiteral("menucompareunit"), tr("&Compare with QMX"));
    addSeparator(transfer, QStringLiteral("menuverifysep"));
    verify = addItem(transfer, QStringLiteral("menuverify"), tr("&Verify After Download"));
    // Starts unchecked and flips itself each time it is triggered.
    verify->setCheckable(true);
}

void MainWindowMenus::createViewAndHelp()
{
    QMenu *view = addMenu(QStringLiteral("menuview"), tr("&View"));
    debugComm = addItem(view, QStringLiteral("menucomm"), tr("Debug &Comm"),
                        QKeySequence(Qt::CTRL | Qt::Key_Z));
    debugComm->setCheckable(true);
    trend = addItem(view, QStringLiteral("menutrend"), tr("Position &Trend"));

    QMenu *help = addMenu(QStringLiteral("menuhelp"), tr("&Help"));
    helpContents = addItem(help, QStringLiteral("menuhelpreadme"), tr("&Contents"),
                           QKeySequence(Qt::Key_F1));
    addSeparator(help, QStringLiteral("menuhelpsep"));
    website = addItem(help, QStringLiteral("zudwebmenu"), tr("Brelvik &Website"));
    about = addItem(help, QStringLiteral("menuhelpabout"), tr("&About QMX Tervane"));
}

QMenu *MainWindowMenus::addMenu(const QString &name, const QString &title)
{
    // menuBar() creates the bar if the window has none yet; the bar owns the new menu.
    QMenu *menu = m_window->menuBar()->addMenu(title);
    menu->setObjectName(name);
    return menu;
}

// Without a shortcut argument the empty default sequence applies, and the item is reached through
// its menu only.
QAction *MainWindowMenus::addItem(QMenu *menu, const QString &name, const QString &caption,
                                  const QKeySequence &shortcut)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    // Shortcuts work while the window is active, whichever control has focus.
    item->setShortcutContext(Qt::WindowShortcut);
    // An item missing from this list would be unknown to the guard and to items().
    m_items << item;
    return item;
}

void MainWindowMenus::addSeparator(QMenu *menu, const QString &name)
{
    // Qt makes the separator an action too, so it can carry a name, but it stays out of m_items.
    menu->addSeparator()->setObjectName(name);
}
