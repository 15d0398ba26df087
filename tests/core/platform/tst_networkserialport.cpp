/*
 * Drives a SwitchingSerialPort, and through it the network port it picks, against a ser2net
 * process that serves a simulated unit's pseudo-terminal. serve builds the chain from the far end:
 * the unit, the server on the unit's device, then the port on the server's URL. Results are read
 * at both ends, as replies from the port and as requests and line settings seen by the host. Tests
 * that should hold for either protocol take their rows from addModes. Those for failed opens, a
 * missing device and local names build their own port instead.
 */
#include "core/link/exchange.h"
#include "core/platform/networkserialport.h"
#include "core/platform/switchingserialport.h"
#include "ser2netserver.h"
#include "simtest.h"

#include <QTcpServer>
#include <QThread>
#include <QtTest>

// The port behind a real serial device server: Debian's ser2net, serving a
// simulated unit's pseudo-terminal, in raw TCP and in Telnet with RFC 2217.
class TestNetworkSerialPort : public QObject
{
    Q_OBJECT

private slots:
    void exchangeThroughTheServer_data();
    void exchangeThroughTheServer();
    void iacBytesReachTheLineUnchanged_data();
    void iacBytesReachTheLineUnchanged();
    void speedIsSetOnTheServersPort();
    void rawServerKeepsItsOwnSpeed();
    void droppedConnectionIsReportedOnce_data();
    void droppedConnectionIsReportedOnce();
    void discardInputDropsWhatWaits_data();
    void discardInputDropsWhatWaits();
    void openFailsWithAClearReason_data();
    void openFailsWithAClearReason();
    void serverWithoutItsDevice_data();
    void serverWithoutItsDevice();
    void localNamesStayLocal();

private:
    // A unit served by ser2net in `mode`, and the port opened on it.
    bool serve(Ser2NetServer::Mode mode, int baud = 9600);

    // Declared from the far end to the near one, so destruction runs the other way: the port goes
    // before the server, and the server before the unit whose device it serves.
    std::unique_ptr<SimHost> m_host;
    std::unique_ptr<Ser2NetServer> m_server;
    std::unique_ptr<SwitchingSerialPort> m_port;
};

namespace {
void addModes()
{
    QTest::addColumn<Ser2NetServer::Mode>("mode");
    QTest::newRow("raw TCP") << Ser2NetServer::Mode::Raw;
    QTest::newRow("Telnet RFC 2217") << Ser2NetServer::Mode::Rfc2217;
}

// The unit's reply as it travels, with its closing carriage return; Exchange::reply() gives it
// without.
const QByteArray Version("12/08/04 QMX-RR-LA-LIN\r");
} // namespace

// A macro because QSKIP and QVERIFY return from the function they stand in: from a helper they
// would leave only the helper, and the test would go on without a port.
#define SERVE(...)                                                                                 \
    do {                                                                                           \
        if (Ser2NetServer::program().isEmpty())                                                    \
            QSKIP("ser2net is not installed (apt-get install ser2net)");                           \
        QVERIFY(serve(__VA_ARGS__));                                                               \
    } while (false)

