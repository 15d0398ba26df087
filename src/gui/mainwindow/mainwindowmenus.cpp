#include "gui/mainwindow/mainwindowmenus.h"

#include "gui/widgets/menushortcutguard.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

MainWindowMenus::MainWindowMenus(QMainWindow *window) : QObject(window), m_window(window)
{
    QMenu *file = addMenu(QStringLiteral("menufile"), tr("&File"));
    addItem(file, QStringLiteral("menufileload"), tr("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    addItem(file, QStringLiteral("menufilesave"), tr("&Save as..."), QKeySequence(Qt::CTRL | Qt::Key_S));
    addItem(file, QStringLiteral("menucomparefile"), tr("Compa&re with File..."));
    addItem(file, QStringLiteral("menufileprint"), tr("&Print Setup..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    addItem(file, QStringLiteral("menufileexport"), tr("E&xport Setup Report..."));
    addSeparator(file, QStringLiteral("sep1"));
    addItem(file, QStringLiteral("menufileexit"), tr("E&xit"));
    addItem(file, QStringLiteral("menufilereconnect"), tr("&Reconnect"));

    QMenu *transfer = addMenu(QStringLiteral("menudisplay"), tr("&Transfer"));
    addItem(transfer, QStringLiteral("menudisplaydownload"), tr("&Download Setup Data to QMX"),
            QKeySequence(Qt::CTRL | Qt::Key_D));
    addItem(transfer, QStringLiteral("menulindown"), tr("Download &Linearity Data to QMX"),
            QKeySequence(Qt::CTRL | Qt::Key_L));
    addItem(transfer, QStringLiteral("menudisplayupload"), tr("&Upload from QMX"),
            QKeySequence(Qt::CTRL | Qt::Key_U));
    addItem(transfer, QStringLiteral("menucompareunit"), tr("&Compare with QMX"));
    addSeparator(transfer, QStringLiteral("menuverifysep"));
    addItem(transfer, QStringLiteral("menuverify"), tr("&Verify After Download"))->setCheckable(true);

    QMenu *view = addMenu(QStringLiteral("menuview"), tr("&View"));
    addItem(view, QStringLiteral("menucomm"), tr("Debug &Comm"), QKeySequence(Qt::CTRL | Qt::Key_Z))
        ->setCheckable(true);
    addItem(view, QStringLiteral("menutrend"), tr("Position &Trend"));

    QMenu *help = addMenu(QStringLiteral("menuhelp"), tr("&Help"));
    addItem(help, QStringLiteral("menuhelpreadme"), tr("&Contents"), QKeySequence(Qt::Key_F1));
    addSeparator(help, QStringLiteral("menuhelpsep"));
    addItem(help, QStringLiteral("zudwebmenu"), tr("Brelvik &Website"));
    addItem(help, QStringLiteral("menuhelpabout"), tr("&About QMX Tervane"));

    // The items' keys win over the keys the window's controls know.
    new MenuShortcutGuard(window, m_actions.values());
}

QMenu *MainWindowMenus::addMenu(const QString &name, const QString &title)
{
    QMenu *menu = m_window->menuBar()->addMenu(title);
    menu->setObjectName(name);
    m_menus.insert(name, menu);
    return menu;
}

QAction *MainWindowMenus::addItem(QMenu *menu, const QString &name, const QString &caption,
                             const QKeySequence &shortcut)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    // Shortcuts work while the window is active, whichever control has focus.
    item->setShortcutContext(Qt::WindowShortcut);
    m_actions.insert(name, item);
    return item;
}

void MainWindowMenus::addSeparator(QMenu *menu, const QString &name)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(name);
    m_actions.insert(name, separator);
}
