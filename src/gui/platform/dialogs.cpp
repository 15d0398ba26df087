#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace Dialogs {
namespace {
Hook &hook()
{
    static Hook h;
    return h;
}
} // namespace

QString applicationTitle()
{
    return QCoreApplication::translate("Dialogs", "QMX Tervane");
}

void showMessage(QWidget *parent, const QString &text, const QString &title)
{
    const QString caption = title.isEmpty() ? applicationTitle() : title;
    if (hook()) {
        hook()(Kind::Message, text, caption);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
    if (title == QCoreApplication::translate("Dialogs", "Error"))
        box.setIcon(QMessageBox::Critical);
    else if (title == QCoreApplication::translate("Dialogs", "Warning"))
        box.setIcon(QMessageBox::Warning);
    box.exec();
}

bool askYesNo(QWidget *parent, const QString &text, const QString &title)
{
    if (hook())
        return hook()(Kind::YesNo, text, title);
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

void setHook(Hook h)
{
    hook() = std::move(h);
}

} // namespace Dialogs
