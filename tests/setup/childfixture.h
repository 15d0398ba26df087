#pragma once

#include "link/commloghost.h"
#include "platform/dialogs.h"
#include "setup/child.h"
#include "startup/session.h"

#include <QComboBox>
#include <QStringList>
#include <QtTest>
#include <initializer_list>
#include <memory>

// QStringList from plain literals.
inline QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromLatin1(text);
    return list;
}

// A main window on a session without a line; message boxes are recorded
// instead of shown. The log host outlives the window, as in the program.
struct ChildFixture
{
    Session session;
    CommLogHost log;
    std::unique_ptr<Child> child;
    QStringList messages; // "title|text" of every box

    explicit ChildFixture(quint16 qmxtype = 0, qint16 enable = 1)
    {
        session.connection.commport = 1;
        session.connection.baudrate = 9600;
        session.connection.nodeid = QStringLiteral("1");
        Dialogs::setHook([this](Dialogs::Kind, const QString &text, const QString &title) {
            messages << title + QLatin1Char('|') + text;
            return true;
        });
        child = std::make_unique<Child>(session, log);
        child->setQmxtype(qmxtype);
        child->setEnable(enable);
    }
    ~ChildFixture()
    {
        child.reset();
        Dialogs::setHook({});
    }

    template<class T>
    T *find(const QString &name) const
    {
        T *widget = child->findChild<T *>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    template<class T>
    T *find(const char *name) const
    {
        return find<T>(QString::fromLatin1(name));
    }

    QString status() const;
    // A user's choice of entry `index` in a list.
    static void choose(QComboBox *list, int index)
    {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
};

#include <QLabel>

inline QString ChildFixture::status() const
{
    return child->changedLabel()->text();
}
