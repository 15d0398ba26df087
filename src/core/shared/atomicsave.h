#pragma once

#include <QByteArray>
#include <QString>

namespace AtomicSave {

// Replaces the file at `path` with `bytes` as a whole, or leaves it as it
// was: true on success; otherwise `reason` (when given) says why.
bool write(const QString &path, const QByteArray &bytes, QString *reason);

} // namespace AtomicSave
