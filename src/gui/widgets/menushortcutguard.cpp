#include "gui/widgets/menushortcutguard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

MenuShortcutGuard::MenuShortcutGuard(QWidget *window, const QList<QAction *> &items)
    : QObject(window), m_window(window)
{
    for (QAction *item : items)
        m_items << item;
    // Watching the application covers controls created later as well.
    qApp->installEventFilter(this);
}

MenuShortcutGuard::~MenuShortcutGuard()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool MenuShortcutGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    if (!inWindow(watched) || !isMenuKey(static_cast<QKeyEvent *>(event)))
        return false;
    // A refused override lets the shortcut run; a key press that still
    // arrives (the item is disabled) is swallowed.
    event->setAccepted(type == QEvent::KeyPress);
    return true;
}

bool MenuShortcutGuard::inWindow(QObject *watched) const
{
    const auto *widget = qobject_cast<const QWidget *>(watched);
    return widget && m_window && widget->window() == m_window;
}

bool MenuShortcutGuard::isMenuKey(const QKeyEvent *key) const
{
    const QKeySequence pressed(key->keyCombination());
    for (const QPointer<QAction> &item : m_items) {
        if (item && !item->shortcut().isEmpty()
            && item->shortcut().matches(pressed) == QKeySequence::ExactMatch)
            return true;
    }
    return false;
}
