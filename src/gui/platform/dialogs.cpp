/*
 * Shows message and question boxes, unless a hook is installed: then the hook gets the kind, text
 * and title, and no box is built. The functions that wait run the box with exec and return after
 * the answer, while showLater and askLater return at once and leave a box on the heap that deletes
 * itself when closed. One hook serves them all and stays in force until setHook replaces it, so a
 * test has to clear it before real boxes appear again.
 */
#include "gui/platform/dialogs.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace Dialogs {
namespace {
Hook &hook()
{
    // Created on first use, so it is ready whatever the order of static initialisation in other
    // files.
    static Hook h;
    return h;
}

void show(QWidget *parent, const QString &text, const QString &title, QMessageBox::Icon icon)
{
    if (hook()) {
        hook()(Kind::Message, text, title);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

bool ask(QWidget *parent, const QString &text, const QString &title, Kind kind)
{
    if (hook())
        return hook()(kind, text, title);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(kind == Kind::YesNoDefaultNo ? QMessageBox::No : QMessageBox::Yes);
    // Esc or closing the box counts as No, even where Yes is the default button.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
} // namespace

QString applicationTitle()
{
    return QCoreApplication::translate("Dialogs", "QMX Tervane");
}

QString errorTitle()
{
    return QCoreApplication::translate("Dialogs", "Error");
}

QString warningTitle()
{
    return QCoreApplication::translate("Dialogs", "Warning");
}

QString confirmTitle()
{
    return QCoreApplication::translate("Dialogs", "Confirm");
}

void showMessage(QWidget *parent, const QString &text, const QString &title)
{
    show(parent, text, title.isEmpty() ? applicationTitle() : title, QMessageBox::NoIcon);
}

void showError(QWidget *parent, const QString &text)
{
    show(parent, text, errorTitle(), QMessageBox::Critical);
}

void showWarning(QWidget *parent, const QString &text)
{
    show(parent, text, warningTitle(), QMessageBox::Warning);
}

bool askYesNo(QWidget *parent, const QString &text, const QString &title)
{
    return ask(parent, text, title, Kind::YesNo);
}

bool askYesNoDefaultNo(QWidget *parent, const QString &text, const QString &title)
{
    return ask(parent, text, title, Kind::YesNoDefaultNo);
}

Keep askSaveDiscardCancel(QWidget *parent, const QString &text, const QString &title)
{
    // A hook answers with a single bool, so Keep::Save can't be reached through it.
    if (hook())
        return hook()(Kind::SaveDiscardCancel, text, title) ? Keep::Discard : Keep::Cancel;
    QMessageBox box(QMessageBox::Warning, title, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return Keep::Save;
    case QMessageBox::Discard:
        return Keep::Discard;
    default:
        return Keep::Cancel;
    }
}

QMessageBox *showLater(QWidget *parent, const QString &text, const QString &title)
{
    if (hook()) {
        hook()(Kind::Message, text, title);
        return nullptr;
    }
    auto *box = new QMessageBox(QMessageBox::NoIcon, title.isEmpty() ? applicationTitle() : title,
                                text, QMessageBox::Ok, parent);
    // The box is gone once closed, so a caller that keeps the pointer needs to notice that, for
    // instance with a QPointer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    return box;
}

QMessageBox *askLater(QWidget *parent, const QString &text, const QString &title, Kind kind,
                      std::function<void(bool yes)> answered)
{
    if (hook()) {
        // With a hook, answered runs before askLater returns, so it can't rely on the caller
        // having stored the result.
        const bool yes = hook()(kind, text, title);
        if (answered)
            answered(yes);
        return nullptr;
    }
    auto *box = new QMessageBox(QMessageBox::Question, title, text,
                                QMessageBox::Yes | QMessageBox::No, parent);
    box->setDefaultButton(kind == Kind::YesNoDefaultNo ? QMessageBox::No : QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    // Esc makes the escape button the clicked one, so answered then gets false. The callback is
    // tested first because calling an empty std::function throws.
    QObject::connect(box, &QDialog::finished, box, [box, answered = std::move(answered)] {
        if (answered)
            answered(box->clickedButton() == box->button(QMessageBox::Yes));
    });
    box->show();
    return box;
}

void setHook(Hook h)
{
    hook() = std::move(h);
}

} // namespace Dialogs
