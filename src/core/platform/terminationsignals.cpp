/*
 * Carries a Unix signal into the event loop through a socket pair: onSignal() writes a byte to one
 * end, the notifier on the other wakes the loop, and onReadable() takes the byte and emits. The
 * pair is global because a signal handler is given no object.
 */
#include "core/platform/terminationsignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
// The handler may only write a byte; the event loop reads it.
int g_pipe[2] = {-1, -1};
} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
#ifdef Q_OS_UNIX
    // Without a pair no handler is installed, so both signals keep their earlier effect.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::onReadable);
    struct sigaction action = {};
    action.sa_handler = &TerminationSignals::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
#endif
}

TerminationSignals::~TerminationSignals()
{
#ifdef Q_OS_UNIX
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    // The notifier must go before the descriptor it watches is closed.
    delete m_notifier;
    for (int &fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
#endif
}

void TerminationSignals::onSignal(int number)
{
#ifdef Q_OS_UNIX
    const char byte = char(number);
    (void)!::write(g_pipe[0], &byte, 1);
#else
    Q_UNUSED(number)
#endif
}

void TerminationSignals::onReadable()
{
#ifdef Q_OS_UNIX
    char byte = 0;
    (void)!::read(g_pipe[1], &byte, 1);
#endif
    emit terminationRequested();
}
