/*
 * Launches the simulator and blocks until its first output line arrives.
 */
#include "simprocess.h"

#include <QProcess>

namespace SimProcess {
QString start(QProcess &sim, const QString &program, const QStringList &arguments)
{
    sim.start(program, arguments);
    if (!sim.waitForStarted(5000))
        return QString();
    // A partial line keeps the loop waiting, with a fresh 5 s each time.
    while (!sim.canReadLine() && sim.waitForReadyRead(5000)) {
    }
    return QString::fromLocal8Bit(sim.readLine()).trimmed();
}
} // namespace SimProcess
