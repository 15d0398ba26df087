#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QKeyEvent;
class QWidget;

// Gives the shortcuts of a window's menu items precedence over the keys its
// controls handle themselves (a text box's Ctrl+U or Ctrl+Z): while a control
// of the window has the focus, such a key runs the menu item, and the control
// never sees it, not even when the item is disabled.
class MenuShortcutGuard : public QObject
{
    Q_OBJECT
public:
    MenuShortcutGuard(QWidget *window, const QList<QAction *> &items);
    ~MenuShortcutGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inWindow(QObject *watched) const;
    bool isMenuKey(const QKeyEvent *key) const;

    QPointer<QWidget> m_window;
    QList<QPointer<QAction>> m_items;
};
