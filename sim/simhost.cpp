/*
 * Serves a simulated line on a pseudo-terminal from a worker thread. run() sleeps until bytes
 * arrive, a reply falls due or wake() writes to the pipe. Incoming bytes are cut into requests at
 * each CR, answered by the line, timed by the outbox and written by flush(). The mutex guards what
 * the worker shares with the public methods, and only the worker makes the line vanish while it
 * runs.
 */
#include "simhost.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <unistd.h>

namespace {

constexpr int maxRequestBytes = 4096; // a runaway client must not eat memory
constexpr int maxUnsentBytes = 65536;

} // namespace

SimHost::SimHost(const SimOptions &options)
    : m_options(options), m_line(options), m_outbox(options.wireMs(1))
{
}

// Returns null with the reason in *error when the terminal or the pipe cannot be made; the
// destructor then releases whatever was opened, as no thread is running yet.
std::unique_ptr<SimHost> SimHost::start(const SimOptions &options, QString *error)
{
    std::unique_ptr<SimHost> host(new SimHost(options));
    if (!host->m_pty.open(error))
        return nullptr;
    // Non-blocking ends let run() drain the pipe until it is empty and keep wake() from hanging on
    // a full one.
    if (::pipe2(host->m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (error)
            *error = QCoreApplication::translate("SimHost", "Cannot create the wake-up pipe");
        return nullptr;
    }
    // Path and open flag must be set before the thread starts: devicePath() reads the path without
    // a lock, and run() polls the terminal only while the flag is set.
    host->m_path = host->m_pty.slavePath();
    host->m_open = true;
    host->m_thread = std::thread([h = host.get()] { h->run(); });
    return host;
}

SimHost::~SimHost()
{
    // The flag goes up before the wake-up byte, so the woken loop sees it. The join comes before
    // the closing, because the thread still polls these descriptors.
    m_stop = true;
    wake();
    if (m_thread.joinable())
        m_thread.join();
    m_pty.close();
    for (int fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
    }
}

QString SimHost::devicePath() const
{
    return m_path;
}

QStringList SimHost::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_line.requests();
}

QVector<SimHost::Timing> SimHost::timings() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_timings;
}

void SimHost::clearRequests()
{
    // One lock covers both lists, so their entries keep matching one to one.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_line.clearRequests();
    m_timings.clear();
}

QMap<QString, QString> SimHost::storedSetup(int node) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_line.storedSetup(node);
}

void SimHost::withLine(const std::function<void(SimLine &)> &fn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The mutex is not recursive: fn must not call methods of the host that lock it, or it
    // deadlocks.
    fn(m_line);
}

bool SimHost::isLineOpen() const
{
    return m_open;
}

bool SimHost::slaveIsRaw() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pty.slaveIsRaw();
}

int SimHost::slaveBaudRate() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pty.slaveBaudRate();
}

// Blocks until the worker has closed the line, and returns at once if it is closed already. The
// wait releases the mutex, which the worker needs to get there.
void SimHost::closeLine()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_closeWanted = true;
    wake();
    m_changed.wait(lock, [this] { return !m_open || !m_thread.joinable(); });
}

void SimHost::wake()
{
    const char byte = 0;
    // A failed write to a full pipe does no harm, since a full pipe wakes the poll anyway.
    if (m_wake[1] >= 0)
        (void)!::write(m_wake[1], &byte, 1);
}

// The caller holds m_mutex. Replies not yet sent are dropped, and a waiting closeLine() is
// released.
void SimHost::vanish()
{
    m_pty.close();
    m_outbox.clear();
    m_unsent.clear();
    m_open = false;
    m_changed.notify_all();
}

