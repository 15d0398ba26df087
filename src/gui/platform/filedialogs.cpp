/*
 * Asks for a path to open or save, and repeats the dialog until the answer is acceptable or the
 * user cancels. An answer from the real dialog or from a hook goes through the same steps in ask:
 * withSuffix completes the name, refusal checks the file and its folder, and saving over an
 * existing file needs confirmReplace. An empty path stands for Cancel throughout and ends the
 * loop. The checks describe the file system at that moment only, so a later read or write can
 * still fail.
 */
#include "gui/platform/filedialogs.h"

#include "gui/platform/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace FileDialogs {
namespace {

Hook &hook()
{
    static Hook h;
    return h;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("FileDialogs", text);
}

// The extension a name typed without one gets, and the dialog's filter.
struct Format
{
    QString suffix;
    QString filter;
};

Format setupFiles()
{
    return {defaultSuffix(), filter()};
}

// The platform's own dialog, or the test's answer.
QString showDialog(QWidget *parent, Kind kind, const QString &suggested, const Format &format)
{
    if (hook())
        return hook()(kind, suggested);
    QFileDialog dialog(parent);
    const bool save = kind == Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(format.suffix);
    dialog.setNameFilter(format.filter);
    // Replacing is asked below, after the read-only checks.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Only an absolute suggestion sets the folder; otherwise the dialog starts in the current
    // directory with just the file name filled in.
    dialog.setDirectory(QFileInfo(suggested).isAbsolute() ? QFileInfo(suggested).absolutePath()
                                                           : QDir::currentPath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// A name typed without an extension gets the format's, unless an existing
// file to open has exactly the name typed.
QString withSuffix(Kind kind, const QString &path, const QString &suffix)
{
    // Any suffix counts, not just the format's: "part.v2" stays as it is, while "part" becomes
    // "part.qmx".
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    const QString completed = path + QLatin1Char('.') + suffix;
    // Opening "part" keeps that name only if the file exists and "part.qmx" does not; when both
    // exist, the completed name is taken.
    if (kind == Kind::Open && QFileInfo(path).isFile() && !QFileInfo::exists(completed))
        return path;
    return completed;
}

// Root may write anywhere; a file or folder without any write permission
// counts as read-only all the same.
bool writable(const QFileInfo &info)
{
    const QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isWritable() && (info.permissions() & anyWrite);
}

bool confirmReplace(QWidget *parent, const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    return Dialogs::askYesNo(parent,
                             tr("%1 already exists.\nDo you want to replace it?")
                                 .arg(QDir::toNativeSeparators(path)),
                             tr("Confirm"));
}

QString ask(QWidget *parent, Kind kind, QString suggested, const Format &format)
{
    // A refused name or a No to replacing starts another round. A hook is asked again too, so it
    // must in the end give an acceptable path or an empty one.
    for (;;) {
        const QString path = withSuffix(kind, showDialog(parent, kind, suggested, format),
                                        format.suffix);
        if (path.isEmpty())
            return QString();
        // Checked on the completed name, since that is the path returned to the caller.
        const QString why = refusal(path);
        if (!why.isEmpty())
            Dialogs::showMessage(parent, why);
        else if (kind == Kind::Open || confirmReplace(parent, path))
            return path;
        suggested = path; // the dialog comes back with the name refused
    }
}

} // namespace

QString askOpen(QWidget *parent, const QString &suggested)
{
    return ask(parent, Kind::Open, suggested, setupFiles());
}

QString askSave(QWidget *parent, const QString &suggested)
{
    return ask(parent, Kind::Save, suggested, setupFiles());
}

QString askSave(QWidget *parent, const QString &suggested, const QString &suffix,
                const QString &filter)
{
    return ask(parent, Kind::Save, suggested, Format{suffix, filter});
}

QString defaultSuffix()
{
    return QStringLiteral("qmx");
}

QString filter()
{
    return QStringLiteral("*.qmx");
}

QString refusal(const QString &path)
{
    const QFileInfo info(path);
    const QString name = QDir::toNativeSeparators(info.absoluteFilePath());
    // Tested first, because a writable folder inside a writable folder would pass all the checks
    // below.
    if (info.isDir())
        return tr("%1\nThis is a folder. Choose a file.").arg(name);
    // This holds for opening as well as saving; a file that does not exist yet is judged by its
    // folder alone.
    if (info.exists() && !writable(info))
        return tr("%1\nThis file is read-only. Choose another file.").arg(name);
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return tr("%1\nThe folder does not exist. Choose another folder.").arg(name);
    if (!writable(folder))
        return tr("%1\nThe folder is write-protected. Choose another folder.").arg(name);
    return QString();
}

void setHook(Hook h)
{
    hook() = std::move(h);
}

} // namespace FileDialogs
