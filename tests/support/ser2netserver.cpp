/*
 * Runs a ser2net process that offers a serial device on a local TCP port. Starting picks a port
 * once, writes a configuration into the object's temporary folder, launches the program and
 * returns when a trial connection succeeds. Mode and port are members that both the configuration
 * and the URL are built from, so the URL is meaningful after a start. Stopping ends the process
 * but leaves the port number for the next start.
 */
#include "ser2netserver.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {
// Limit for the whole wait until the server listens, in milliseconds; a single connection attempt
// gets 500 of them.
const int StartMs = 10000;
}

Ser2NetServer::~Ser2NetServer()
{
    stop();
}

QString Ser2NetServer::program()
{
    const QString found = QStandardPaths::findExecutable(QStringLiteral("ser2net"));
    // The search path comes first. The sbin folders are tried separately because an ordinary
    // user's path often lacks them.
    if (!found.isEmpty())
        return found;
    return QStandardPaths::findExecutable(QStringLiteral("ser2net"),
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

quint16 Ser2NetServer::freePort()
{
    // Port 0 lets the system choose. The probe closes on return, which releases the number for
    // ser2net; 0 as a result means that listening failed.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QString Ser2NetServer::url() const
{
    const QString scheme = m_mode == Mode::Raw ? QStringLiteral("tcp") : QStringLiteral("rfc2217");
    return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(m_port);
}

bool Ser2NetServer::writeConfig(const QString &device, QString *error)
{
    // No delay after the device's bytes (chardelay) and none for the
    // acknowledgement of the last piece (nodelay): a reply goes on as soon as
    // it is there, as a local port hands it over.
    const QString tcp = m_noDelay ? QStringLiteral("tcp(nodelay=true)") : QStringLiteral("tcp");
    // In Rfc2217 mode the telnet layer is put in front of TCP, giving
    // "telnet(rfc2217),tcp(nodelay=true)" with the default delay setting. The device is filled in
    // last, so a percent sign in its name is not taken for a placeholder.
    const QString accepter = m_mode == Mode::Raw ? tcp : QStringLiteral("telnet(rfc2217),") + tcp;
    const QString yaml = QStringLiteral("%YAML 1.1\n---\n"
                                        "connection: &qmx\n"
                                        "    accepter: %1,127.0.0.1,%2\n"
                                        "    enable: on\n"
                                        "    options:\n"
                                        "      kickolduser: true\n"
                                        "      chardelay: false\n"
                                        "    connector: serialdev,%3,9600n81,local\n")
                             .arg(accepter)
                             .arg(m_port)
                             .arg(device);
    QFile file(m_dir.filePath(QStringLiteral("ser2net.yaml")));
    if (!file.open(QIODevice::WriteOnly) || file.write(yaml.toUtf8()) < 0) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool Ser2NetServer::start(const QString &device, Mode mode, QString *error)
{
    // An earlier server must be gone first: it would hold the port and could answer the readiness
    // probe in place of the new one.
    stop();
    m_mode = mode;
    if (m_port == 0)
        m_port = freePort();
    if (!m_dir.isValid() || m_port == 0) {
        *error = QStringLiteral("no folder or no free port for ser2net");
        return false;
    }
    if (!writeConfig(device, error))
        return false;
    // Error output goes to the test's own output, where a ser2net complaint can be read. Staying
    // in the foreground keeps the server as the direct child, so killing this process ends the
    // server itself.
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    // Foreground, no lock files, our configuration only.
    m_process->start(program(),
                     {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-c"),
                      m_dir.filePath(QStringLiteral("ser2net.yaml")), QStringLiteral("-P"),
                      m_dir.filePath(QStringLiteral("ser2net.pid"))});
    // A program that was not found also ends here, since an empty name cannot be started.
    if (!m_process->waitForStarted() || !awaitListening()) {
        *error = QStringLiteral("ser2net did not start serving port %1").arg(m_port);
        stop();
        return false;
    }
    return true;
}

// Ready when the port takes a connection; the probe leaves at once.
bool Ser2NetServer::awaitListening()
{
    const QDeadlineTimer deadline(StartMs);
    while (!deadline.hasExpired() && m_process->state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(500)) {
            probe.abort();
            return true;
        }
        // A refused connection returns at once, so the pause keeps the loop from spinning.
        QThread::msleep(20);
    }
    return false;
}

void Ser2NetServer::stop()
{
    if (!m_process)
        return;
    m_process->kill();
    // Waiting for the exit lets the port go before a restart binds it again.
    m_process->waitForFinished();
    m_process.reset();
}

bool Ser2NetServer::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}
