#pragma once

#include <QString>
#include <functional>

class QWidget;

// Open and save dialogs for setup files (and, for saving, other files): default
// extension "qmx", the filter "*.qmx", a suggested name, a question before replacing a file, and no
// read-only file or write-protected folder accepted. Tests install a hook
// that answers in place of the dialog; the checks after it still run.
namespace FileDialogs {

enum class Kind { Open, Save };
// Receives the kind and the suggested name; returns a path, or an empty text
// for Cancel.
using Hook = std::function<QString(Kind, const QString &suggested)>;

// The chosen path, or an empty text when the user cancelled.
QString askOpen(QWidget *parent, const QString &suggested);
QString askSave(QWidget *parent, const QString &suggested);
// The same save dialog for another kind of file: `suffix` for a name typed
// without one, `filter` such as "*.log".
QString askSave(QWidget *parent, const QString &suggested, const QString &suffix,
                const QString &filter);

QString defaultSuffix(); // "qmx"
QString filter();        // "*.qmx"

// Why `path` may not be chosen (read-only file, write-protected folder);
// empty when it may.
QString refusal(const QString &path);

void setHook(Hook hook); // empty hook: real dialogs again

} // namespace FileDialogs