void SimHost::run()
{
#ifdef __linux__
    // Replies are due to the microsecond; the default timer slack would send
    // each one about 50 us late.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
#endif
    while (!m_stop) {
        const auto now = SimOutbox::Clock::now();
        // A negative timeout waits without limit; 1500000 us becomes 1 s and 500000000 ns below.
        qint64 timeoutUs = -1;
        short events = POLLIN;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_closeWanted && m_open)
                vanish();
            timeoutUs = m_outbox.usUntilNext(now);
            // Asking for POLLOUT with nothing to send would make the poll return at once and the
            // loop spin.
            if (!m_unsent.isEmpty())
                events |= POLLOUT;
        }
        // poll ignores a negative descriptor, so a vanished line leaves only the wake-up pipe to
        // wait on.
        pollfd fds[2] = {{m_wake[0], POLLIN, 0}, {m_open ? m_pty.masterFd() : -1, events, 0}};
        // Microsecond timing: a poll() in whole milliseconds would send each
        // reply up to a millisecond later than the unit's own timing says.
        const timespec timeout = {time_t(timeoutUs / 1000000), long(timeoutUs % 1000000) * 1000};
        ::ppoll(fds, 2, timeoutUs < 0 ? nullptr : &timeout, nullptr);
        char drain[64];
        // A byte left in the pipe would end the next wait at once; several wake-ups count as one.
        while (::read(m_wake[0], drain, sizeof drain) > 0) {
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_open)
            continue;
        if (fds[1].revents & POLLIN)
            readRequests(SimOutbox::Clock::now());
        // Runs on every pass, because a reply falling due shows only as a timeout, not as an
        // event.
        flush();
    }
}

void SimHost::readRequests(SimOutbox::Clock::time_point now)
{
    char buffer[512];
    const ssize_t got = ::read(m_pty.masterFd(), buffer, sizeof buffer);
    // A request can make the line vanish, and the rest of the buffer is then dropped. A failed
    // read gives -1 and skips the loop.
    for (ssize_t i = 0; i < got && m_open; ++i) {
        if (buffer[i] == '\r') {
            const QByteArray request = m_incoming;
            m_incoming.clear();
            handleRequest(request, now);
        } else if (buffer[i] == '\n') {
            continue; // a stray LF after a CR is not part of the next request
        } else if (m_incoming.size() < maxRequestBytes) {
            m_incoming += buffer[i];
        }
    }
}

void SimHost::handleRequest(const QByteArray &request, SimOutbox::Clock::time_point now)
{
    const SimReply reply = m_line.exchange(request);
    // Added even when no unit answers, to stay in step with the line's request list.
    m_timings.append({now, std::nullopt});
    trace(request, reply);
    if (reply.vanish) {
        vanish();
        return;
    }
    if (!reply.answered)
        return;
    // The added 1 is the CR that was cut off. If the five bytes of "$1RD" and its CR took 5 ms, a
    // reply time of 10 ms would start the reply 15 ms after now.
    const double before = m_options.wireMs(int(request.size()) + 1) + m_options.replyTimeMs + reply.delayMs;
    const auto start = now + std::chrono::microseconds(qint64(before * 1000.0));
    if (reply.runaway)
        m_outbox.startRunaway(reply.bytes, start, reply.runawayForMs);
    else
        m_timings.last().replyDue = m_outbox.scheduleReply(reply, start);
}

void SimHost::flush()
{
    m_unsent += m_outbox.takeDue(SimOutbox::Clock::now());
    if (m_unsent.size() > maxUnsentBytes) // nobody reads: a real line would lose it too
        m_unsent = m_unsent.right(maxUnsentBytes);
    while (!m_unsent.isEmpty()) {
        const ssize_t written = ::write(m_pty.masterFd(), m_unsent.constData(), size_t(m_unsent.size()));
        // A full terminal ends the loop; the rest stays in m_unsent and run() waits for POLLOUT.
        if (written <= 0)
            break;
        m_unsent.remove(0, int(written));
    }
}

void SimHost::trace(const QByteArray &request, const SimReply &reply) const
{
    if (!m_options.verbose)
        return;
    QByteArray shown = reply.bytes;
    shown.replace('\r', "<CR>");
    const char *what = reply.vanish ? "(line vanishes)" : reply.answered ? shown.constData() : "(no answer)";
    std::fprintf(stderr, "%s -> %s\n", request.constData(), what);
    std::fflush(stderr);
}
