/*
 * Sends one request at a time over a raw, non-blocking serial line and returns the reply without
 * its CR. After a successful open(), exchange() pauses, drops stale input, writes, polls until the
 * CR and pauses again, blocking the calling thread throughout. A null result means the write or
 * the wait failed.
 */
#include "plainclient.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

namespace {
constexpr int TimeoutMs = 255;

speed_t speedFor(int baud)
{
    switch (baud) {
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    // Unlisted rates fall back without an error: 1200 opens the line at 9600.
    default: return B9600;
    }
}
} // namespace

PlainClient::~PlainClient()
{
    close();
}

bool PlainClient::open(const QString &device, int baud, QString *error)
{
    close();
    m_fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios tio {};
    if (m_fd < 0 || ::tcgetattr(m_fd, &tio) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        // Comes after the message is built, since closing may overwrite errno.
        close();
        return false;
    }
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, speedFor(baud));
    tio.c_cflag |= CLOCAL | CREAD;
    ::tcsetattr(m_fd, TCSANOW, &tio);
    // The same timer slack the program's pauses use.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    return true;
}

void PlainClient::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void PlainClient::sleepMs(int ms)
{
    timespec t {ms / 1000, (ms % 1000) * 1000000L};
    // nanosleep() leaves the remaining time in t, so a sleep cut short by a signal resumes rather
    // than restarts.
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

QByteArray PlainClient::exchange(const QByteArray &request)
{
    sleepMs(5);
    ::tcflush(m_fd, TCIFLUSH);
    const QByteArray line = request + '\r';
    if (::write(m_fd, line.constData(), size_t(line.size())) != line.size())
        return QByteArray();
    QByteArray reply;
    const bool ok = waitForCr(&reply);
    // The third character picks the closing pause, kept even after a time-out: $1RV has R there
    // and waits 10 ms.
    const bool set = request.size() > 2 && request.at(2) == 'S';
    sleepMs(set ? m_writedelay : 10);
    return ok ? reply : QByteArray();
}

// Reads until a CR; each byte that arrives starts the time-out afresh.
bool PlainClient::waitForCr(QByteArray *reply)
{
    pollfd p {m_fd, POLLIN, 0};
    while (::poll(&p, 1, TimeoutMs) > 0) {
        char buffer[256];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        reply->append(buffer, n);
        if (reply->endsWith('\r')) {
            reply->chop(1);
            return true;
        }
    }
    return false;
}
