#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;

// The main window's menu bar: File, Transfer, View and Help. Every menu and
// item carries its design name as object name.
class MainWindowMenus : public QObject
{
    Q_OBJECT
public:
    explicit MainWindowMenus(QMainWindow *window);

    // The item or separator called `name` ("menufileload", "sep1"); nullptr
    // when there is none.
    QAction *action(const QString &name) const { return m_actions.value(name); }
    QMenu *menu(const QString &name) const { return m_menus.value(name); }

private:
    QMenu *addMenu(const QString &name, const QString &title);
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption,
                     const QKeySequence &shortcut = QKeySequence());
    void addSeparator(QMenu *menu, const QString &name);

    QMainWindow *m_window;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
};
