#pragma once

#include <QString>
#include <functional>

class QWidget;

// Message boxes. Tests install a hook that records what would be shown and
// answers it, so that no modal box blocks them.
namespace Dialogs {

enum class Kind { Message, YesNo };
// Receives kind, text and title; returns true for "Yes" (ignored for Message).
using Hook = std::function<bool(Kind, const QString &text, const QString &title)>;

// OK box; an empty title gives the application title "QMX Tervane".
void showMessage(QWidget *parent, const QString &text, const QString &title = QString());
// Yes/No box; true when the user chose Yes.
bool askYesNo(QWidget *parent, const QString &text, const QString &title);

void setHook(Hook hook); // empty hook: real boxes again
QString applicationTitle();

} // namespace Dialogs
