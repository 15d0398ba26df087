#pragma once

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

// Message boxes. Tests install a hook that records what would be shown and
// answers it, so that no modal box blocks them.
namespace Dialogs {

// YesNo: a question whose default button is Yes; YesNoDefaultNo: one whose
// default is No, for a Yes that loses work or writes to the unit (Enter
// must not do that).
// SaveDiscardCancel: work would be lost; Cancel is the default.
enum class Kind { Message, YesNo, YesNoDefaultNo, SaveDiscardCancel };
enum class Keep { Save, Discard, Cancel };
// Receives kind, text and title; returns true for "Yes" (ignored for
// Message; for SaveDiscardCancel true is Discard, false Cancel).
using Hook = std::function<bool(Kind, const QString &text, const QString &title)>;

// OK box; an empty title gives the application title "QMX Tervane".
void showMessage(QWidget *parent, const QString &text, const QString &title = QString());
// OK boxes titled "Error" and "Warning", with their icons.
void showError(QWidget *parent, const QString &text);
void showWarning(QWidget *parent, const QString &text);
// Yes/No box; true when the user chose Yes.
bool askYesNo(QWidget *parent, const QString &text, const QString &title);
// Yes/No box with No as the default button.
bool askYesNoDefaultNo(QWidget *parent, const QString &text, const QString &title);

// Save / Discard / Cancel over work that would be lost, Cancel the default.
Keep askSaveDiscardCancel(QWidget *parent, const QString &text, const QString &title);
// An OK box that does not wait: the caller can close it (delete it) once
// what it says has passed. nullptr when a hook took it.
QMessageBox *showLater(QWidget *parent, const QString &text, const QString &title);

// A Yes/No question that does not wait for its answer: the box is modal,
// but the caller goes on, and `answered` runs with the answer once the user
// gives one. Returns the box, so that the caller can withdraw it (close it
// unanswered: disconnect it first); nullptr when a hook answered at once.
QMessageBox *askLater(QWidget *parent, const QString &text, const QString &title, Kind kind,
                      std::function<void(bool yes)> answered);

void setHook(Hook hook); // empty hook: real boxes again
QString applicationTitle();
QString errorTitle();   // "Error"
QString warningTitle(); // "Warning"
QString confirmTitle(); // "Confirm"

} // namespace Dialogs
