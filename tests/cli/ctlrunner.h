#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

// Runs the qmxctl executable as a user would and collects what it printed.
struct CtlResult
{
    int code = -1;
    QString out;
    QString err;

    QStringList outLines() const { return out.split(u'\n', Qt::SkipEmptyParts); }
    QStringList errLines() const { return err.split(u'\n', Qt::SkipEmptyParts); }
};

inline CtlResult runCtl(const QStringList &args, int timeoutMs = 60000,
                        const QString &workingDirectory = QString())
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(QMXCTL_PATH), args);
    CtlResult result;
    if (!process.waitForStarted() || !process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("qmxctl did not finish: ") + args.join(u' ');
        return result;
    }
    result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// Runs qmxctl with its standard output on a pseudo-terminal, as in a shell
// window; `out` holds what the terminal received.
inline CtlResult runCtlOnTerminal(const QStringList &args, int timeoutMs = 60000)
{
    CtlResult result;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        result.err = QStringLiteral("no pseudo-terminal");
        return result;
    }
    const QByteArray slave = ptsname(master);
    // Held open so that what qmxctl wrote stays readable after it ends.
    const int held = ::open(slave.constData(), O_RDWR | O_NOCTTY);
    termios raw {};
    tcgetattr(held, &raw);
    cfmakeraw(&raw);
    tcsetattr(held, TCSANOW, &raw);
    QProcess process;
    process.setStandardOutputFile(QString::fromLocal8Bit(slave));
    process.start(QStringLiteral(QMXCTL_PATH), args);
    if (process.waitForStarted() && process.waitForFinished(timeoutMs))
        result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    else
        process.kill();
    process.waitForFinished();
    QByteArray received;
    pollfd ready {master, POLLIN, 0};
    char buffer[4096];
    while (poll(&ready, 1, 200) > 0) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        received.append(buffer, n);
    }
    ::close(held);
    ::close(master);
    result.out = QString::fromLatin1(received);
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// The line options for a unit at `node` on the simulated line `device`.
inline QStringList line(const QString &device, int node)
{
    return {QStringLiteral("--port"), device, QStringLiteral("--node"), QString::number(node)};
}

// QStringList from plain literals.
inline QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromLatin1(text);
    return list;
}
