/*
 * Creates a pseudo-terminal pair that passes bytes unchanged, and reports which settings its slave
 * side has at the moment. open either completes all its steps or closes what it had opened. Both
 * ends are kept as descriptors, -1 meaning closed, and the queries read the settings through the
 * slave descriptor held here.
 */
#include "simpty.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads errno, so it must be called directly after the call that failed.
QString failure(const char *what)
{
    return QCoreApplication::translate("SimPty", "%1 failed: %2")
        .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

SimPty::~SimPty()
{
    close();
}

bool SimPty::open(QString *error)
{
    QString message;
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    termios settings{};
    if (m_master < 0)
        message = failure("posix_openpt");
    else if (::grantpt(m_master) != 0)
        message = failure("grantpt");
    else if (::unlockpt(m_master) != 0)
        message = failure("unlockpt");
    else if (::ptsname_r(m_master, name, sizeof name) != 0)
        message = failure("ptsname");
    else if ((m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC)) < 0)
        message = failure("open slave");
    else if (::tcgetattr(m_slave, &settings) != 0)
        message = failure("tcgetattr");
    if (message.isEmpty()) {
        ::cfmakeraw(&settings);
        ::cfsetspeed(&settings, B9600);
        // The settings belong to the terminal, not to this descriptor, so a client that opens the
        // path later finds raw mode. O_NONBLOCK is added to the existing flags, so that reads and
        // writes on the master do not wait.
        if (::tcsetattr(m_slave, TCSANOW, &settings) != 0
            || ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK) != 0)
            message = failure("tcsetattr");
    }
    if (!message.isEmpty()) {
        close();
        if (error)
            *error = message;
        return false;
    }
    m_path = QString::fromLocal8Bit(name);
    return true;
}

void SimPty::closeMaster()
{
    if (m_master >= 0)
        ::close(m_master);
    // Makes a second call do nothing; otherwise it could close an unrelated descriptor that had
    // been given the same number.
    m_master = -1;
}

void SimPty::close()
{
    closeMaster();
    if (m_slave >= 0)
        ::close(m_slave);
    m_slave = -1;
}

bool SimPty::slaveIsRaw() const
{
    termios settings{};
    return m_slave >= 0 && ::tcgetattr(m_slave, &settings) == 0 && isRaw(settings);
}

int SimPty::slaveBaudRate() const
{
    static const struct
    {
        speed_t code;
        int bits;
    } speeds[] = {{B1200, 1200},   {B2400, 2400},   {B4800, 4800},   {B9600, 9600},
                  {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}};
    termios settings{};
    if (m_slave < 0 || ::tcgetattr(m_slave, &settings) != 0)
        return 0;
    // The B constants are codes that need not equal the speed, hence the table. A speed outside
    // it, such as 300, gives 0.
    for (const auto &speed : speeds) {
        if (::cfgetospeed(&settings) == speed.code)
            return speed.bits;
    }
    return 0;
}

bool SimPty::isRaw(const termios &settings)
{
    const bool noEcho = (settings.c_lflag & (ECHO | ICANON | ISIG | IEXTEN)) == 0;
    const bool noInputMapping = (settings.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXON)) == 0;
    const bool noOutputMapping = (settings.c_oflag & OPOST) == 0;
    // CSIZE masks a field of several bits, so it is compared with CS8 as a whole.
    const bool eightBits = (settings.c_cflag & CSIZE) == CS8;
    return noEcho && noInputMapping && noOutputMapping && eightBits;
}
