#include "core/shared/atomicsave.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace AtomicSave {

bool write(const QString &path, const QByteArray &bytes, QString *reason)
{
    QSaveFile file(path);
    // Unbuffered, and every step checked before commit(): QSaveFile reports a
    // short write only through the returned count, and commit() still
    // replaces the target after a failed flush.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok && (file.write(bytes) != bytes.size() || !file.flush()))
        ok = false;
    if (ok)
        ok = file.error() == QFileDevice::NoError && file.commit();
    if (ok)
        return true;
    if (reason) {
        *reason = file.error() != QFileDevice::NoError
            ? file.errorString()
            : QCoreApplication::translate("AtomicSave",
                                          "not all of it could be written (is the disk full?)");
    }
    file.cancelWriting();
    return false;
}

} // namespace AtomicSave