// The baud rate goes to the port alone; the server is started without it, so a speed seen on the
// unit's device shows what the port could set.
bool TestNetworkSerialPort::serve(Ser2NetServer::Mode mode, int baud)
{
    // Takes down a chain left by an earlier row from the near end, before assigning m_host
    // destroys the unit under a running server.
    m_port.reset();
    m_server.reset();
    m_host = SimTest::startHost({QStringLiteral("--model"), QStringLiteral("RR-LA-LIN")});
    if (!m_host)
        return false;
    m_server = std::make_unique<Ser2NetServer>();
    QString error;
    if (!m_server->start(m_host->devicePath(), mode, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    m_port = std::make_unique<SwitchingSerialPort>();
    m_port->setPortName(m_server->url());
    m_port->setSettings(QStringLiteral("%1,N,8,1").arg(baud));
    if (!m_port->open()) {
        qWarning("%s", qPrintable(m_port->errorString()));
        return false;
    }
    return true;
}

void TestNetworkSerialPort::exchangeThroughTheServer_data()
{
    addModes();
}

void TestNetworkSerialPort::exchangeThroughTheServer()
{
    QFETCH(Ser2NetServer::Mode, mode);
    SERVE(mode);
    QVERIFY(qobject_cast<NetworkSerialPort *>(m_port->current()));
    QCOMPARE(m_port->portName(), m_server->url());
    Exchange exchange(m_port.get());
    for (int i = 0; i < 3; ++i) {
        QVERIFY(exchange.sendmessage(QStringLiteral("$1RV")));
        QCOMPARE(exchange.reply(), QStringLiteral("12/08/04 QMX-RR-LA-LIN"));
    }
    QVERIFY(exchange.sendmessage(QStringLiteral("$1RD")));
    QVERIFY(!exchange.reply().isEmpty());
    QCOMPARE(m_host->requests(), QStringList({QStringLiteral("$1RV"), QStringLiteral("$1RV"),
                                              QStringLiteral("$1RV"), QStringLiteral("$1RD")}));
    QVERIFY(m_host->slaveIsRaw());
}

void TestNetworkSerialPort::iacBytesReachTheLineUnchanged_data()
{
    addModes();
}

// Byte 255 is Telnet's escape: sent alone it would start a command.
void TestNetworkSerialPort::iacBytesReachTheLineUnchanged()
{
    QFETCH(Ser2NetServer::Mode, mode);
    SERVE(mode);
    // Bytes 255 and 251 followed by a letter have the form of a Telnet WILL command, so with an
    // unescaped 255 the server could swallow them. The unit must get all five bytes before the
    // carriage return, which chopped(1) removes from the expected value.
    const QByteArray request = QByteArray("$1\xff") + char(251) + QByteArray("x\r");
    QVERIFY(m_port->write(request));
    QVERIFY(m_port->write("$1RV\r"));
    QTRY_COMPARE(m_host->requests().size(), 2);
    QCOMPARE(m_host->requests().constFirst(), QString::fromLatin1(request.chopped(1)));
}

void TestNetworkSerialPort::speedIsSetOnTheServersPort()
{
    // 19200 differs from the 9600 the server uses by itself, so only the port's request can
    // explain it.
    SERVE(Ser2NetServer::Mode::Rfc2217, 19200);
    // Open only returns once the server confirmed the speed.
    QCOMPARE(m_host->slaveBaudRate(), 19200);
    QVERIFY(m_port->setSettings(QStringLiteral("57600,N,8,1")));
    // Polled, as the change on an open port may reach the device after setSettings returns.
    QTRY_COMPARE(m_host->slaveBaudRate(), 57600);
    QVERIFY(m_host->slaveIsRaw());
    Exchange exchange(m_port.get());
    QVERIFY(exchange.sendmessage(QStringLiteral("$1RV")));
    QCOMPARE(exchange.reply(), QStringLiteral("12/08/04 QMX-RR-LA-LIN"));
    // Opened again at another speed, the server's port follows.
    m_port->close();
    m_port->setSettings(QStringLiteral("1200,N,8,1"));
    QVERIFY2(m_port->open(), qPrintable(m_port->errorString()));
    QCOMPARE(m_host->slaveBaudRate(), 1200);
}

// Plain TCP has no way to set the speed: the server's configuration holds.
void TestNetworkSerialPort::rawServerKeepsItsOwnSpeed()
{
    SERVE(Ser2NetServer::Mode::Raw, 19200);
    QCOMPARE(m_host->slaveBaudRate(), 9600);
}

void TestNetworkSerialPort::droppedConnectionIsReportedOnce_data()
{
    addModes();
}

void TestNetworkSerialPort::droppedConnectionIsReportedOnce()
{
    QFETCH(Ser2NetServer::Mode, mode);
    SERVE(mode);
    QSignalSpy failed(m_port.get(), &SerialPort::failed);
    m_server->stop();
    // Seen in the exchange's blocking wait, reported from the event queue.
    QVERIFY(!m_port->waitForReadyRead(5000));
    QVERIFY(!m_port->isOpen());
    QTRY_COMPARE(failed.count(), 1);
    const QString reason = failed.at(0).at(0).toString();
    QVERIFY2(reason.contains(QStringLiteral("connection")), qPrintable(reason));
    QCOMPARE(m_port->errorString(), reason);
    QVERIFY(!m_port->write("$1RV\r"));
    QCOMPARE(m_port->bytesAvailable(), 0);
    // Runs the event loop a little longer to catch a second report.
    QTest::qWait(50);
    QCOMPARE(failed.count(), 1);
    // No server: opening again fails and reports nothing new.
    QVERIFY(!m_port->open());
    QVERIFY(m_port->errorString().contains(QStringLiteral("refused")));
    QCOMPARE(failed.count(), 1);
}

void TestNetworkSerialPort::discardInputDropsWhatWaits_data()
{
    addModes();
}

// The reply comes while no events run and nobody waits: it is still in
// the system when the next exchange starts, and must go all the same.
void TestNetworkSerialPort::discardInputDropsWhatWaits()
{
    QFETCH(Ser2NetServer::Mode, mode);
    SERVE(mode);
    QVERIFY(m_port->write("$1RV\r"));
    // Blocks the thread without an event loop, so the socket's data stays unread while the reply
    // has time to arrive.
    QThread::msleep(1000);
    const QByteArray thrown = m_port->discardInput();
    // Part of the reply is enough, for example "12/08/04". Emptiness is tested apart, since every
    // array starts with an empty one.
    QVERIFY2(!thrown.isEmpty() && Version.startsWith(thrown), thrown.constData());
    QCOMPARE(m_port->bytesAvailable(), 0);
    QVERIFY(m_port->readAll().isEmpty());
}

void TestNetworkSerialPort::openFailsWithAClearReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // Listening lets the system choose a free port; once closed again, nobody listens there and a
    // connection is refused.
    QTcpServer free;
    QVERIFY(free.listen(QHostAddress::LocalHost));
    const quint16 closed = free.serverPort();
    free.close();
    QTest::newRow("refused") << QStringLiteral("tcp://127.0.0.1:%1").arg(closed)
                             << QStringLiteral("Connection refused");
    // The .invalid domain is reserved and never resolves.
    QTest::newRow("unknown host") << QStringLiteral("tcp://qmx-test-host.invalid:2000")
                                  << QStringLiteral("Host not found");
    // @silent stands for a port number known only when the test runs, since its server must live
    // in the test function.
    QTest::newRow("silent Telnet server")
        << QStringLiteral("rfc2217://127.0.0.1:@silent")
        << QStringLiteral("the server accepted the connection but did not complete the Telnet "
                          "negotiation (RFC 2217) within 3 s");
    QTest::newRow("no port") << QStringLiteral("tcp://127.0.0.1")
                             << QStringLiteral("not a network port: use tcp://HOST:PORT or "
                                               "rfc2217://HOST:PORT");
}

void TestNetworkSerialPort::openFailsWithAClearReason()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // Accepts (the system does) but never says a word.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    SwitchingSerialPort port;
    port.setPortName(name.replace(QStringLiteral("@silent"), QString::number(silent.serverPort())));
    QSignalSpy failed(&port, &SerialPort::failed);
    QVERIFY(!port.open());
    QVERIFY(!port.isOpen());
    QCOMPARE(port.errorString(), reason);
    QVERIFY(!port.write("$1RV\r"));
    // A failed open is told by the return value and errorString(); the failed signal is kept for a
    // connection that was open.
    QCOMPARE(failed.count(), 0);
}

