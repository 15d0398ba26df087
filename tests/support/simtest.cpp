/*
 * Turns argument lists into simulator options or a running host, and reads a port under a deadline
 * so a silent unit cannot hang a test.
 */
#include "simtest.h"

#include <QDeadlineTimer>
#include <QIODevice>
#include <QtGlobal>

namespace SimTest {

SimOptions options(const QStringList &args)
{
    SimOptions result;
    QString error;
    if (!SimOptions::parse(args, &result, &error))
        qFatal("bad simulator options in test: %s", qPrintable(error));
    return result;
}

std::unique_ptr<SimHost> startHost(const QStringList &args)
{
    QString error;
    std::unique_ptr<SimHost> host = SimHost::start(options(args), &error);
    if (!host)
        qWarning("cannot start simulated line: %s", qPrintable(error));
    return host;
}

QByteArray readUntilCr(QIODevice &port, int timeoutMs)
{
    QByteArray got;
    QDeadlineTimer deadline(timeoutMs);
    while (!got.endsWith('\r') && !deadline.hasExpired()) {
        // Bytes already buffered are taken first, since waitForReadyRead waits for new ones; the 1
        // ms floor covers a deadline that expires after the loop check.
        if (port.bytesAvailable() > 0 || port.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            got += port.readAll();
    }
    return got;
}

QByteArray readFor(QIODevice &port, int ms)
{
    QByteArray got;
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (port.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            got += port.readAll();
    }
    // Picks up bytes already buffered that raised no new readyRead.
    return got + port.readAll();
}

} // namespace SimTest
