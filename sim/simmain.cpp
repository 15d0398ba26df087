// qmx-sim: simulated QMX units on a pseudo-terminal. Prints the device path
// as its first line, then serves until SIGINT/SIGTERM or until stdin closes.
#include "simhost.h"
#include "simoptions.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Global because a signal handler receives nothing but the signal number.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // write() may be called in a signal handler; the real shutdown is left to serve() and main().
    const char byte = 1;
    (void)!::write(g_signalPipe[1], &byte, 1);
}

void installSignals()
{
    (void)!::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // Writing to a closed pipe then fails with an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
}

// Waits for a signal or, unless told otherwise, the end of standard input.
void serve(bool watchStdin)
{
    for (;;) {
        // poll skips descriptor -1, which leaves only the signal pipe.
        pollfd fds[2] = {{g_signalPipe[0], POLLIN, 0}, {watchStdin ? 0 : -1, POLLIN, 0}};
        // A signal interrupts poll with an error; the next round finds the byte its handler wrote.
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[0].revents)
            return;
        if (fds[1].revents) {
            char buffer[256];
            const ssize_t got = ::read(0, buffer, sizeof buffer);
            // Input is discarded; only its end or a read error stops the program.
            if (got <= 0)
                return;
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    SimOptions options;
    QString error;
    if (!SimOptions::parse(args, &options, &error)) {
        std::fprintf(stderr, "qmx-sim: %s\n%s\n", qPrintable(error),
                     qPrintable(QCoreApplication::translate("qmx-sim", "Try qmx-sim --help.")));
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(SimOptions::usage()), stdout);
        return 0;
    }
    // Done before the host starts, so a signal during startup waits in the pipe until serve()
    // reads it.
    installSignals();
    std::unique_ptr<SimHost> host = SimHost::start(options, &error);
    if (!host) {
        std::fprintf(stderr, "qmx-sim: %s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(stdout, "%s\n", qPrintable(host->devicePath()));
    // Output to a pipe is buffered, and a reader waiting for the path would otherwise not get it.
    std::fflush(stdout);
    serve(!options.ignoreStdin);
    // Leaving main destroys the host, which stops its thread and closes the terminal.
    return 0;
}
