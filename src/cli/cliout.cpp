#include "cli/cliout.h"

#include <cstdio>

namespace {
bool g_failed = false;

void write(std::FILE *stream, const QByteArray &data)
{
    if (std::fwrite(data.constData(), 1, static_cast<size_t>(data.size()), stream)
            != static_cast<size_t>(data.size())
        || std::fflush(stream) != 0) {
        if (stream == stdout)
            g_failed = true;
    }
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

} // namespace CliOut
