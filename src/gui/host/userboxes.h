#pragma once

#include "gui/platform/dialogs.h"

#include <QPointer>
#include <QString>
#include <QWidget>

// The one way a controller asks or tells the user: message boxes over one
// window (or over none once that window is gone).
class UserBoxes
{
public:
    explicit UserBoxes(QWidget *owner = nullptr) : m_owner(owner) {}

    QWidget *owner() const { return m_owner.data(); }

    void tell(const QString &text, const QString &title = QString()) const
    {
        Dialogs::showMessage(m_owner, text, title);
    }
    void warn(const QString &text) const { Dialogs::showWarning(m_owner, text); }
    void error(const QString &text) const { Dialogs::showError(m_owner, text); }
    // Yes/No; with `noByDefault` Enter answers No.
    bool ask(const QString &text, const QString &title, bool noByDefault) const
    {
        return noByDefault ? Dialogs::askYesNoDefaultNo(m_owner, text, title)
                           : Dialogs::askYesNo(m_owner, text, title);
    }

    // Save / Discard / Cancel over work that would be lost.
    Dialogs::Keep keep(const QString &text, const QString &title) const
    {
        return Dialogs::askSaveDiscardCancel(m_owner, text, title);
    }

private:
    QPointer<QWidget> m_owner;
};
