/*
 * Sends all output through one helper that flushes after each write. A failed write to stdout
 * raises a flag that nothing here lowers again, so a caller can ask once at the end.
 */
#include "cli/cliout.h"

#include "core/link/sessionlog.h"

#include <cstdio>
#include <unistd.h>

namespace {
bool g_failed = false;

void write(std::FILE *stream, const QByteArray &data)
{
    // The flush is tested too: a full disk may show only when buffered bytes are really written.
    if (std::fwrite(data.constData(), 1, static_cast<size_t>(data.size()), stream)
            != static_cast<size_t>(data.size())
        || std::fflush(stream) != 0) {
        if (stream == stdout)
            g_failed = true;
    }
}

bool isTerminal(std::FILE *stream)
{
    return isatty(fileno(stream)) == 1;
}
} // namespace

namespace CliOut {

void line(const QString &text)
{
    write(stdout, (text + QLatin1Char('\n')).toLocal8Bit());
}

void bytes(const QByteArray &data)
{
    write(stdout, data);
}

void error(const QString &text)
{
    write(stderr, (QStringLiteral("qmxctl: ") + text + QLatin1Char('\n')).toLocal8Bit());
}

bool stdoutFailed()
{
    return g_failed;
}

QString forStdout(const QString &text)
{
    return isTerminal(stdout) ? SessionLog::escaped(text) : text;
}

QString forStderr(const QString &text)
{
    return isTerminal(stderr) ? SessionLog::escaped(text) : text;
}

} // namespace CliOut
