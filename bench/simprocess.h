#pragma once

#include <QString>
#include <QStringList>

class QProcess;

namespace SimProcess {
// Starts qmx-sim as `sim` with `arguments` and returns the pseudo-terminal
// it serves (the first line it prints); empty when it did not start.
QString start(QProcess &sim, const QString &program, const QStringList &arguments);
}
