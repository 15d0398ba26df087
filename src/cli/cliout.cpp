#include "cliout.h"

#include <cstdio>
#include <unistd.h>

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

QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 0x20 || code == 0x7f)
            out += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString forStdout(const QString &text)
{
    return isTerminal(stdout) ? escaped(text) : text;
}

QString forStderr(const QString &text)
{
    return isTerminal(stderr) ? escaped(text) : text;
}

} // namespace CliOut