void TestNetworkSerialPort::serverWithoutItsDevice_data()
{
    QTest::addColumn<Ser2NetServer::Mode>("mode");
    QTest::addColumn<bool>("opens");
    QTest::newRow("raw TCP: the connection drops") << Ser2NetServer::Mode::Raw << true;
    // Raw TCP has nothing to negotiate, so open succeeds and the hang-up shows later; the RFC 2217
    // open waits for the negotiation and sees it.
    QTest::newRow("Telnet RFC 2217: opening fails") << Ser2NetServer::Mode::Rfc2217 << false;
}

// ser2net whose device is missing accepts, says so in text and hangs up.
void TestNetworkSerialPort::serverWithoutItsDevice()
{
    QFETCH(Ser2NetServer::Mode, mode);
    QFETCH(bool, opens);
    if (Ser2NetServer::program().isEmpty())
        QSKIP("ser2net is not installed (apt-get install ser2net)");
    Ser2NetServer server;
    QString error;
    QVERIFY2(server.start(QStringLiteral("/dev/qmx-test-missing"), mode, &error), qPrintable(error));
    SwitchingSerialPort port;
    port.setPortName(server.url());
    QSignalSpy failed(&port, &SerialPort::failed);
    QCOMPARE(port.open(), opens);
    if (!opens) {
        QCOMPARE(port.errorString(),
                 QStringLiteral("the server closed the connection during the Telnet negotiation"));
        return;
    }
    // Either order will do: the wait ends without data because the connection dropped, or the
    // server's text came first and can be read.
    QVERIFY(!port.waitForReadyRead(5000) || !port.readAll().isEmpty());
    QTRY_COMPARE(failed.count(), 1);
    QVERIFY(!port.isOpen());
}

// A device path, relative name or COM port is no network address.
void TestNetworkSerialPort::localNamesStayLocal()
{
    SwitchingSerialPort port;
    QVERIFY(!qobject_cast<NetworkSerialPort *>(port.current()));
    // The scheme is matched without regard to case.
    port.setPortName(QStringLiteral("RFC2217://Host:7000"));
    QVERIFY(qobject_cast<NetworkSerialPort *>(port.current()));
    // Near misses matter here: one slash after the scheme, or a scheme not at the start, makes a
    // local name. The first name also checks the switch back from a network port.
    for (const char *name : {"/dev/ttyUSB0", "ttyS0", "COM1", "tcp:/dev/x", "./tcp://x"}) {
        port.setPortName(QString::fromLatin1(name));
        QVERIFY2(!qobject_cast<NetworkSerialPort *>(port.current()), name);
        QCOMPARE(port.portName(), QString::fromLatin1(name));
    }
}

QTEST_GUILESS_MAIN(TestNetworkSerialPort)
#include "tst_networkserialport.moc"
