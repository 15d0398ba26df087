#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Debian's ser2net, run in the foreground on 127.0.0.1 for one test and
// pointed at a device (a simulated unit's pseudo-terminal). The test writes
// its configuration; the server goes with the object.
class Ser2NetServer
{
public:
    enum class Mode { Raw, Rfc2217 };

    // The ser2net program; empty when it is not installed.
    static QString program();

    Ser2NetServer() = default;
    ~Ser2NetServer();
    Ser2NetServer(const Ser2NetServer &) = delete;
    Ser2NetServer &operator=(const Ser2NetServer &) = delete;

    // Serves `device` on a free TCP port and waits until it takes
    // connections. Starting again after stop() keeps the port.
    bool start(const QString &device, Mode mode, QString *error);
    // Whether the server sends each piece at once (TCP_NODELAY on its side,
    // the default here) or holds small pieces back while one is unacknowledged
    // (ser2net's own default). Takes effect with the next start().
    void setNoDelay(bool on) { m_noDelay = on; }
    void stop();
    bool isRunning() const;

    quint16 port() const { return m_port; }
    // The name to give the program: tcp://127.0.0.1:PORT or rfc2217://...
    QString url() const;

private:
    static quint16 freePort();
    bool writeConfig(const QString &device, QString *error);
    bool awaitListening();

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    Mode m_mode = Mode::Raw;
    bool m_noDelay = true;
    quint16 m_port = 0;
};
